#!/usr/bin/env bash
# Installs what the build and the tests need from Debian 12, skipping what is already there.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libbox2d-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev ca-certificates libjpeg62-turbo-dev libpng-dev
  nlohmann-json3-dev libcpp-httplib-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nginx  # serving the exported content (packaging/nginx/), run by the tests as an ordinary process
  clang libclang-rt-14-dev  # fuzz targets (fuzz/), run over their corpora by the tests
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
