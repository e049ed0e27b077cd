#!/bin/sh
# Installs what bench/tool_timings.py compares the tools with: ImageMagick and
# optipng. Does nothing when both are there.
set -eu
exec sh "$(dirname "$0")/apt-install.sh" bench-deps imagemagick optipng
