#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its metadata and contents as a
# desktop and apt read them.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(echo "$work"/ba-console_*_amd64.deb)
[[ -f $deb ]] || fail "no package in $work"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == ba-console ]] || fail "package name $(field Package)"
[[ $(field Description) == *ba-journal* ]] || fail "description does not name ba-journal"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 libsqlite3-0 qt6-qpa-plugins \
    fonts-liberation2; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
dpkg-deb -I "$deb" >/dev/null

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/ba-console ./usr/bin/ba-sim ./usr/bin/ba-journal \
    ./usr/share/man/man1/ba-console.1.gz ./usr/share/man/man1/ba-sim.1.gz \
    ./usr/share/man/man1/ba-journal.1.gz \
    ./usr/share/doc/ba-console/copyright ./usr/share/doc/ba-console/changelog.Debian.gz \
    ./usr/share/applications/ba-console.desktop \
    ./usr/share/icons/hicolor/32x32/apps/ba-console.xpm \
    ./usr/share/icons/hicolor/256x256/apps/ba-console.png \
    ./usr/share/metainfo/io.github.ba_console.ba_console.metainfo.xml; do
    grep -qxF "$file" <<<"$listing" || fail "package lacks $file"
done

tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
for program in ba-console ba-sim ba-journal; do
    ! readelf -S "$tree/usr/bin/$program" | grep -qE '\.symtab|\.debug_info' ||
        fail "$program is not stripped"
done
"$tree/usr/bin/ba-sim" --help >/dev/null
"$tree/usr/bin/ba-journal" --help >/dev/null

desktop="$tree/usr/share/applications/ba-console.desktop"
desktop-file-validate "$desktop"
grep -qx 'StartupWMClass=ba-console' "$desktop" || fail "desktop entry has no StartupWMClass"
appstreamcli validate --no-net --pedantic "$tree/usr/share/metainfo/"*.metainfo.xml >/dev/null ||
    fail "AppStream metadata does not validate"
for page in ba-console ba-sim ba-journal; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man page $page: $warnings"
done

# The icons: the window's 16-colour 32 x 32 icon and a 256 x 256 one, both on a transparent
# background.
icon32="$tree/usr/share/icons/hicolor/32x32/apps/ba-console.xpm"
icon256="$tree/usr/share/icons/hicolor/256x256/apps/ba-console.png"
[[ $(identify -format '%w %h' "$icon32") == "32 32" ]] || fail "small icon is not 32 x 32"
(($(identify -format '%k' "$icon32") <= 16)) || fail "small icon has more than 16 colours"
[[ $(identify -format '%w %h' "$icon256") == "256 256" ]] || fail "large icon is not 256 x 256"
for icon in "$icon32" "$icon256"; do
    [[ $(convert "$icon" -format '%[fx:p{0,0}.a]' info:) == 0 ]] ||
        fail "$icon has no transparent background"
done

# Debian's own checks: no error, and no warning but the one the README explains (the package is
# no upload to Debian, so its first changelog entry closes no bug).
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" \
    >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian finds fault with the package"; }
grep -q 'License: Expat' "$tree/usr/share/doc/ba-console/copyright" || fail "copyright names no licence"
zcat "$tree/usr/share/doc/ba-console/changelog.Debian.gz" | head -1 |
    grep -qF "ba-console ($(field Version))" || fail "changelog does not start at the package's version"

# apt takes the package: its dependencies resolve (a dry run; nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt does not take the package"; }
echo "package is complete"
