#!/bin/sh
# Installs the Debian packages that the browser build and its tests need:
# the compiler to WebAssembly, and the headless browser with its driver.
# Does nothing when every one of them is already there.
set -eu

packages="emscripten chromium chromium-driver python3-selenium"

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "web-deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "web-deps: these Debian packages are missing and there is no root or sudo to install them:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Other installs may run at the same time: wait for their lock.
wait_lock="-o DPkg::Lock::Timeout=900"
# shellcheck disable=SC2086
$as_root apt-get $wait_lock update -q
# shellcheck disable=SC2086
$as_root apt-get $wait_lock install -y -q --no-install-recommends $missing
