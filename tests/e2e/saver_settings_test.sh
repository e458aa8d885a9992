#!/usr/bin/env bash
# The settings file and the switches beside every saver form on Linux, judged in the picture: a
# table of a form (/s, --root, --window-id, or the program on its own), what the settings file
# holds, the switches, and what the picture must show: a 12-fold figure (24 wedges), a single copy
# (mirrors off), a mirrored figure of any count, or the glow on or off (its grey halo beyond the
# figure, tests/tools/glow_halo.py). A switch wins over the file, either way; the program on its
# own reads no file; a file with lines that say nothing, or a directory in its place, still starts
# the saver, which says on standard error what it left out.
source "$(dirname "$0")/lib.sh"

CONFIG=$WORK_DIR/config
SETTINGS=$CONFIG/prismhollow/prismhollow.conf

# The host window of --window-id: square, so that the whole figure around its centre fits.
HOST_AREA=400x400+100+40
# The full screen's figure, in the middle of the 640x480 screen: its centre square, and the part
# above the logo strip in the lower right for the glow.
SCREEN_AREA=480x480+80+0

# judged_area: where the current case's figure is.
judged_area() { if [ "$FORM" = --window-id ]; then echo "$HOST_AREA"; else echo "$SCREEN_AREA"; fi; }

# wait_for_figure: the judged area shows the kaleidoscope, not plain black or grey.
wait_for_figure() {
    local deviation
    for _ in $(seq 1 120); do
        deviation=$(import -window root png:- 2>/dev/null |
            convert - -crop "$(judged_area)" -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation" && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$CASE: the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.5
    done
    fail "$CASE: no figure appeared"
}

# figure_is EXPECTED and glow_is on|off: the current case's figure repeats EXPECTED times, or has
# the glow over it or not, the glow judged above the logo strip.
figure_is() { figure_repeats "$1" "$CASE" "$(judged_area)"; }
glow_is() { glow_shows "$1" "$CASE" 640x400+0+0 320 240; }

# run_case FORM FILE SWITCHES EXPECTED [SAID]: the settings file holding FILE ("-" for none,
# "<directory>" for a directory in its place; printf's \n for line ends), the program started in
# FORM with SWITCHES ("-" for none), its picture judged by EXPECTED (12, one, many, glow-on or
# glow-off) and its standard error holding SAID, an extended regular expression.
run_case() {
    FORM=$1
    local file=$2 switches=$3 expected=$4 said=${5:-} arguments=()
    CASE="$FORM [$file] $switches"
    rm -rf "$CONFIG"
    mkdir -p "$(dirname "$SETTINGS")"
    case "$file" in
    -) ;;
    '<directory>') mkdir "$SETTINGS" ;;
    *) printf '%b\n' "$file" >"$SETTINGS" ;;
    esac
    case "$FORM" in
    /s | --root) arguments=("$FORM") ;;
    --window-id)
        start_host 100 40 400 400
        arguments=(--window-id "$HOST")
        ;;
    program) ;;
    esac
    # shellcheck disable=SC2206 # the switches are words
    [ "$switches" = - ] || arguments+=($switches)
    xdotool mousemove 320 240
    # The root window keeps the last picture drawn into it until it is cleared: a figure seen
    # there must be this case's.
    xsetroot -solid black
    start_program XDG_CONFIG_HOME="$CONFIG" "${arguments[@]}"
    wait_for_figure
    case "$expected" in
    glow-on) glow_is on ;;
    glow-off) glow_is off ;;
    *) figure_is "$expected" ;;
    esac
    if [ -n "$said" ]; then
        grep -Eq "$said" "$WORK_DIR/stderr" || fail "$CASE: standard error does not say /$said/: $(cat "$WORK_DIR/stderr")"
    elif [ -s "$WORK_DIR/stderr" ]; then
        fail "$CASE: something was said on standard error: $(cat "$WORK_DIR/stderr")"
    fi
    kill "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=""
    if [ -n "$HOST_PID" ]; then
        kill "$HOST_PID"
        wait "$HOST_PID" 2>/dev/null || true
        HOST_PID=""
    fi
}

start_xvfb 640x480

# Each setting from the file, in each form.
run_case /s 'wedges = 24' - 12
run_case --root '# mine\nmirrors = off' - one
run_case --window-id 'glow = on\nwedges = 24\nmonitors = span' - 12
run_case --window-id 'mirrors = off' - one
run_case /s 'glow = on\nwedges = 24' - glow-on
run_case /s 'glow = off\nwedges = 24' - glow-off
# A switch over the file, and a switch alone.
run_case /s 'mirrors = on\nwedges = 24' --no-mirrors one
run_case --root 'wedges = 20' '--wedges 24' 12
run_case --window-id 'glow = off' '--wedges 24' 12
run_case --root 'wedges = 24' --no-glow glow-off
run_case /s - '--wedges 24 --monitors main' 12
# And the other way: a switch turns on what the file turns off, in either of its forms.
run_case /s 'glow = off\nwedges = 24' --glow glow-on
run_case --root 'mirrors = off' '--mirrors --wedges=24' 12
# Values in any case.
run_case --window-id 'mirrors = OFF\nwedges = 24' - one
# The program on its own reads nothing.
run_case program 'mirrors = off\nwedges = 24' - many
# Lines that say nothing are left out and said; the rest counts. A directory is no file.
run_case /s 'mirrors = off\nspeed = 3\nwedges = 13' - one \
    'prismhollow\.conf:2: unknown setting "speed"; ignored'
grep -q 'prismhollow\.conf:3: "13" is not a value of wedges' "$WORK_DIR/stderr" ||
    fail "the bad wedges line was not said: $(cat "$WORK_DIR/stderr")"
run_case --root '<directory>' - many 'prismhollow\.conf: cannot be read \(a directory, not a file\)'

# Without XDG_CONFIG_HOME the file is in HOME's .config; an empty XDG_CONFIG_HOME counts as none.
mkdir -p "$WORK_DIR/home/.config/prismhollow"
printf 'mirrors = off\n' >"$WORK_DIR/home/.config/prismhollow/prismhollow.conf"
FORM=/s CASE="/s with HOME's .config"
start_program HOME="$WORK_DIR/home" XDG_CONFIG_HOME= /s
wait_for_figure
figure_is one
echo "saver settings: ok"
