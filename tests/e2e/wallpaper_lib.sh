# Shared steps of the wallpaper's tests in a Wayland session. Sourced after wayland_lib.sh.

# start_wallpaper DIR: the wallpaper started by the compositor (swaymsg exec) in $WORK_DIR/DIR, its
# protocol log (WAYLAND_DEBUG) in protocol.log there, its process id in pid and its exit status,
# once it ends, in status.
start_wallpaper() {
    local dir="$WORK_DIR/$1"
    mkdir -m 777 "$dir"
    cat >"$dir/launch" <<LAUNCH
#!/bin/sh
cd "$dir" || exit 1
WAYLAND_DEBUG=1 "$WORK_DIR/prismhollow" --wallpaper 2>protocol.log &
echo \$! >pid
wait \$!
echo \$? >status
LAUNCH
    chmod 755 "$dir/launch"
    as_session_user swaymsg -q exec "$dir/launch" || fail "swaymsg exec failed"
    for _ in $(seq 1 100); do
        [ -s "$dir/pid" ] && return 0
        sleep 0.2
    done
    fail "the wallpaper did not start"
}

# end_wallpaper DIR: SIGTERM to the wallpaper started in DIR; it must end with 0 within 20 s.
end_wallpaper() {
    local dir="$WORK_DIR/$1"
    kill -TERM "$(cat "$dir/pid")" || fail "the wallpaper is not running: $(tail -5 "$dir/protocol.log")"
    for _ in $(seq 1 100); do
        [ -s "$dir/status" ] && break
        sleep 0.2
    done
    [ "$(cat "$dir/status" 2>/dev/null)" = 0 ] ||
        fail "SIGTERM ended the wallpaper with $(cat "$dir/status" 2>/dev/null || echo "nothing: it runs")"
}
