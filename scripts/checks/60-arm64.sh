#!/usr/bin/env bash
# The program on arm64: cross-builds the whole tree for arm64 in a new Debian
# 12 root (the cross compilers, Qt's arm64 packages, the build machine's Qt
# tools), runs the tests of core/ and engine/ under qemu's user-mode
# emulator, and holds the files of the arm64 pellumara-render to those of the
# amd64 one, byte for byte. The root, with its packages installed, is cached
# (scripts/lib/freshroot.sh), so only the first run on a machine downloads
# them; the compiler's cache (ccache) is kept beside it, so that a run after
# a small change compiles little. Needs root and mmdebstrap.
#
# The emulator starts each arm64 program itself; the kernel here has no
# binfmt_misc handler for arm64, so a test that starts another arm64
# program (the command-line and window tests) cannot run and is left out.
# shellcheck source=scripts/checks/common.bash
source "$(dirname "$0")/common.bash"
# shellcheck source=scripts/lib/freshroot.sh
source "$PELLUMARA_ROOT/scripts/lib/freshroot.sh"

# The cross compilers, CMake, the target's libraries as :arm64 packages, the
# build machine's Qt for moc, rcc and uic, and the emulator.
packages=(
    crossbuild-essential-arm64 cmake ninja-build pkgconf
    qt6-base-dev qt6-base-dev:arm64 qt6-base-private-dev:arm64
    libxcb1-dev:arm64 libbenchmark-dev:arm64 zlib1g-dev:arm64
    qemu-user-static fonts-dejavu-core ccache
)
# Pictures painted by both builds: every combination at a small odd size,
# then single pictures of one pixel, of an odd size, at full HD, above the
# size from which the painter streams and takes threads, and as PNG.
renders=(
    "--all all 37x23"
    "217 1x1 217-1x1.bmp"
    "567 641x479 567-641x479.bmp"
    "157 1920x1080 157-1920x1080.bmp"
    "567 3840x2160 567-3840x2160.bmp"
    "347 1921x1081 347-1921x1081.png"
)

jobs=$(pellumara_jobs)
work="$PELLUMARA_ROOT/build-arm64"
root="$work/root"
timings=()
mark() {
    timings+=("$1 $SECONDS")
}
mark start

tarball=$(freshroot_tarball --architectures=amd64,arm64 "${packages[@]}") || fail "no root"
mark root-made
# The last run's root goes aside at once and is removed in the background:
# deleting its many small files can take minutes on a busy disk.
mkdir -p "$work"
if [ -d "$root" ]; then
    freshroot_stop "$root"
    freshroot_unmount "$root"
    [ -z "$(freshroot_mounts "$root")" ] || fail "$root is still mounted; left as it is"
    mv "$root" "$work/old-root.$$"
fi
for old in "$work"/old-root.*; do
    if [ -d "$old" ]; then
        (rm -rf --one-file-system "$old" >/dev/null 2>&1 &)
    fi
done
mark last-root-moved
# The compiler's cache lives in the root while the build runs and goes back
# beside the root's tarball afterwards, however the check ends. A second run
# at the same time finds none and compiles everything.
compilerCache="$(dirname "$tarball")/arm64-ccache"
keepCompilerCache() {
    if [ -d "$root/ccache" ] && [ ! -e "$compilerCache" ]; then
        mv "$root/ccache" "$compilerCache"
    fi
}
# The root stays in build-arm64/ for a look after the run, with nothing
# running or mounted inside; the next run removes it first.
trap 'keepCompilerCache; freshroot_stop "$root"; freshroot_unmount "$root"' EXIT
freshroot_unpack "$tarball" "$root" || fail "cannot unpack the root"
mv "$compilerCache" "$root/ccache" 2>/dev/null || mkdir -p "$root/ccache"
# The tree as it stands, uncommitted changes and new files included; the
# build trees stay out.
ourFiles() {
    if git -C "$PELLUMARA_ROOT" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$PELLUMARA_ROOT" ls-files -z --cached --others --exclude-standard
    else
        (cd "$PELLUMARA_ROOT" && find . -path './build*' -prune -o -type f -print0)
    fi
}
mkdir -p "$root/src"
ourFiles | (cd "$PELLUMARA_ROOT" && tar --null -T - -cf -) | tar -C "$root/src" -xf - \
    || fail "cannot copy the tree into the root"
mark root-unpacked

inside() {
    freshroot_run "$root" CCACHE_DIR=/ccache CCACHE_MAXSIZE=2G "$@"
}
inside cmake -S /src -B /build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=/src/cmake/toolchains/aarch64-linux-gnu.cmake \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    || fail "the arm64 build cannot be configured"
grep -q 'qemu-aarch64' "$root/build/tests/core/CTestTestfile.cmake" \
    || fail "the tests would not run through the emulator"
inside ccache --zero-stats >/dev/null
inside cmake --build /build --parallel "$jobs" || fail "the arm64 build failed"
file -b "$root/build/cli/pellumara-render" | grep -q 'ARM aarch64' \
    || fail "pellumara-render was not built for arm64: $(file -b "$root/build/cli/pellumara-render")"
mark cross-built

# ctest starts each test through the emulator named in the toolchain file.
for folder in core engine; do
    inside ctest --test-dir "/build/tests/$folder" --output-on-failure --no-tests=error \
        --parallel "$jobs" || fail "the tests of $folder/ failed on arm64"
done
mark tests-run

# The amd64 files come from the build machine's own tree, as scripts/test
# builds it.
native="$PELLUMARA_ROOT/build"
[ -f "$native/CMakeCache.txt" ] \
    || cmake -S "$PELLUMARA_ROOT" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native" --parallel "$jobs" --target pellumara-render >/dev/null \
    || fail "the amd64 pellumara-render cannot be built"
rm -rf "$work/amd64" "$root/pictures"
mkdir -p "$work/amd64/all" "$root/pictures/all"
for render in "${renders[@]}"; do
    read -r -a arguments <<<"$render"
    (cd "$work/amd64" && "$native/cli/pellumara-render" --quiet "${arguments[@]}") \
        || fail "amd64: pellumara-render $render failed"
    inside /bin/sh -c 'cd /pictures && exec qemu-aarch64-static /build/cli/pellumara-render "$@"' \
        _ --quiet "${arguments[@]}" || fail "arm64: pellumara-render $render failed"
done
count=0
while IFS= read -r -d '' file; do
    name=${file#"$work/amd64/"}
    [ -f "$root/pictures/$name" ] || fail "arm64 wrote no $name"
    cmp "$file" "$root/pictures/$name" \
        || fail "$name differs between the amd64 and the arm64 build"
    count=$((count + 1))
done < <(find "$work/amd64" -type f -print0)
written=$(find "$root/pictures" -type f | wc -l)
[ "$written" -eq "$count" ] || fail "arm64 wrote $written files, amd64 $count"
mark compared
echo "60-arm64: $count files of pellumara-render alike on amd64 and arm64"
inside ccache --show-stats | grep -i -E '^ *(hits|misses)' | sed 's/^ */60-arm64: ccache /' || true

previous=
for timing in "${timings[@]}"; do
    read -r step at <<<"$timing"
    if [ -n "$previous" ]; then
        echo "60-arm64: $step after $((at - previous)) s"
    fi
    previous=$at
done
