# shellcheck shell=bash
# The one bounded wait of the scripts and the test wrappers. Source it.

# pollUntil SECONDS PID COMMAND...: runs the command every 50 ms until it
# succeeds. Returns 0 then, 1 when the seconds have passed first, and 2 when
# the process PID (unless empty) has ended first, so that a caller can tell
# a program that died from one that is slow.
pollUntil() {
    local tries=$(($1 * 20)) watched=$2 _
    shift 2
    for _ in $(seq 1 "$tries"); do
        "$@" && return 0
        if [ -n "$watched" ] && ! kill -0 "$watched" 2>/dev/null; then
            return 2
        fi
        sleep 0.05
    done
    return 1
}

# The X screen has a window manager once one owns its WM selection.
windowManagerRuns() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
