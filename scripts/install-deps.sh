#!/usr/bin/env bash
# Installs the Debian packages Harvel needs to build, run and test, but only
# those that are missing. Run as root on Debian 12.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config locales
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  clang clang-format libclang-rt-14-dev
  fonts-noto-cjk fonts-thai-tlwg fonts-dejavu-core
  qt6-translations-l10n
  poppler-utils
  desktop-file-utils shared-mime-info
  dpkg-dev help2man lintian
  xvfb xauth time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
