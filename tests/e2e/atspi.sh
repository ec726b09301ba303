#!/usr/bin/env bash
# atspi.sh DBUS_RUN_SESSION PYTHON3 ZELKS ZELKS_RENDER: tst_atspi.py under a session bus of its
# own and with a home folder of its own, since the accessibility bus and its registry keep their
# caches (at-spi, dconf) under the home folder. Its exit status is the test's.
set -euo pipefail
. "$(dirname "$0")/../support/shell.sh"
! no_account || skip "$no_account_reason"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config
export XDG_DATA_HOME=$home/.local/share
status=0
"$1" -- "$2" "$(dirname "$0")/tst_atspi.py" "$3" "$4" || status=$?
exit "$status"
