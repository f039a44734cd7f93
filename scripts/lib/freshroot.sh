# shellcheck shell=bash
# Sourced by the checks that try the project on a new machine: a minimal
# Debian 12 root that has nothing of the project installed, made with
# mmdebstrap, cached as a tarball, and commands run inside it with chroot.
# Needs root, mmdebstrap and the network to the package registry.
#
#   tarball=$(freshroot_tarball [MMDEBSTRAP_OPTION...] [PACKAGE...])
#       The cached tarball of a root of variant apt (no compiler, no cmake,
#       no Qt) with the given packages installed besides; made on the first
#       call. Arguments that start with "-" go to mmdebstrap as they are
#       (such as --architectures=amd64,arm64), the others are packages. The
#       tarball is named after a hash of all the arguments, so that each
#       list of packages has its own. apt's package lists are not kept in
#       it: apt-get update comes before any apt-get install inside.
#   freshroot_unpack TARBALL DIR
#       Unpacks the tarball into DIR (made, or empty) and copies in this
#       machine's apt configuration, so that apt-get inside reaches the
#       registry this machine reaches.
#   freshroot_clone REPOSITORY DIR PATH
#       Clones the commit checked out in REPOSITORY (uncommitted changes are
#       not part of it) to PATH inside the root.
#   freshroot_run DIR [NAME=VALUE...] COMMAND [ARG...]
#       Runs the command inside the root with /proc, /dev, /sys and a fresh
#       /tmp mounted, in an empty environment but for PATH, HOME=/root,
#       LANG=C.UTF-8 and the NAME=VALUE pairs given; returns its exit status.
#       The mounts are undone on every way out, an interrupt included.
#   freshroot_remove DIR
#       Ends what still runs inside, undoes any mount that is left and
#       removes the root; for the caller's EXIT trap.
#
# Environment: PELLUMARA_CACHE_DIR (the cache folder, see freshroot_cache_dir),
# FRESHROOT_SUITE (bookworm), FRESHROOT_MAX_AGE_DAYS (30),
# FRESHROOT_SOURCES (the apt sources files to make roots from, separated by
# colons; by default this machine's).

FRESHROOT_SUITE=${FRESHROOT_SUITE:-bookworm}
FRESHROOT_MAX_AGE_DAYS=${FRESHROOT_MAX_AGE_DAYS:-30}

freshroot_fail() {
    echo "freshroot: $*" >&2
    return 1
}

# CI works in a fresh clone each time, so a cache inside the tree (beside
# build/) would never be there again; the user's cache folder outlives the
# clones, and each run on this machine after the first pays no mmdebstrap.
freshroot_cache_dir() {
    local home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
    local dir=${PELLUMARA_CACHE_DIR:-${XDG_CACHE_HOME:-$home/.cache}/pellumara}/freshroot
    mkdir -p "$dir" && echo "$dir"
}

# This machine's apt sources, the files that apt itself reads.
freshroot_host_sources() {
    if [ -n "${FRESHROOT_SOURCES:-}" ]; then
        tr ':' '\n' <<<"$FRESHROOT_SOURCES"
        return
    fi
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -s "$file" ] && echo "$file"
    done
    return 0
}

