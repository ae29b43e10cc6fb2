# Sourced by the other scripts: installs what the build needs on a fresh
# Debian machine and configures a build folder. Progress goes to stderr, so
# that what a script prints on stdout is the run's own output.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"  # JOBS=N limits the build

# step TEXT: one line of progress.
step() {
    echo "==> $*" >&2
}

ensure_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    step "installing ${missing[*]} (apt-get; this takes a minute or two the first time)"
    $sudo apt-get update -q >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}" >&2
}

ensure_packages cmake g++ pkg-config liblua5.1-0-dev libgtest-dev tzdata

# configure_build FOLDER [cmake options...]: a second run reuses the folder;
# FIRST_BUILD says whether this one made it.
configure_build() {
    local dir="$1"; shift
    FIRST_BUILD=""
    [ -f "$dir/CMakeCache.txt" ] || FIRST_BUILD=1
    step "configuring ${dir#"$ROOT"/}/"
    cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
}

# build FOLDER [cmake --build options...]: compiles with cmake's progress lines.
build() {
    local dir="$1"; shift
    step "building in ${dir#"$ROOT"/}/ with $JOBS jobs${FIRST_BUILD:+ (the first build takes a few minutes)}"
    cmake --build "$dir" -j"$JOBS" "$@" >&2
}
