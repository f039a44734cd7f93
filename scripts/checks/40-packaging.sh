#!/usr/bin/env bash
# Desktop integration and the Debian package. Validates the desktop entry and
# the AppStream metainfo, builds the package with CPack in build-pkg with
# Debian's hardening flags, checks its control fields and files, runs
# hardening-check on its program and lintian on the package, unpacks it into a
# scratch folder (the machine stays as it was) and starts the unpacked program
# against a private X server until its catalog window is on the screen.
set -euo pipefail
PELLUMARA_ROOT=${PELLUMARA_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
export PELLUMARA_ROOT
# shellcheck source=scripts/deps.sh
source "$PELLUMARA_ROOT/scripts/deps.sh"
pellumara_install_deps

packaging="$PELLUMARA_ROOT/packaging"
metainfo=org.pellumara.Generator.metainfo.xml
icon_sizes=(16 22 24 32 48 64 128 256)
# The installed programs, each a CMake target of the same name.
programs=(pellumara pellumara-render)

desktop-file-validate "$packaging/pellumara.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$packaging/$metainfo" >/dev/null \
    || { appstreamcli validate --no-net "$packaging/$metainfo" >&2; fail "the metainfo is not valid"; }

# Tests and benchmarks are not part of the package, so they are not built.
# The program is built with the flags that Debian's own packages get for full
# hardening. CMake reads no CPPFLAGS (the fortify define), so they join the
# compiler flags; the flags are given on every run, so that a tree configured
# before takes them as well.
buildflags() {
    (cd "$PELLUMARA_ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1")
}
cxxflags="$(buildflags CPPFLAGS) $(buildflags CXXFLAGS)"
ldflags=$(buildflags LDFLAGS)
tree="$PELLUMARA_ROOT/build-pkg"
cmake -S "$PELLUMARA_ROOT" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPELLUMARA_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$tree" --target pellumara_package_files --parallel "$(pellumara_jobs)"
rm -f "$tree"/pellumara_*.deb
(cd "$tree" && cpack -G DEB >/dev/null) || fail "cpack could not build the package"
debs=("$tree"/pellumara_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "expected one package in $tree, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = pellumara ] || fail "package name is '$(field Package)'"
[ "$(field Section)" = graphics ] || fail "section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
depends=$(field Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation \
    fonts-dejavu-core libxcb1; do
    grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg -x "$deb" "$root"

expected=(
    usr/share/applications/pellumara.desktop
    "usr/share/metainfo/$metainfo"
    usr/share/doc/pellumara/copyright
    usr/share/doc/pellumara/changelog.gz
    usr/share/lintian/overrides/pellumara
)
for program in "${programs[@]}"; do
    expected+=("usr/bin/$program" "usr/share/man/man1/$program.1.gz")
done
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/pellumara.png")
done
# --screens, the one form that needs a display, is a program of its own.
expected+=(usr/libexec/pellumara/pellumara-render-screens)
for path in "${expected[@]}"; do
    [ -f "$root/$path" ] || fail "the package lacks /$path"
done
for program in "${programs[@]}"; do
    [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done
for size in "${icon_sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/pellumara.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," \
        || fail "$png is not a $size x $size PNG: $(file -b "$png")"
done
# The programs take Qt from the system, never from a folder beside them.
for program in "${programs[@]}"; do
    if readelf -d "$root/usr/bin/$program" | grep -Eq 'RPATH|RUNPATH'; then
        fail "/usr/bin/$program carries a run path"
    fi
done
# pellumara-render starts as a small program does: Qt Core alone.
if readelf -d "$root/usr/bin/pellumara-render" | grep -q 'NEEDED.*libQt6Gui'; then
    fail "/usr/bin/pellumara-render links Qt Gui"
fi
# hardening-check asks for every feature it knows of; control-flow protection
# only where dpkg-buildflags asks for it too (Debian 12's does not). Its
# fortify test looks for checked calls in the binary, and there are none to
# find: glibc checks a call only where the compiler knows the destination's
# size and cannot prove it big enough, and the programs' memcpy, memset and
# memmove write to buffers of run-time size, their one read fills a fixed
# buffer by its sizeof. That fortify applies is checked on the compile
# commands instead: each defines _FORTIFY_SOURCE and optimises.
hardening_options=(--nofortify)
grep -q -- -fcf-protection <<<"$cxxflags" || hardening_options+=(--nocfprotection)
for program in "${programs[@]}"; do
    hardening-check "${hardening_options[@]}" "$root/usr/bin/$program" >"$scratch/hardening.log" \
        || { cat "$scratch/hardening.log" >&2; fail "/usr/bin/$program lacks hardening"; }
    unfortified=$(ninja -C "$tree" -t commands "$program" | awk '
        / -c / {
            level = ""; fortify = 0
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^-O/) level = $i
                if ($i ~ /^-D_FORTIFY_SOURCE=[1-9]$/) fortify = 1
                if ($i ~ /^-U_FORTIFY_SOURCE$/) fortify = 0
            }
            if (!fortify || level == "" || level == "-O0") print $NF
        }')
    [ -z "$unfortified" ] || fail "$program has sources built without fortify: $unfortified"
done
# Errors and warnings fail; an informational tag that stays has its reason
# beside its override in packaging/pellumara.lintian-overrides.
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1 \
    || { cat "$scratch/lintian.log" >&2; fail "lintian finds fault with the package"; }
grep -E '^[EWI]: ' "$scratch/lintian.log" || true
# The command-line renderer needs no display.
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pellumara-render" --quiet 217 64x48 \
    "$scratch/217.bmp" || fail "the installed pellumara-render could not paint a picture"
file -b "$scratch/217.bmp" | grep -q "^PC bitmap, Windows 3.x format, 64 x 48 x 24" \
    || fail "pellumara-render wrote no 64 x 48 24-bit BMP: $(file -b "$scratch/217.bmp")"
appstreamcli validate-tree --no-net "$root" >/dev/null \
    || { appstreamcli validate-tree --no-net "$root" >&2; fail "the installed tree is not valid"; }

# The unpacked program must open its catalog window; it is then stopped. It
# takes no command line, so arguments of its own must not stop it.
mkdir -m 700 "$scratch/runtime"
# shellcheck disable=SC2016 # expanded by the shell on the private server
XDG_RUNTIME_DIR="$scratch/runtime" "$PELLUMARA_ROOT/tests/support/with-xvfb" bash -c '
    source "$3"
    "$1" --help picture.bmp -x >"$2" 2>&1 &
    program=$!
    status=0
    pollUntil 20 "$program" xdotool search --onlyvisible --name "^Pellumara Generator\$" \
        >/dev/null 2>&1 || status=$?
    if [ "$status" = 0 ]; then
        kill -TERM "$program"
        wait "$program" 2>/dev/null
        exit 0
    fi
    if [ "$status" = 1 ]; then
        echo "the catalog window did not appear within 20 seconds" >&2
        kill -TERM "$program"
    else
        echo "the program ended before its catalog window appeared" >&2
    fi
    wait "$program" 2>/dev/null
    cat "$2" >&2
    exit 1
' starter "$root/usr/bin/pellumara" "$scratch/program.log" "$PELLUMARA_ROOT/scripts/lib/wait.sh" \
    || fail "the installed program did not start"
echo "40-packaging: $(basename "$deb") builds, unpacks and starts"
