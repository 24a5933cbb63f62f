#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it: lintian at its pedantic level
# finds no error and no hardening or unneeded-section finding, the AppStream tree of the package
# is valid at its pedantic level, the manual pages render without a warning, the shell
# completions parse, and the programs run from the unpacked package.
#   scripts/check-package.sh [BUILD-DIR]      (default: build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
[[ -f "$build/CMakeCache.txt" ]] ||
  cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/quillo_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1)
deb=$(ls "$build"/quillo_*.deb)
echo "check-package: $deb"

# lintian says on every run that it runs as root; that is no finding.
if ! findings=$(lintian -I --pedantic --fail-on error "$deb" 2>&1); then
  echo "$findings" >&2
  echo "check-package: lintian reports errors" >&2
  exit 1
fi
findings=$(grep -v 'running with root privileges' <<<"$findings" || true)
[[ -z "$findings" ]] || echo "$findings"
if grep -E ': (hardening-[a-z-]+|binary-has-unneeded-section)' <<<"$findings" >&2; then
  echo "check-package: the binaries are not built or stripped as Debian's are" >&2
  exit 1
fi

# The overrides of hardening-no-fortify-functions hold only while every object is compiled with
# the fortified calls.
commands=$(grep -c '"command":' "$build/compile_commands.json")
fortified=$(grep -c '"command":.*-D_FORTIFY_SOURCE=2' "$build/compile_commands.json")
if [[ "$commands" != "$fortified" ]]; then
  echo "check-package: $((commands - fortified)) of $commands objects are built without _FORTIFY_SOURCE" >&2
  exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

appstreamcli validate-tree --no-net --pedantic "$root"
if command -v zsh >/dev/null; then zsh -n "$root/usr/share/zsh/vendor-completions/_quillo"; fi
bash -n "$root/usr/share/bash-completion/completions/quillo"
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
