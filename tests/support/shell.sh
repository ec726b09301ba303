# The two endings of the test scripts, sourced by them: a failure says what and exits 1, a skip
# says why the machine cannot run the test and exits 77, which their CTest entries take as
# skipped (SKIP_RETURN_CODE).
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}
