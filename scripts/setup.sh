# Sourced by the other scripts: installs what the build needs on a fresh
# Debian machine and configures a build folder.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

ensure_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

ensure_packages cmake g++ pkg-config liblua5.1-0-dev libgtest-dev

# configure_build FOLDER [cmake options...]: a second run reuses the folder.
configure_build() {
    local dir="$1"; shift
    cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
}
