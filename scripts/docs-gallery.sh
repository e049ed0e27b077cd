#!/bin/sh
# Makes docs/gallery.png: the gallery page of a sample set with five levels and
# a cut-short sixth, as headless Chromium shows it. Usage: sh scripts/docs-gallery.sh BUILD
set -eu
build=$1

sh "$(dirname "$0")/apt-install.sh" docs chromium

set_dir="$build/gallery-set"
page_dir="$build/gallery"
rm -rf "$set_dir" "$page_dir"
"$build/brevane-tool" sample "$set_dir" --seed 7 --levels 5 >/dev/null
head -c 1000 "$set_dir/levels/levl2131.dat" >"$set_dir/levels/levl2199.dat"
# Status 1: one level is refused, as intended.
status=0
"$build/brevane-tool" gallery --data "$set_dir" -o "$page_dir" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || { echo "docs: the gallery ended with status $status" >&2; exit 1; }

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
root_flag=""
[ "$(id -u)" -ne 0 ] || root_flag="--no-sandbox"
# shellcheck disable=SC2086
chromium --headless=new $root_flag --user-data-dir="$profile" --force-device-scale-factor=1 \
    --hide-scrollbars --window-size=980,900 --screenshot="$PWD/docs/gallery.png" \
    "file://$(cd "$page_dir" && pwd)/index.html" >/dev/null 2>&1
echo "docs: wrote docs/gallery.png"
