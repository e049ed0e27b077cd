#!/bin/sh
# Makes docs/analysis.png: the balance analysis of the four-island map that
# the README's fair-map.txt makes of the sample level, as the README shows
# it. Usage: sh scripts/docs-analysis.sh BUILD
set -eu
build=$1
script="$build/fair-map.txt"
sed -n "/^    cat > fair-map.txt <<'EOF'\$/,/^    EOF\$/p" README.md | sed '1d;$d;s/^    //' >"$script"
"$build/brevane-tool" level edit "$build/sample/levels/levl2131.dat" --script "$script" \
    -o "$build/fair-map.dat" >/dev/null
"$build/brevane-tool" level analyse "$build/fair-map.dat" --palette "$build/sample/data/pal0-c.dat" \
    -o docs/analysis.png >/dev/null
echo "docs: wrote docs/analysis.png"
