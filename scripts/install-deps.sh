#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and playing Shinebox needs.
# Idempotent: runs apt-get only when something is missing. Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm1
  libglm-dev libbullet-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libtweeny-dev
  libcurl4-openssl-dev libstb-dev libtinygltf-dev libtinyobjloader-dev
  libfontconfig-dev libfreetype-dev libharfbuzz-dev libfribidi-dev
  fonts-quicksand fonts-comfortaa fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  python3-fonttools python3-brotli librsvg2-bin vorbis-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  python3 clang-format desktop-file-utils help2man
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
