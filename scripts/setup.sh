#!/usr/bin/env bash
# Installs what the build needs (Debian and npm packages) and builds the game.
# Idempotent: packages already present are not touched, and the build is incremental.
#   scripts/setup.sh [--sanitize]   builds into build/ (or build-asan/ with sanitizers)
#   scripts/setup.sh --packages     installs the packages only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

debs=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libpixman-1-dev libfreetype-dev libharfbuzz-dev libfribidi-dev libpng-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core librsvg2-bin sox xvfb xauth ca-certificates
  clang libclang-rt-14-dev)
missing=()
for p in "${debs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere than Debian (with its own npm); only install it when absent.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm packages (fonts, pictures) are pinned in package.json and never run install scripts.
if [ -f package.json ] && { [ ! -d node_modules ] || [ package.json -nt node_modules ]; }; then
  npm install --no-audit --no-fund --ignore-scripts --loglevel=error
  touch node_modules
fi
[ "${1:-}" = "--packages" ] && exit 0

build=build; flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan; flags=(-DKASHI_SANITIZE=ON -DKASHI_BENCH=OFF)
fi
# CI keeps only line tables of debug info (-g1): sanitizer reports still name file and line, and the two
# builds take a fraction of the disk that full debug info does. The sanitized build compiles at -O1, which
# takes about two thirds of the time and still finds what it is there for; warnings are judged once, by the
# plain build, since the optimiser's flow warnings differ from level to level and say nothing new.
if [ "${CI:-}" = "true" ]; then
  opt=-O2
  if [ "$build" = build-asan ]; then opt=-O1; else flags+=(-DKASHI_WERROR=ON); fi
  flags+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$opt -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$opt -g1 -DNDEBUG")
fi
# The build also makes the pictures in build-assets/ (tools/art: tile faces from the npm emoji, our own drawings).
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
# Sanitizer builds of the heavier files take well over a gigabyte each: keep about 2 GiB per compile job
# so a machine with many cores and little memory does not have compilers killed.
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( mem_kb / (2 * 1024 * 1024) ))
(( jobs < 1 )) && jobs=1
(( jobs > $(nproc) )) && jobs=$(nproc)
cmake --build "$build" --parallel "$jobs"
