#!/bin/sh
# Saves and puts back the machine's fs.protected_regular and fs.protected_fifos around the test
# that changes them (writers.outputfiles.sharedfolders), as a CTest fixture's set-up and cleanup.
#
#   sysctls.sh save FILE      the two values into FILE, if /proc/sys can be written here; where it
#                             cannot, FILE is not made (and the test skips, saying why)
#   sysctls.sh restore FILE   the values from FILE back, then FILE removed; nothing without FILE
set -eu
file=$2
settings="protected_regular protected_fifos"
case $1 in
save)
    rm -f "$file"
    values=
    for name in $settings; do
        value=$(cat "/proc/sys/fs/$name") || exit 0
        # Written back as it is: the one sure test that the value may be written.
        (echo "$value" >"/proc/sys/fs/$name") 2>/dev/null || exit 0
        values="$values$name $value
"
    done
    printf '%s' "$values" >"$file"
    ;;
restore)
    [ -f "$file" ] || exit 0
    while read -r name value; do
        echo "$value" >"/proc/sys/fs/$name"
    done <"$file"
    rm -f "$file"
    ;;
*)
    echo "usage: $0 save|restore FILE" >&2
    exit 2
    ;;
esac
