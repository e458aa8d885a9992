#!/usr/bin/env bash
# Runs the real program full screen on a small private Xvfb screen, paced as it paces itself, and
# reports the frame rate it samples itself and the CPU it uses: 20 s with 10 wedges (key 1), then
# 20 s with 24 wedges (key 8), each after 10 s for the pacing to settle.
# usage: bench/paced_run.sh BUILD_DIR [SECONDS] [SCREEN] [KEYS]   (defaults: 20, 320x240, 1,8)
set -euo pipefail

BUILD_DIR=${1:?usage: $0 BUILD_DIR [SECONDS] [SCREEN]}
RUN_SECONDS=${2:-20}
SCREEN=${3:-320x240}
KEYS=${4:-1,8}
PROGRAM=$(realpath "$BUILD_DIR/prismhollow")
BENCH=$(realpath "$BUILD_DIR/bench/prism_bench")
HERE=$(dirname "$(realpath "$0")")
WORK_DIR=$(mktemp -d)
XVFB_PID=""

# shellcheck source=bench/xvfb.sh
source "$(dirname "$(realpath "$0")")/xvfb.sh"

cleanup() {
    stop_private_xvfb
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

# The scene is found through the shell's sceneHolder; its fields by the offsets this build uses.
SCENE_HOLDER=$(nm "$PROGRAM" | awk '$3 == "sceneHolder" { print $1 }')
if [ -z "$SCENE_HOLDER" ]; then
    echo "paced run: $PROGRAM has no symbol sceneHolder (stripped?)" >&2
    exit 1
fi
LAYOUT=$("$BENCH" --layout)

start_private_xvfb "paced run"

python3 "$HERE/paced_monitor.py" --program "$PROGRAM" --workdir "$WORK_DIR" --scene-holder "$SCENE_HOLDER" \
    --layout "$LAYOUT" --xvfb-pid "$XVFB_PID" --seconds "$RUN_SECONDS" --keys "$KEYS"
