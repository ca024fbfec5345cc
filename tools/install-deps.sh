#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent; run as root, or as a user who may use sudo (asked for the install only).
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # GUI
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core fonts-liberation2
  # the package: its icons' SVG, and the checks of it
  qt6-svg-dev dpkg-dev lintian appstream desktop-file-utils
  # video decoding (headers to compile against, libraries to lay into LibAV/)
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libavdevice-dev libavfilter-dev libpostproc-dev
  # still-image writers
  libjpeg62-turbo-dev libpng-dev libtiff-dev libexif-dev libopenjp2-7-dev libimagequant-dev
  # reading back the GIF trial encodes of fitting under a size (and the tests' independent reader)
  libgif-dev
  # help file: compiler and reader
  fp-utils libchm-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg imagemagick exif libtiff-tools libopenjp2-tools webp
  # what a browser shows of the animated WebP and APNG
  chromium
  xvfb xauth xdotool desktop-file-utils time dbus-daemon
  # fuzzing: clang with its libFuzzer and sanitizer runtimes, and its OpenMP header
  clang libclang-rt-14-dev libomp-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These packages are missing: ${missing[*]}" >&2
      echo "Run this script as root, or install sudo, to install them." >&2
      exit 1
    fi
    SUDO="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
