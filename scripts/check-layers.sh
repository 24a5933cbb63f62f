#!/usr/bin/env bash
# Fails, naming the include, when a file of src/ includes from a layer above its own or from a
# sibling layer. The layers, lowest first:
#   guide < match < settings < instance < kit < (print, select, search, prefs, views) < app
# resources/ (the icons) may be used by the middle layers and app.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
  [guide]="guide"
  [match]="guide match"
  [settings]="guide match settings"
  [instance]="guide match settings instance"
  [kit]="guide match settings kit"
  [print]="guide match settings kit resources print"
  [select]="guide match settings kit resources select"
  [search]="guide match settings kit resources search"
  [prefs]="guide match settings kit resources prefs"
  [views]="guide match settings kit resources views"
  [app]="guide match settings instance kit resources print select search prefs views app"
)
status=0
for layer in "${!allowed[@]}"; do
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([a-z_-]+)\/.*/\1/' <<<"$hit")
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "check-layers: $file includes from $target, which $layer may not use" >&2
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z_-]+/' "src/$layer" || true)
done
exit $status
