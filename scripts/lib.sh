# Shared set-up of scripts/run and scripts/test: install what is missing, configure once, build.
# Sourced, not run.
set -euo pipefail

LORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What builds Lorvane and runs every test. The desktop checks (tests/desktop) drive the program on
# a display server of their own with xdotool, playerctl, ImageMagick and the X utilities (xprop,
# xwininfo), under openbox and without, and read it as a screen reader does through AT-SPI (the
# system Python's pyatspi and the accessibility bus of at-spi2-core): each tool a check calls has
# its package here.
LORVANE_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  nlohmann-json3-dev libicu-dev libsqlite3-dev libssl-dev libjemalloc-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-inter fonts-dejavu-core dbus playerctl
  xvfb xdotool imagemagick x11-utils openbox python3-pyatspi at-spi2-core
  desktop-file-utils appstream lld
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
  local missing=()
  for package in "${LORVANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# configure_and_build <build dir> [cmake options...]
configure_and_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$LORVANE_ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}

# The program as users run it, optimised and alone, in build/run: scripts/run starts it and
# scripts/test drives it in the desktop checks. Unity batches: this folder is nearly always built
# from nothing (a new user's first run, every CI run), in under a third of the compiler time;
# whoever edits the code builds in build/dev, without them.
PROGRAM_BUILD_DIR="$LORVANE_ROOT/build/run"
# Line tables (-g1) are all a crash's backtrace needs; full debug information made a third of the
# compiler's time here.
build_program() {
  configure_and_build "$PROGRAM_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DLORVANE_BUILD_TESTS=OFF -DLORVANE_BUILD_BENCH=OFF -DLORVANE_UNITY=ON
}
