# A folder of the cache outside the checkout, made once whoever asks: sourced by scripts/qtbuild.sh
# (the Qt builds) and scripts/arm64.sh (the arm64 root).

# Prints prefix when the complete function finds it complete; otherwise runs the maker command,
# under the cache's lock file of that name, unless a maker that held the lock first has made it
# meanwhile. The maker leaves prefix complete or not at all; its output goes to standard error.
# Returns 1, with fail's message, when the cache cannot be locked or the maker fails.
cached_folder() { # cache lock-name complete-function fail-function prefix maker-command...
    local cache=$1 lock_name=$2 complete=$3 fail=$4 prefix=$5 lock status=0
    shift 5
    "$complete" "$prefix" && {
        echo "$prefix"
        return 0
    }
    mkdir -p "$cache" || {
        "$fail" "cannot make the cache folder $cache"
        return 1
    }
    exec {lock}>"$cache/$lock_name" || {
        "$fail" "cannot open $cache/$lock_name"
        return 1
    }
    if ! flock "$lock"; then
        "$fail" "cannot lock $cache/$lock_name"
        status=1
    elif ! "$complete" "$prefix"; then
        "$@" >&2 || status=1
    fi
    exec {lock}>&-
    [ "$status" = 0 ] || return 1
    echo "$prefix"
}
