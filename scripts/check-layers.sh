#!/usr/bin/env bash
# Fails, naming the include, when a file of src/ includes from a layer above its own or from a
# sibling layer, or when a folder of src/ is no layer named here. The layers form a graph, lowest
# first (an arrow means "may be used by"):
#
#   guide ──> base ──> settings ──┐
#     └─────> match ──────────────┴──> instance ──> kit ──> views, search, select, prefs,
#                                                           print, bookmarks ──> app
#
# base, match and settings all stand on guide; settings uses base, match uses neither.
# resources/ (the icons) may be used by the layers above kit. A layer missing from the tree
# (instance, before it exists) is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
plain="guide base match settings instance"
middle="$plain kit resources"
declare -A allowed=(
  [guide]="guide"
  [base]="guide base"
  [match]="guide match"
  [settings]="guide base settings"
  [instance]="$plain"
  [kit]="$plain kit"
  [print]="$middle print"
  [select]="$middle select"
  [search]="$middle search"
  [prefs]="$middle prefs"
  [views]="$middle views"
  [bookmarks]="$middle bookmarks"
  [app]="$middle print select search prefs views bookmarks app"
)
status=0
for folder in src/*/; do
  folder=${folder%/}
  if [[ -z "${allowed[${folder#src/}]+set}" ]]; then
    echo "check-layers: $folder is no layer of scripts/check-layers.sh" >&2
    status=1
  fi
done
for layer in "${!allowed[@]}"; do
  [[ -d "src/$layer" ]] || continue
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
