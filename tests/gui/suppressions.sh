# LeakSanitizer's suppressions for the processes a test starts: the suite's own (from
# LSAN_OPTIONS) joined by the test's, which name what a system library leaves at exit.
#   join_suppressions FILE DIR      writes DIR/lsan.supp and points LSAN_OPTIONS at it
join_suppressions() {
    local general
    general=$(tr ':' '\n' <<<"${LSAN_OPTIONS:-}" | sed -n 's/^suppressions=//p' | tail -1)
    cat ${general:+"$general"} "$1" >"$2/lsan.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$2/lsan.supp"
}
