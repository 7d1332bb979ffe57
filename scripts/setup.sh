# shellcheck shell=bash
# Sourced by run.sh, test.sh and fuzz/run.sh: installs the Debian packages the build, the
# editor and the tests need when any is missing, and gives the functions that configure
# and build.
set -euo pipefail

kelvora_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libgl-dev
    xvfb xdotool xclip openbox libxcb1-dev util-linux weston qt6-wayland
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi
    fonts-noto-cjk fonts-texgyre fonts-comic-neue fonts-urw-base35
    qt6-translations-l10n
    dpkg-dev desktop-file-utils appstream lintian
)

# What the fuzzers add, and only the scripts that build them install: clang, libFuzzer and
# clang's sanitizer run-times, and the symbolizer that puts source lines in their reports.
# The editor itself builds with g++.
kelvora_fuzzer_packages=(clang-14 libclang-rt-14-dev llvm-14)

# The formatter, which only the format check installs.
kelvora_format_packages=(clang-format)

# kelvora_install_missing_packages <package...>
kelvora_install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

# kelvora_configure <build dir> [cmake options...]
kelvora_configure() {
    local dir=$1
    shift
    cmake -S "$kelvora_root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# kelvora_build <build dir> [cmake options...]
kelvora_build() {
    kelvora_configure "$@"
    cmake --build "$1" -j "$(nproc)"
}

kelvora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kelvora_install_missing_packages "${kelvora_packages[@]}"
