#!/bin/sh
# Checks the page's JavaScript as make style does: the unit tests of the
# page's logic (tests/page/*_test.mjs, under Node's own test runner, with a
# time limit that fails a hang), then ESLint's rules
# (web/style/eslint.config.mjs) and Prettier's layout (web/style/prettier.json)
# over web/'s modules, its build's programs and the page's unit tests. ESLint
# and Prettier are installed into BUILD/js-style at the versions that
# web/style/package-lock.json pins; Node.js is Debian's where the machine has
# none. Reformat with: BUILD/js-style/node_modules/.bin/prettier --config
# web/style/prettier.json --write FILE...  Usage: js-style.sh [BUILD] (build-style)
set -eu
here=$(dirname "$0")
build=${1:-build-style}
command -v npm >/dev/null 2>&1 || sh "$here/apt-install.sh" js-style nodejs npm
sh "$here/npm-install.sh" web/style "$build/js-style"
tools=$(cd "$build/js-style" && pwd)
# The configuration beside the packages it imports; its file patterns stay the repository's (the working folder).
cp "$here/../web/style/eslint.config.mjs" "$tools/"
cd "$here/.."
timeout 120 node --test --test-reporter=dot tests/page/*_test.mjs
files="web/*.js web/offline/*.mjs web/style/*.mjs tests/page/*.mjs"
# shellcheck disable=SC2086 # the patterns are the shell's to expand
node "$tools/node_modules/eslint/bin/eslint.js" --no-warn-ignored --max-warnings 0 \
    --config "$tools/eslint.config.mjs" $files
# shellcheck disable=SC2086
node "$tools/node_modules/prettier/bin/prettier.cjs" --config web/style/prettier.json --log-level warn --check $files
