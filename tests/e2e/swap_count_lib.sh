# The program's buffer swaps counted from outside, by the benchmark's preload (bench/swap_counter.c):
# built into $WORK_DIR, loaded with LD_PRELOAD, the running total in $WORK_DIR/run/swaps. Sourced
# after lib.sh.

# build_swap_counter: $WORK_DIR/swap_counter.so, and COUNTED_ENV, the variables that load it.
build_swap_counter() {
    command -v cc >/dev/null 2>&1 || skip "no C compiler for the swap counter"
    cc -shared -fPIC -O2 -o "$WORK_DIR/swap_counter.so" "$(dirname "$0")/../../bench/swap_counter.c" -ldl ||
        fail "the swap counter did not build"
    mkdir -p "$WORK_DIR/run"
    chmod 755 "$WORK_DIR" "$WORK_DIR/swap_counter.so"
    chmod 777 "$WORK_DIR/run"
    # The sanitizer's runtime wants to be loaded first, and the counter only forwards calls.
    COUNTED_ENV=(SWAP_COUNT_FILE="$WORK_DIR/run/swaps" LD_PRELOAD="$WORK_DIR/swap_counter.so"
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
}

# swaps: the running total (0 before the first swap).
swaps() {
    local count
    count=$(cat "$WORK_DIR/run/swaps" 2>/dev/null || true)
    count=$(echo "$count" | tr -d ' ')
    echo "${count:-0}"
}

# swaps_resume WHAT: waits up to 60 s until the program has swapped 20 more buffers.
swaps_resume() {
    local from
    from=$(swaps)
    for _ in $(seq 1 300); do
        [ "$(swaps)" -ge $((from + 20)) ] && return 0
        sleep 0.2
    done
    fail "$1: no frames again within 60 s (swaps at $(swaps), from $from)"
}

# swaps_while_unseen WHAT SECONDS: the swaps over SECONDS, after a second for what was under way
# to end; fails when there were more than one a second.
swaps_while_unseen() {
    local what=$1 seconds=$2 from to
    sleep 1
    from=$(swaps)
    sleep "$seconds"
    to=$(swaps)
    [ $((to - from)) -le "$seconds" ] ||
        fail "$what: $((to - from)) buffers swapped in $seconds s that nobody could see"
    echo "$what: $((to - from)) swaps in $seconds s"
}
