# Sourced by the benchmark's scripts that measure the real program at its buffer swaps
# (swap_rate.sh, monitor_swap_rate.sh, wayland_swap_rate.sh): the swap counter preload, and one
# measured span of a running program and of the display server that shows its frames, read from
# /proc/PID/stat. Needs HERE (this directory), WORK_DIR, SETTLE_SECONDS and RUN_SECONDS.
# shellcheck shell=bash disable=SC2034 # the counts are the sourcing script's to read

# build_swap_counter: bench/swap_counter.c as $WORK_DIR/swap_counter.so; the program is started
# with it as LD_PRELOAD and SWAP_COUNT_FILE=$WORK_DIR/swaps.
build_swap_counter() {
    cc -shared -fPIC -O2 -o "$WORK_DIR/swap_counter.so" "$HERE/swap_counter.c" -ldl
}

# swaps: the running total the counter last wrote (0 before its first swap).
swaps() {
    local count
    count=$(cat "$WORK_DIR/swaps" 2>/dev/null || true)
    echo "${count:-0}" | tr -d ' '
}

# cpu_ticks PID: utime + stime of a process, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# count_after_settling LABEL PROGRAM_PID SERVER_PID LOG: lets the program settle for
# SETTLE_SECONDS (exits with LOG's text if it ended meanwhile), then counts for RUN_SECONDS. Sets
# COUNTED_SWAPS, COUNTED_PROGRAM_TICKS and COUNTED_SERVER_TICKS (CPU, TICKS_PER_SECOND of them a
# second) and COUNTED_SECONDS (wall clock).
count_after_settling() {
    local label=$1 program=$2 server=$3 log=$4
    sleep "$SETTLE_SECONDS"
    if ! kill -0 "$program" 2>/dev/null; then
        echo "$label: ended before it was measured: $(cat "$log")" >&2
        exit 1
    fi
    local swaps0 cpu0 server0 start swaps1 cpu1 server1 end
    TICKS_PER_SECOND=$(getconf CLK_TCK)
    swaps0=$(swaps) cpu0=$(cpu_ticks "$program") server0=$(cpu_ticks "$server") start=$(date +%s.%N)
    sleep "$RUN_SECONDS"
    swaps1=$(swaps) cpu1=$(cpu_ticks "$program") server1=$(cpu_ticks "$server") end=$(date +%s.%N)
    COUNTED_SWAPS=$((swaps1 - swaps0))
    COUNTED_PROGRAM_TICKS=$((cpu1 - cpu0))
    COUNTED_SERVER_TICKS=$((server1 - server0))
    COUNTED_SECONDS=$(awk -v start="$start" -v end="$end" 'BEGIN { printf "%.6f", end - start }')
}
