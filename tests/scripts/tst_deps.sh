#!/usr/bin/env bash
# The set-up in scripts/deps.sh for a user who is not root and has no sudo:
# with every package present it needs neither root nor apt, and with one
# missing it stops with one line that gives the command to run as root.
#
#   tst_deps.sh PROJECT_ROOT
set -u
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The user runs with a PATH of the tools the set-up may use, without sudo
# and without apt-get, and reads a copy of the script that it can reach.
mkdir "$scratch/bin"
for tool in dpkg-query id; do
    ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
done
cp "$root/scripts/deps.sh" "$scratch/deps.sh"
chmod -R a+rX "$scratch"

# asUser SNIPPET: runs the snippet, after sourcing the set-up, as a user who
# is not root (nobody, when the test runs as root).
asUser() {
    local command=(env -i PATH="$scratch/bin" /bin/bash -c "source '$scratch/deps.sh' && $1")
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups "${command[@]}"
    else
        "${command[@]}"
    fi
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Present packages: nothing to do, nothing said.
out=$(asUser 'pellumara_install_packages dpkg bash' 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "present packages: exit status $status, output: $out"
[ -z "$out" ] || fail "present packages: said '$out'"

# The project's own lists, on a machine that has them.
out=$(asUser 'pellumara_install_run_deps && pellumara_install_deps' 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "the project's packages: exit status $status, output: $out"
[ -z "$out" ] || fail "the project's packages: said '$out'"

# A missing package: one line, the exact command, only what is missing.
missing=pellumara-no-such-package
out=$(asUser "pellumara_install_packages dpkg $missing" 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "a missing package: exit status 0"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "a missing package: not one line: $out"
case $out in
    *"run as root: apt-get install --no-install-recommends $missing") ;;
    *) fail "a missing package: no apt-get command for it at the end of: $out" ;;
esac
case $out in
    *sudo*|*"command not found"*|*" dpkg"*) fail "a missing package: said more than the command: $out" ;;
esac

[ "$failures" -eq 0 ] && echo "PASS: deps.sh without root"
[ "$failures" -eq 0 ]
