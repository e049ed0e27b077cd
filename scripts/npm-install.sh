#!/bin/sh
# Installs the npm packages that FOLDER/package-lock.json (FOLDER in the
# repository) pins into TARGET, with npm ci and no install scripts (nothing
# may fetch a browser or a program of its own). TARGET/installed.json is the
# lock file of the last install that ended well: with it there and the same,
# this does nothing. Usage: npm-install.sh FOLDER TARGET
set -eu
here=$(dirname "$0")
lock="$here/../$1/package-lock.json"
if cmp -s "$lock" "$2/installed.json"; then
    exit 0
fi
echo "npm-install: installing $1's packages into $2"
rm -rf "$2"
mkdir -p "$2"
cp "$here/../$1/package.json" "$lock" "$2/"
(cd "$2" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
cp "$lock" "$2/installed.json"
