# Sourced by the scripts: installs the Debian packages the project needs.
# Packages already present are skipped, so a warm machine pays nothing.
PELLUMARA_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14 llvm-14 cppcheck
    fonts-liberation fonts-dejavu-core locales
    xvfb xauth xdotool x11-utils x11-xserver-utils openbox imagemagick
    desktop-file-utils appstream dpkg-dev file lintian devscripts
)

pellumara_install_deps() {
    local missing=()
    local pkg
    for pkg in "${PELLUMARA_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

pellumara_build() {
    local dir=$1
    shift
    cmake -S "$PELLUMARA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
