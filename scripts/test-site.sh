#!/usr/bin/env bash
# The browser tests of the sites quillo-site publishes (tests/site/site_test.mjs): the test
# library and, when ../shared/guides is there, the real guides are published, their links
# checked, their pages validated (html-validate) and used in Debian's Chromium through
# puppeteer-core, both from npm at the versions tests/site/package-lock.json names.
#   scripts/test-site.sh [BUILD-DIR] [SCREENSHOTS-DIR]
# The screenshots the test takes (a list, a text in each look, search results) go to
# SCREENSHOTS-DIR, BUILD-DIR/site-shots by default. Where Chromium cannot start the tests are
# skipped with a message saying so.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shots=${2:-$build/site-shots}
scripts/install-deps.sh
if ! (cd tests/site && npm ls --silent >/dev/null 2>&1); then
  (cd tests/site && npm ci --no-audit --no-fund --loglevel=error)
fi
cmake --build "$build" --target quillo-site quillo-dump quillo-grep quillo-write-site-library \
  quillo-quick-find-answers >/dev/null
status=0
node tests/site/site_test.mjs "$build" "$shots" || status=$?
if [[ $status -eq 77 ]]; then
  echo "test-site: skipped: Chromium cannot start on this machine" >&2
  exit 0
fi
exit "$status"
