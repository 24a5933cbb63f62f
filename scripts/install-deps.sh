#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillo need.
# Quiet and quick when everything is already present; uses sudo when not root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpcre2-dev
  clang clang-format clang-tidy libclang-rt-14-dev
  xvfb xauth imagemagick poppler-utils fonts-dejavu-core
  desktop-file-utils shared-mime-info
  lintian mandoc appstream groff-base man-db
  stress-ng util-linux bash-completion zsh ripgrep
  vim emacs-nox perl procps
  g++-mingw-w64-x86-64 wine64
  chromium nodejs
)
# npm comes with some builds of Node.js (NodeSource's) and is a package of its own in Debian.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
