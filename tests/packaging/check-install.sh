#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a Linux desktop expects to find.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in ba-console ba-sim; do
    [[ -x "$prefix/bin/$program" ]] || { echo "missing program $program"; exit 1; }
done
"$prefix/bin/ba-sim" --help >/dev/null

icon="$prefix/share/icons/hicolor/32x32/apps/ba-console.xpm"
desktop="$prefix/share/applications/ba-console.desktop"
[[ -f "$icon" && -f "$desktop" ]] || { echo "missing icon or desktop entry"; exit 1; }

# The desktop icon is the program's own icon, pixel for pixel: 32 x 32 in at most 16 colours.
[[ $(identify -format '%w %h' "$icon") == "32 32" ]] || { echo "icon is not 32 x 32"; exit 1; }
(($(identify -format '%k' "$icon") <= 16)) || { echo "icon has more than 16 colours"; exit 1; }
differing=$(compare -metric AE "$icon" "$source/resources/ba-console-icon.bmp" null: 2>&1 || true)
[[ $differing == 0 ]] || { echo "desktop icon differs from the program icon ($differing pixels)"; exit 1; }

grep -qx 'Exec=ba-console' "$desktop" && grep -qx 'Icon=ba-console' "$desktop" &&
    grep -qx 'Type=Application' "$desktop" || { echo "desktop entry incomplete"; exit 1; }
echo "installed layout is complete"
