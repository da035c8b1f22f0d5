#!/usr/bin/env bash
# Installs every Debian package the builds and tests need, only what is missing.
# Idempotent; needs root (or sudo). Downloads nothing but Debian packages.
#
# First it finds out, once, whether this machine executes 32-bit programs
# (scripts/machine.sh), and says so.  Both Windows builds are always built;
# 64-bit Wine always comes, 32-bit Wine only where 32-bit programs run.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/machine.sh"
probe_32bit

packages=(
  cmake g++ make ninja-build
  googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64 fonts-wine xvfb xauth imagemagick x11-utils
  clang libclang-rt-14-dev hyperfine rsync python3 halibut
  gdu fd-find vmtouch diffutils
)
# The HTML report's browser test: headless chromium driven by selenium.
packages+=(chromium chromium-driver python3-selenium)
if windows_32bit_runs; then
  packages+=(wine32:i386)
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if windows_32bit_runs && ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
