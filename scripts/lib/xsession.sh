# shellcheck shell=bash
# Shell functions for the scripts that drive the program on an X display
# with xdotool (scripts/screenshots, bench/rendermemory,
# bench/render-on-screen). Source it; it stops the processes handed to
# stopOnExit and removes the paths handed to removeOnExit when the script
# exits, however it exits.
#
# Clicks go to the places that the build's controlplaces tool reports from
# the windows' own twip layout at 96 dpi (loadPlaces, clickOn), relative to
# the window that origin chose last, or to the popup menu that openMenuAt
# opened. Every wait polls for what it needs to
# see, and fails after its time.

# shellcheck source=scripts/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../deps.sh"
# shellcheck source=scripts/lib/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

xsessionStopped=()
xsessionRemoved=()
xsessionProgram=""

stopOnExit() {
    xsessionStopped+=("$@")
}

removeOnExit() {
    xsessionRemoved+=("$@")
}

# A process that waits must not outlive: the program under test. A wait
# fails at once when it has ended.
watchProgram() {
    xsessionProgram=$1
    stopOnExit "$1"
}

stop() {
    local process
    for process in "${xsessionStopped[@]}"; do
        kill "$process" 2>/dev/null || true
        wait "$process" 2>/dev/null || true
    done
    if [ "${#xsessionRemoved[@]}" -gt 0 ]; then
        rm -rf "${xsessionRemoved[@]}"
    fi
}
trap stop EXIT

# waitUntil SECONDS COMMAND...: runs the command every 50 ms until it
# succeeds; false when it has not within the seconds, and a failure when the
# program has ended.
waitUntil() {
    local status=0
    pollUntil "$1" "$xsessionProgram" "${@:2}" || status=$?
    [ "$status" = 2 ] && fail "the program ended while waiting"
    return "$status"
}

# The id of the newest shown window with exactly this name; false when there
# is none.
shownWindow() {
    local found
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) || true
    [ -n "$found" ] && echo "$found"
}

noShownWindow() {
    ! shownWindow "$1" >/dev/null
}

# waitFor NAME [SECONDS]: prints the id of the window once it is shown
# (within 20 s by default).
waitFor() {
    waitUntil "${2:-20}" shownWindow "$1" >/dev/null && shownWindow "$1"
}

# waitGone NAME [SECONDS]: waits until no window of that name is shown.
waitGone() {
    waitUntil "${2:-20}" noShownWindow "$1"
}

# The number of shown windows of a process, its popup menus among them.
shownWindowCount() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
}

windowCountHolds() {
    local count
    count=$(shownWindowCount "$1")
    test "$count" "$2" "$3"
}

# waitForWindows PID TEST COUNT [SECONDS]: waits until the number of the
# process's shown windows passes the test against COUNT: -gt once a popup
# menu opens, -eq for a window closed.
waitForWindows() {
    waitUntil "${4:-20}" windowCountHolds "$1" "$2" "$3"
}

# hasSize WINDOW WIDTH HEIGHT: whether the window has the size; leaves its
# X, Y, WIDTH and HEIGHT set, as xdotool's NAME=VALUE lines give them.
hasSize() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    # shellcheck disable=SC2153 # set by the eval above
    [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ]
}

# origin WINDOW [WIDTH HEIGHT]: makes the window's top-left corner the origin
# of the clicks that follow, once it has the size, when one is given.
# Leaves the window's X, Y, WIDTH and HEIGHT set.
origin() {
    if [ $# -ge 3 ]; then
        waitUntil 20 hasSize "$1" "$2" "$3" || fail "window $1 is $WIDTH x $HEIGHT, not $2 x $3"
    else
        eval "$(xdotool getwindowgeometry --shell "$1")"
    fi
    originX=$X
    originY=$Y
}

# click X Y [BUTTON]: a click at X, Y from the origin. A click near the last
# one of the same button within the double-click interval (400 ms, 5
# pixels) would make a double click: such a click waits the interval out,
# with a margin.
xsessionLastClick=""
xsessionLastClickAt=0
click() {
    local x=$((originX + $1)) y=$((originY + $2)) button=${3:-1} lastX lastY lastButton since
    if [ -n "$xsessionLastClick" ]; then
        read -r lastX lastY lastButton <<<"$xsessionLastClick"
        if [ "$button" = "$lastButton" ] && [ $((x - lastX)) -le 10 ] && [ $((lastX - x)) -le 10 ] \
            && [ $((y - lastY)) -le 10 ] && [ $((lastY - y)) -le 10 ]; then
            since=$((($(date +%s%N) - xsessionLastClickAt) / 1000000))
            [ "$since" -ge 500 ] || sleep "0.$(printf '%03d' $((500 - since)))"
        fi
    fi
    xdotool mousemove "$x" "$y" click "$button"
    xsessionLastClick="$x $y $button"
    xsessionLastClickAt=$(date +%s%N)
}

# loadPlaces BUILD_DIR: reads the control places from the build's
# controlplaces tool.
loadPlaces() {
    xsessionPlaces=$("$1/tools/controlplaces" 2>/dev/null) || fail "$1/tools/controlplaces failed"
}

# area NAME: a place's "LEFT TOP WIDTH HEIGHT" in its window.
area() {
    local found
    found=$(awk -v name="$1" '$1 == name { print $2, $3, $4, $5 }' <<<"$xsessionPlaces")
    [ -n "$found" ] || fail "no place named $1"
    echo "$found"
}

# centre NAME: a place's centre "X Y" in its window.
centre() {
    local place left top width height
    place=$(area "$1") || exit 1
    read -r left top width height <<<"$place"
    echo "$((left + width / 2)) $((top + height / 2))"
}

# clickOn NAME [BUTTON]: a click at the centre of a place of the origin's
# window.
clickOn() {
    local place x y
    place=$(centre "$1") || exit 1
    read -r x y <<<"$place"
    click "$x" "$y" "${2:-1}"
}

# generateEveryCombination: in the catalog, the origin's window, every TO
# selector up to 7 and "Generate": the 343 thumbnails, of which thumbnail 35
# is combination 157. Returns once Generate is pressed; what shows that it
# is done differs from script to script.
generateEveryCombination() {
    local selector _
    for selector in redToUp greenToUp blueToUp; do
        for _ in 1 2 3 4 5 6; do
            clickOn "$selector"
        done
    done
    clickOn generate
}

# openMenuAt X Y [SECONDS]: a right click at X, Y from the origin over the
# render window; once the program shows its popup menu there (within 20 s
# by default), the menu's top-left
# corner, where it opens, is the origin of the clicks that follow (clickOn
# menuSaveAs, menuBack, menuCopy, menuDesktopBackground).
openMenuAt() {
    local windows
    windows=$(shownWindowCount "$xsessionProgram")
    click "$1" "$2" 3
    waitForWindows "$xsessionProgram" -gt "$windows" "${3:-20}" \
        || fail "the popup menu did not open within ${3:-20} s"
    originX=$((originX + $1))
    originY=$((originY + $2))
}
