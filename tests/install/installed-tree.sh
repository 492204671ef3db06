#!/bin/sh
# Installs the build into a fresh temporary prefix and plays from there, as a player's copy
# would run: no environment variable, started from another folder, far from the build tree.
# usage: installed-tree.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
prefix=$(mktemp -d /tmp/drivetown-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
unset DRIVETOWN_CONTENT
fail() { echo "installed-tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
app=org.example.drivetown
share=$prefix/share
for file in bin/drivetown share/drivetown/build.json share/drivetown/icon.png \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app.svg share/man/man6/drivetown.6.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app.png
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size px PNG"
done

desktop-file-validate "$share/applications/$app.desktop"
appstreamcli validate --no-net --no-color "$share/metainfo/$app.metainfo.xml"
# Every screenshot the metadata shows is one of docs/screenshots/.
grep -o 'screenshots/[^<]*\.png' "$share/metainfo/$app.metainfo.xml" | while read -r shot; do
  [ -f "$source/docs/$shot" ] || fail "the metadata shows $shot, which docs/ does not have"
done
# The newest release the metadata announces is the one the program says it is.
version=$("$prefix/bin/drivetown" --version | sed -n 's/^drivetown \([^ ]*\) (build .*)$/\1/p')
[ -n "$version" ] || fail "drivetown --version says: $("$prefix/bin/drivetown" --version)"
grep -q "<release version=\"$version\"" "$share/metainfo/$app.metainfo.xml" ||
  fail "the metadata has no release $version"
zcat "$share/man/man6/drivetown.6.gz" | grep -q 'headless' || fail "the manual lacks the options"

cd /
"$prefix/bin/drivetown" --check-content
"$prefix/bin/drivetown" --headless --autoplay 1 --data-dir "$prefix/saves"
