#!/bin/sh
# Installs the Debian packages that building, running and testing Brevane need.
# Does nothing when every one of them is already there.
set -eu

# The last line: what classic SDL 1.2 (make test-sdl12) needs to run.
packages="cmake make g++ binutils pkg-config
libsdl1.2-compat-dev libpng-dev libcli11-dev
libgtest-dev libgmock-dev libbenchmark-dev
clang libclang-rt-14-dev
xvfb xdotool x11-apps x11-utils python3 python3-xlib python3-png
libasound2 libcaca0 libpulse0 libx11-6 libxext6"

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "deps: these Debian packages are missing and there is no root or sudo to install them:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may be running (the Windows and browser setups have their
# own): wait for its lock instead of failing.
wait_lock="-o DPkg::Lock::Timeout=900"
# shellcheck disable=SC2086
$as_root apt-get $wait_lock update -q
# shellcheck disable=SC2086
$as_root apt-get $wait_lock install -y -q --no-install-recommends $missing
