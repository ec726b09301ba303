#!/usr/bin/env bash
# Runs the native zelks-sweep and another build's (through the command that starts it there: qemu,
# node ...) and compares their lines set by set. Each set whose operations differ is a failing row
# that names it, with both lines; so is a set that one of the two left out.
#
# KNOWN, where given, lists the sets whose operations are known to differ on that machine, one
# name a line with its reason (text after # is a comment): such a set passes only while both
# builds paint its picture pixel for pixel alike (zelks-sweep --picture), and a listed set whose
# operations no longer differ fails too, so that the list says what is true.
#
#   compare.sh [--known KNOWN] NATIVE-ZELKS-SWEEP COMMAND...    exit 0 alike, 1 any differs
set -uo pipefail
source "$(dirname "$0")/../support/shell.sh"

known=/dev/null
if [ "${1:-}" = --known ]; then
    known=$2
    shift 2
fi
native=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$native" >"$work/native" || fail "the native zelks-sweep failed"
"$@" >"$work/here" || fail "zelks-sweep failed: $*"
[ -s "$work/native" ] || fail "the native zelks-sweep printed nothing"
sed 's/#.*//' "$known" | awk 'NF { print $1 }' >"$work/known"

# The first field names the set; the rest is the set and its operations' count and hash. Prints
# the failing rows and, last, the names of the known sets that differ (for their pictures).
awk -v knownfile="$work/known" '
    BEGIN { while ((getline name < knownfile) > 0) known[name] = 1 }
    NR == FNR { native[$1] = $0; order[++count] = $1; next }
    { here[$1] = $0 }
    END {
        for (n = 1; n <= count; ++n) {
            name = order[n]
            if (!(name in here))
                print "FAIL: set " name " missing here; native: " native[name]
            else if (here[name] != native[name] && name in known)
                print "KNOWN " name
            else if (here[name] != native[name])
                print "FAIL: set " name " differs\n  native: " native[name] "\n  here:   " here[name]
            else if (name in known)
                print "FAIL: set " name " is listed as differing, but its operations are alike"
        }
        for (name in here)
            if (!(name in native))
                print "FAIL: set " name " is not in the native list: " here[name]
        for (name in known)
            if (!(name in native))
                print "FAIL: set " name " is listed as differing, but there is no such set"
    }' "$work/native" "$work/here" >"$work/rows"

grep -v '^KNOWN ' "$work/rows"
failed=$(grep -c '^FAIL' "$work/rows")
alike=0
for name in $(awk '/^KNOWN / { print $2 }' "$work/rows"); do
    picture=$("$native" --picture "$name") || fail "the native zelks-sweep --picture $name failed"
    if [ "$("$@" --picture "$name")" = "$picture" ]; then
        alike=$((alike + 1))
    else
        echo "FAIL: set $name: its operations differ, as known, and so does its picture"
        failed=$((failed + 1))
    fi
done
echo "sweep: $(wc -l <"$work/native") sets; $alike known to differ in their operations alone," \
    "with the same picture; $failed failing"
[ "$failed" = 0 ]
