#!/usr/bin/env bash
# Window rebuilds leave nothing behind in the X server: the program's resource counts there
# (X-Resource extension, read with xrestop) are the same after 51 F1 switches as after 1.
source "$(dirname "$0")/lib.sh"

command -v xrestop >/dev/null 2>&1 || fail "xrestop is missing (tools/install-deps.sh test installs it)"

# x_resources: the program's resource counts in the X server, one "kind=count" per line.
x_resources() {
    xrestop -b -m 1 | python3 -c '
import re, sys
pid, ours = sys.argv[1], False
for line in sys.stdin:
    client = re.match(r"^\d+ - .*\( PID:\s*(\S+)\s*\):", line)
    if client:
        ours = client.group(1) == pid
    elif ours and ":" in line and "bytes" not in line and "res_" not in line:
        kind, count = line.split(":", 1)
        print(f"{kind.strip()}={count.strip()}")
' "$PROGRAM_PID"
}

# switch_mode WINDOW: presses F1 and prints the rebuilt window's id.
switch_mode() {
    press "$1" F1
    wait_for_window_change "$1"
}

start_xvfb 800x600
start_program
window=$(wait_for_window)
wait_for_picture "$window"
window=$(switch_mode "$window")
wait_for_picture "$window"
after_one=$(x_resources)
[ -n "$after_one" ] || fail "xrestop does not list the program"

for _ in $(seq 1 50); do
    window=$(switch_mode "$window")
done
wait_for_picture "$window"
after_many=$(x_resources)
[ "$after_many" = "$after_one" ] ||
    fail "X resources after 1 switch and after 51 differ:$(diff <(echo "$after_one") <(echo "$after_many") | sed 's/^/ /')"

press "$window" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the program with status $EXIT_STATUS"
echo "window rebuild: ok ($(echo "$after_one" | tr '\n' ' '))"