freshroot_tarball() {
    command -v mmdebstrap >/dev/null || freshroot_fail "mmdebstrap is not installed" || return
    [ "$(id -u)" -eq 0 ] || freshroot_fail "making a root needs root" || return
    local cache options=() packages=() arg
    cache=$(freshroot_cache_dir) || return
    for arg in "$@"; do
        case $arg in
        -*) options+=("$arg") ;;
        *) packages+=("$arg") ;;
        esac
    done
    local key tarball sources=()
    mapfile -t sources < <(freshroot_host_sources)
    # New apt sources (another mirror or snapshot) make a new root as well.
    key=$(printf '%s\n' "$FRESHROOT_SUITE" "$(dpkg --print-architecture)" "$@" \
        | cat - "${sources[@]}" | sha256sum | cut -c1-16)
    tarball="$cache/$FRESHROOT_SUITE-$key.tar"
    (
        # Another check making the same root at the same time waits for it.
        exec 9>"$tarball.lock"
        flock 9
        if [ -f "$tarball" ] && [ -z "$(find "$tarball" -mtime +"$FRESHROOT_MAX_AGE_DAYS")" ]; then
            exit 0
        fi
        local include=() log="$tarball.log"
        [ ${#sources[@]} -gt 0 ] || freshroot_fail "this machine has no apt sources to make a root from" || exit
        [ ${#packages[@]} -eq 0 ] || include=("--include=$(IFS=,; echo "${packages[*]}")")
        echo "freshroot: making a $FRESHROOT_SUITE root (${packages[*]:-no further packages}) in $tarball" >&2
        if ! mmdebstrap --variant=apt --format=tar --skip=output/dev \
            --setup-hook='sync-in /etc/apt/apt.conf.d /etc/apt/apt.conf.d' \
            "${options[@]}" "${include[@]}" \
            "$FRESHROOT_SUITE" "$tarball.part" "${sources[@]}" >"$log" 2>&1; then
            rm -f "$tarball.part"
            tail -n 15 "$log" >&2
            if grep -Eq 'Failed to fetch|Could not (connect|resolve)|Temporary failure resolving|Unable to connect|Connection (refused|timed out)' "$log"; then
                freshroot_fail "mmdebstrap cannot reach the package registry (${sources[*]}); whole log: $log"
            else
                freshroot_fail "mmdebstrap could not make the root; whole log: $log"
            fi
            exit
        fi
        mv "$tarball.part" "$tarball"
    ) || return
    echo "$tarball"
}

freshroot_unpack() {
    local tarball=$1 root=$2
    mkdir -p "$root" || return
    [ -z "$(ls -A "$root")" ] || freshroot_fail "$root is not empty" || return
    tar -C "$root" --numeric-owner -xpf "$tarball" || freshroot_fail "cannot unpack $tarball" || return
    mkdir -p "$root/proc" "$root/dev" "$root/sys" "$root/tmp" "$root/etc/apt/sources.list.d" || return
    rm -f "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*
    local file
    while read -r file; do
        case $file in
        /etc/apt/*) cp "$file" "$root/$file" ;;
        *) cp "$file" "$root/etc/apt/sources.list.d/${file##*/}" ;;
        esac || return
    done < <(freshroot_host_sources)
    cp -r /etc/apt/apt.conf.d/. "$root/etc/apt/apt.conf.d/" || return
    # A symlink into the host's resolver runtime would point nowhere inside.
    rm -f "$root/etc/resolv.conf"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

freshroot_clone() {
    local repository=$1 root=$2 path=$3 commit
    commit=$(git -C "$repository" rev-parse HEAD) || return
    if ! { git clone --quiet --no-hardlinks "$repository" "$root/$path" \
        && git -C "$root/$path" checkout --quiet --detach "$commit"; }; then
        freshroot_fail "cannot clone $repository into the root"
    fi
}

# The root's mount points that are in use, deepest first.
freshroot_mounts() {
    local root
    root=$(realpath "$1") || return
    findmnt -rn -o TARGET | awk -v root="$root" '
        { for (i = 1; i <= 4; i++) {
            point = root "/" names[i]
            if ($0 == point || index($0, point "/") == 1) print
        } }
        BEGIN { split("proc dev sys tmp", names, " ") }' | sort -r
}

freshroot_unmount() {
    local target
    while read -r target; do
        # Another exit path of the same run may have undone it meanwhile.
        umount "$target" 2>/dev/null || ! mountpoint -q "$target" || umount -l "$target" \
            || echo "freshroot: cannot unmount $target" >&2
    done < <(freshroot_mounts "$1")
}

freshroot_run() {
    local root=$1
    shift
    (
        trap 'freshroot_unmount "$root"' EXIT
        mount -t proc proc "$root/proc" || exit 1
        # Bound recursively (/dev/pts, /dev/shm) and as slaves, so that
        # undoing them inside never undoes the host's.
        mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" || exit 1
        mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" || exit 1
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" || exit 1
        # In the background, so that a signal is handled at once, not after
        # the command; with standard input kept, which a background command
        # would otherwise lose.
        exec 8<&0
        chroot "$root" /usr/bin/env -i \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 "$@" <&8 8<&- &
        local command=$! signal
        for signal in HUP INT TERM; do
            # shellcheck disable=SC2064 # the signal's name is meant to be fixed here
            trap "kill -$signal $command 2>/dev/null; freshroot_stop \"$root\"; exit 1" "$signal"
        done
        wait "$command"
    )
}

# Ends whatever still runs inside the root.
freshroot_stop() {
    local root pids=()
    root=$(realpath "$1") || return
    # One pass over /proc, not a readlink for each of the machine's processes.
    mapfile -t pids < <(find /proc -mindepth 2 -maxdepth 2 -name root -lname "$root" 2>/dev/null \
        | cut -d/ -f3)
    [ ${#pids[@]} -eq 0 ] && return 0
    kill -TERM "${pids[@]}" 2>/dev/null
    sleep 1
    kill -KILL "${pids[@]}" 2>/dev/null
    return 0
}

freshroot_remove() {
    local root=$1
    [ -d "$root" ] || return 0
    freshroot_stop "$root"
    freshroot_unmount "$root"
    [ -z "$(freshroot_mounts "$root")" ] || freshroot_fail "$root is still mounted; left as it is" || return
    # Never across into another file system, should a mount be left after all.
    rm -rf --one-file-system "$root"
}
