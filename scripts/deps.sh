# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by run.sh, test.sh and scripts/fuzz.sh (which adds clang to the list).

TAV_DEB_PACKAGES=(
    cmake ninja-build pkg-config g++
    libgtest-dev libgmock-dev libbenchmark-dev
    zlib1g-dev libpng-dev libfreetype-dev libimagequant-dev
    libsdl2-dev libsamplerate0-dev liballegro4-dev libgif-dev libopenmpt-dev
    fonts-dejavu-core
)

tav_missing_packages() {
    local p
    for p in "${TAV_DEB_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$p"
        fi
    done
}

tav_install_deps() {
    local missing
    missing=$(tav_missing_packages)
    [ -z "$missing" ] && return 0
    echo "Installing Debian packages:" $missing
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then
            sudo="sudo"
        else
            echo "error: missing packages ($missing) and not root; install them with apt-get" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    # shellcheck disable=SC2086
    $sudo apt-get install -y -q --no-install-recommends $missing
}
