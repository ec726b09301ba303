# The test command's stages beyond the Linux builds (Windows, web, arm64): whether what a stage
# needs can be installed, and its long step (a Qt, an arm64 tree) run in the background beside the
# Linux builds at a lower priority, so that it takes the cores they leave idle. A step still running
# when the command ends is stopped, with all it started. Sourced by scripts/dev.sh.

# Installs a stage's packages, or says why the stage is skipped: its reason and the end of the log.
stage_installable() { # tree skip-reason package...
    local tree=$1 reason=$2
    shift 2
    mkdir -p "$tree"
    if ! (install_missing_packages "$@") >"$tree/install.log" 2>&1; then
        echo "SKIP: $reason:"
        tail -n 5 "$tree/install.log"
        return 1
    fi
}

declare -A stage_jobs=()
stage_start() { # name log command...
    local name=$1 log=$2
    shift 2
    set -m # a process group of its own
    (
        renice -n 10 -p "$BASHPID" >/dev/null
        "$@"
    ) >"$log" 2>&1 &
    stage_jobs[$name]=$!
    set +m
}
# Waits for a stage's step; when it failed, shows the end of its log.
stage_wait() { # name log
    local job=${stage_jobs[$1]}
    unset "stage_jobs[$1]"
    if ! wait "$job"; then
        tail -n 100 "$2" >&2
        return 1
    fi
}
stage_stop_all() {
    local job
    for job in "${stage_jobs[@]}"; do
        kill -- -"$job" 2>/dev/null
    done
    return 0
}
