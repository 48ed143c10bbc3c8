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
  nlohmann-json3-dev libicu-dev libsqlite3-dev libssl-dev libjemalloc-dev libsimdjson-dev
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

# configure_and_build <build dir> [cmake options...]: configures once and builds everything, or
# only the targets BUILD_TARGETS names.
configure_and_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$LORVANE_ROOT" -B "$dir" -G Ninja "$@"
  fi
  local targets=()
  for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
  cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}

# The program as users run it, optimised and alone, in build/run: scripts/run starts it and
# scripts/test drives it in the desktop checks. Unity batches: this folder is nearly always built
# from nothing (a new user's first run, every CI run), in under a third of the compiler time;
# whoever edits the code builds in build/dev, without them.
PROGRAM_BUILD_DIR="$LORVANE_ROOT/build/run"
# Line tables (-g1) are all a crash's backtrace needs; full debug information made a third of the
# compiler's time here. The benchmarks are configured here too, as the developer's guide builds
# them (optimised, unity batches), so that CI compiles them on the program's own libraries; only
# build_benchmarks builds them.
build_program() {
  BUILD_TARGETS="lorvane lorvane-icons" configure_and_build "$PROGRAM_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DLORVANE_BUILD_TESTS=OFF -DLORVANE_BUILD_BENCH=ON -DLORVANE_UNITY=ON
}

# Compiles every benchmark (runs none) in the program's folder, after build_program; a folder
# configured before the benchmarks were is configured again with them.
build_benchmarks() {
  if ! grep -qs '^LORVANE_BUILD_BENCH:BOOL=ON' "$PROGRAM_BUILD_DIR/CMakeCache.txt"; then
    cmake -S "$LORVANE_ROOT" -B "$PROGRAM_BUILD_DIR" -DLORVANE_BUILD_BENCH=ON
  fi
  BUILD_TARGETS=benchmarks configure_and_build "$PROGRAM_BUILD_DIR"
}
