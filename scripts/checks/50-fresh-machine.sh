#!/usr/bin/env bash
# The README's commands on a new machine, where a missing install step cannot
# hide behind packages that an earlier run left. A minimal Debian 12 root
# (mmdebstrap's variant apt: no compiler, no CMake, no Qt) gets this machine's
# apt configuration and a clone of the commit under test. There
# ./scripts/run, started by a user without root or sudo, must name what to
# install as root in one line; started by root, it must install the packages,
# build the program and start it, and with no display in the root the
# program must end with its own one-line message, and no package of the
# tests may have been asked for. With PELLUMARA_FRESH_FULL=N the whole
# ./scripts/test runs in the root as well, N times in a row (1 for once), so
# that a second run in a tree the first one left proves itself too. Needs
# root and the package registry.
set -euo pipefail
PELLUMARA_ROOT=${PELLUMARA_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
export PELLUMARA_ROOT
# shellcheck source=scripts/deps.sh
source "$PELLUMARA_ROOT/scripts/deps.sh"
pellumara_install_deps
# shellcheck source=scripts/lib/freshroot.sh
source "$PELLUMARA_ROOT/scripts/lib/freshroot.sh"

step() {
    echo "-- $* (at $((SECONDS - started)) s)"
}

# The whole test run inside a root comes here too; a root within the root
# would prove nothing more.
if [ -n "${PELLUMARA_IN_FRESH_ROOT:-}" ]; then
    echo "50-fresh-machine: inside a fresh root already; this check is the one outside"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap, chroot and its mounts); run it as root"
fullRuns=${PELLUMARA_FRESH_FULL:-0}
[[ $fullRuns =~ ^[0-9]+$ ]] || fail "PELLUMARA_FRESH_FULL is a number of runs, not $fullRuns"

started=$SECONDS
step "the bare root"
# shellcheck disable=SC2119 # a bare root, with no further packages
tarball=$(freshroot_tarball) || fail "no new Debian 12 root to try the README's commands in"
root=$(mktemp -d "${TMPDIR:-/tmp}/pellumara-fresh.XXXXXX")
trap 'freshroot_remove "$root"; step "the root removed"' EXIT
freshroot_unpack "$tarball" "$root" || fail "cannot unpack $tarball into $root"
# A place that root and any other user can read, as a shared checkout would be.
clone=/usr/local/src/pellumara
freshroot_clone "$PELLUMARA_ROOT" "$root" "$clone" || fail "cannot clone the commit under test"
# shellcheck disable=SC2016 # expanded inside the root
freshroot_run "$root" sh -c '! command -v cmake && ! command -v c++ && ! dpkg-query -W qt6-base-dev' \
    >/dev/null 2>&1 || fail "the root from $tarball is not new: it has cmake, a compiler or Qt"
freshroot_run "$root" apt-get -qq --error-on=any update \
    || fail "apt-get in the new root cannot reach the package registry (see above)"

step "./scripts/run as a user without root or sudo"
set +e
out=$(freshroot_run "$root" HOME=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$clone/scripts/run" 2>&1)
status=$?
set -e
echo "$out"
[ "$status" -ne 0 ] || fail "./scripts/run without root succeeded on a machine without packages"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "./scripts/run without root said more than one line"
prefix="pellumara: missing packages; run as root: apt-get install --no-install-recommends "
[[ $out == "$prefix"* ]] || fail "./scripts/run without root did not give the command to run as root"
read -ra named <<<"${out#"$prefix"}"
for package in "${named[@]}"; do
    [[ " ${PELLUMARA_RUN_PACKAGES[*]} " == *" $package "* ]] \
        || fail "./scripts/run asks for $package, which is not one of the run packages"
done

step "./scripts/run as root"
set +e
freshroot_run "$root" PELLUMARA_JOBS="$(pellumara_jobs)" "$clone/scripts/run" >"$root/run.log" 2>&1
status=$?
set -e
cat "$root/run.log"
last=$(tail -n 1 "$root/run.log")
message="pellumara: no X display (DISPLAY is not set); run it from a desktop session"
if [[ $last != "$message"* ]]; then
    fail "./scripts/run did not build and start the program on a new machine (exit status $status); its last line: $last"
fi
[ "$status" -eq 1 ] || fail "the program ended with status $status, not 1, after its no-display message"
[ -x "$root$clone/build/app/pellumara" ] || fail "no program in $clone/build/app"
for program in pellumara-render pellumara-render-screens; do
    [ -x "$root$clone/build/cli/$program" ] || fail "no $program in $clone/build/cli"
done
freshroot_run "$root" "$clone/build/cli/pellumara-render" --quiet 567 64x48 /tmp/wallpaper.png \
    || fail "the pellumara-render that ./scripts/run built paints no picture"
grep -q '^PELLUMARA_BUILD_TESTS:BOOL=OFF$' "$root$clone/build/CMakeCache.txt" \
    || fail "./scripts/run configured the tests as well"
if grep -E 'QStandardPaths|^qt\.|^Qt:|QObject::' "$root/run.log"; then
    fail "a toolkit warning on the program's start (above)"
fi
# Asked for by name, that is: build-essential brings dpkg-dev along.
installed=$(freshroot_run "$root" apt-mark showmanual "${PELLUMARA_TEST_PACKAGES[@]}")
[ -z "$installed" ] || fail "./scripts/run installed packages of the tests: $installed"

# The whole test run costs a CI run on two cores more than its budget allows;
# it is for a change of the packages or the set-up.
for run in $(seq 1 "$fullRuns"); do
    step "./scripts/test as root, run $run of $fullRuns"
    freshroot_run "$root" PELLUMARA_JOBS="$(pellumara_jobs)" PELLUMARA_IN_FRESH_ROOT=1 \
        "$clone/scripts/test" || fail "./scripts/test failed on a new machine, run $run of $fullRuns"
done
step "done"
