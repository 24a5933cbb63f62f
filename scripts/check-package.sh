#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it: lintian finds no error, the
# AppStream file is valid, the manual pages render without a warning, and the programs run
# from the unpacked package.
#   scripts/check-package.sh [BUILD-DIR]      (default: build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
[[ -f "$build/CMakeCache.txt" ]] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/quillo_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1)
deb=$(ls "$build"/quillo_*.deb)
echo "check-package: $deb"

# lintian says on every run that it runs as root; that is no finding.
if ! findings=$(lintian --fail-on error "$deb" 2>&1); then
  echo "$findings" >&2
  echo "check-package: lintian reports errors" >&2
  exit 1
fi
grep -v 'running with root privileges' <<<"$findings" || true

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

appstreamcli validate --no-net "$root/usr/share/metainfo/quillo.metainfo.xml"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  zcat "$page" > "$root/page.1"
  mandoc -T lint -W warning "$root/page.1"
  groff -ww -z -man "$root/page.1"
  warnings=$(MANWIDTH=80 man -l "$root/page.1" 2>&1 >/dev/null || true)
  [[ -z "$warnings" ]] || { echo "check-package: $page: $warnings" >&2; exit 1; }
done

"$root/usr/bin/quillo-dump" --format text samples/quillo.ng >"$root/dump.txt"
head -n 1 "$root/dump.txt"
"$root/usr/bin/quillo-site" -q -o "$root/site" samples/quillo.ng
test -s "$root/site/index.html"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/quillo" --version
echo "check-package: the package is sound"
