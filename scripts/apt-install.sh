#!/bin/sh
# Installs the Debian packages named after WHO that are not installed yet, as
# root or through sudo; does nothing when every one of them is there.
# Usage: apt-install.sh WHO PACKAGE...   (WHO names the caller in its lines)
set -eu
who=$1
shift

missing=""
for p in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "$who: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "$who: these Debian packages are missing and there is no root or sudo to install them:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may be running (each build target has its own setup): wait
# for its locks instead of failing. The package lists' lock is not covered by
# the dpkg timeout, so the update is tried again while another one runs.
wait_lock="-o DPkg::Lock::Timeout=900"
tries=0
# shellcheck disable=SC2086
until $as_root apt-get $wait_lock update -q; do
    tries=$((tries + 1))
    if [ "$tries" -ge 60 ]; then
        echo "$who: the package lists could not be updated" >&2
        exit 1
    fi
    sleep 10
done
# shellcheck disable=SC2086
$as_root apt-get $wait_lock install -y -q --no-install-recommends $missing
