# Sourced by run.sh and test.sh: installs the Debian packages the build, the editor and
# the tests need when any is missing, then configures and builds into build/.
set -euo pipefail

kelvora_packages=(
    cmake g++ make
    qt6-base-dev qt6-base-dev-tools libgl-dev
    xvfb xdotool
    fonts-noto-cjk fonts-texgyre fonts-comic-neue fonts-urw-base35
)

kelvora_install_missing_packages() {
    local missing=()
    local package
    for package in "${kelvora_packages[@]}"; do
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

# kelvora_build <build dir> [cmake options...]
kelvora_build() {
    local dir=$1
    shift
    cmake -S "$kelvora_root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j "$(nproc)"
}

kelvora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kelvora_install_missing_packages
