#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a Linux desktop expects to find.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

# As the README has it: stripped, as in the package.
cmake --install "$build" --strip --prefix "$prefix" >/dev/null

for program in ba-console ba-sim ba-journal; do
    [[ -x "$prefix/bin/$program" ]] || { echo "missing program $program"; exit 1; }
    ! readelf -S "$prefix/bin/$program" | grep -qE '\.symtab|\.debug_info' ||
        { echo "$program is not stripped"; exit 1; }
done
"$prefix/bin/ba-sim" --help >/dev/null
"$prefix/bin/ba-journal" --help >/dev/null

icon="$prefix/share/icons/hicolor/32x32/apps/ba-console.xpm"
desktop="$prefix/share/applications/ba-console.desktop"
[[ -f "$icon" && -f "$desktop" ]] || { echo "missing icon or desktop entry"; exit 1; }

# The desktop icon is the program's own icon: 32 x 32 in at most 16 colours, the drawing on a
# transparent background, pixel for pixel.
[[ $(identify -format '%w %h' "$icon") == "32 32" ]] || { echo "icon is not 32 x 32"; exit 1; }
(($(identify -format '%k' "$icon") <= 16)) || { echo "icon has more than 16 colours"; exit 1; }
cmp -s "$icon" "$source/resources/ba-console.xpm" || { echo "desktop icon is not the program icon"; exit 1; }
drawing="$source/resources/ba-console-icon.bmp"
convert "$icon" -background '#C0C0C0' -flatten "$prefix/flat.bmp"
differing=$(compare -metric AE "$prefix/flat.bmp" "$drawing" null: 2>&1 || true)
[[ $differing == 0 ]] || { echo "desktop icon differs from the drawing ($differing pixels)"; exit 1; }
for page in ba-console ba-sim ba-journal; do
    [[ -f "$prefix/share/man/man1/$page.1.gz" ]] || { echo "missing man page $page"; exit 1; }
done
[[ -f "$prefix/share/doc/ba-console/copyright" ]] || { echo "missing copyright file"; exit 1; }
[[ -f "$prefix/share/icons/hicolor/256x256/apps/ba-console.png" ]] || { echo "missing 256 x 256 icon"; exit 1; }

grep -qx 'Exec=ba-console' "$desktop" && grep -qx 'Icon=ba-console' "$desktop" &&
    grep -qx 'Type=Application' "$desktop" || { echo "desktop entry incomplete"; exit 1; }
echo "installed layout is complete"
