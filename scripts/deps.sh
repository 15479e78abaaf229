# Sourced by scripts/play and scripts/test: installs the Debian packages the build needs.
CORV_PACKAGES="build-essential cmake pkg-config libsdl2-dev libexpat1-dev libvorbis-dev libstb-dev libsimpleini-dev libcairo2-dev fonts-dejavu-core googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev"

corv_install_deps() {
    local missing=""
    for p in $CORV_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q $missing
    else
        echo "Missing packages. Install them with:"
        echo "  sudo apt-get install -y$missing"
        exit 1
    fi
}
