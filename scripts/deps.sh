# shellcheck shell=bash
# Sourced by the scripts: installs the Debian packages the project needs.
# Packages already present are skipped, so a warm machine pays nothing and
# needs neither root nor apt.

# Building and running the program.
PELLUMARA_RUN_PACKAGES=(
    build-essential cmake ninja-build pkg-config zlib1g-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    fonts-liberation fonts-dejavu-core
)

# Further, the tests, the benchmarks and every check in scripts/checks/.
PELLUMARA_TEST_PACKAGES=(
    qt6-base-private-dev
    libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14 llvm-14 cppcheck shellcheck
    locales
    xvfb xauth xdotool x11-utils x11-xserver-utils openbox xcompmgr imagemagick
    at-spi2-core dbus-daemon python3 python3-gi python3-pyatspi gir1.2-atspi-2.0
    desktop-file-utils appstream dpkg-dev file lintian devscripts
    mmdebstrap
    xclip dbus-daemon libglib2.0-bin dconf-service dconf-gsettings-backend gsettings-desktop-schemas
    xdg-desktop-portal xdg-desktop-portal-gnome xdg-desktop-portal-gtk
    mutter xwayland
)

# Installs those of the given packages that are missing: with apt-get as
# root, through sudo where there is one; otherwise it says in one line what
# to run as root, and fails.
pellumara_install_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" = "install ok installed" ] \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "pellumara: missing packages; run as root: apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    # Another apt-get on the machine (an unattended upgrade, a second run of
    # these scripts) holds the package lock for a while: wait for it.
    local wait=(-o DPkg::Lock::Timeout=900)
    $sudo apt-get "${wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program needs.
pellumara_install_run_deps() {
    pellumara_install_packages "${PELLUMARA_RUN_PACKAGES[@]}"
}

# What the tests and the checks need besides.
pellumara_install_deps() {
    pellumara_install_packages "${PELLUMARA_RUN_PACKAGES[@]}" "${PELLUMARA_TEST_PACKAGES[@]}"
}

# Qt and the desktop libraries want a private runtime folder; the tests and
# the checks get one of their own in the build tree.
pellumara_private_runtime_dir() {
    XDG_RUNTIME_DIR="$PELLUMARA_ROOT/build/runtime"
    export XDG_RUNTIME_DIR
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# How many compilers and tests run at once: every core, unless
# PELLUMARA_JOBS says fewer (a machine shared with other builds).
pellumara_jobs() {
    echo "${PELLUMARA_JOBS:-$(nproc)}"
}

# fail MESSAGE...: ends the script with the message on standard error, after
# the script's name.
fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}

pellumara_build() {
    local dir=$1
    shift
    cmake -S "$PELLUMARA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$(pellumara_jobs)"
}
