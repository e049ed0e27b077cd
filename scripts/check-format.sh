#!/bin/sh
# Checks that every C++ file of the project is in the house style
# (.clang-format); names each file that is not, and what would change.
# Reformat with: clang-format -i FILE...
set -eu
cd "$(dirname "$0")/.."
find src tools tests fuzz bench -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror
