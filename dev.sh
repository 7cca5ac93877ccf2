#!/usr/bin/env bash
# Set-up, build and run on a new machine.
#   ./dev.sh start   install what is missing, build, start the configurator
#   ./dev.sh test    install what is missing, build, run every test
#   ./dev.sh package install what is missing, build the two programs, make the Debian package
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev libpugixml-dev libexpat1-dev libgtest-dev libgmock-dev
          libbenchmark-dev libxml2-utils python3-canmatrix desktop-file-utils nlohmann-json3-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
    { "${sudo[@]}" apt-get update && "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }
}

# Builds the given targets, or everything (tests, benchmarks, fuzz targets) without any.
build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j"$(nproc)" ${1:+--target "$@"}
}

case "${1:-}" in
  start)
    install_missing
    build zentar zentar-cli # the two programs only: the tests wait for ./dev.sh test
    exec ./build/zentar
    ;;
  test)
    install_missing
    build
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    ;;
  package)
    # dpkg-shlibdeps (dpkg-dev) and file find the package's library dependencies.
    packages+=(dpkg-dev file)
    install_missing
    cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DZENTAR_BUILD_TESTS=OFF -DZENTAR_BUILD_BENCH=OFF
    cmake --build build-package -j"$(nproc)" --target zentar zentar-cli
    (cd build-package && cpack -G DEB)
    ;;
  *)
    echo "usage: ./dev.sh start | test | package" >&2
    exit 2
    ;;
esac
