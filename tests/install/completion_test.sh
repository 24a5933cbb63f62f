#!/usr/bin/env bash
# Sources the bash completion as bash-completion loads it and asks it for completions, as a user
# pressing Tab would: options from the programs' own --help, the values of --format and
# --code-page, guides (*.ng in any case) and folders, never other files.
#   completion_test.sh COMPLETION-FILE BIN-DIR...
set -uo pipefail
completion=$1
shift
framework=/usr/share/bash-completion/bash_completion
if [[ ! -r $framework ]]; then
  echo "SKIP: bash-completion is not installed ($framework)"
  exit 77
fi
for dir in "$@"; do PATH="$(cd "$dir" && pwd):$PATH"; done
export PATH QT_QPA_PLATFORM=offscreen
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion"

# The completions offered for the command line "$*" with the cursor at its end, sorted, one a line.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  local binding
  binding=$(complete -p "$1" 2>/dev/null) || { echo "no completion for $1"; return; }
  [[ $binding == *"-F _quillo "* ]] || { echo "$1 is completed by: $binding"; return; }
  _quillo "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

failures=0
expect() {
  local want=$1
  shift
  local got
  got=$(completions "$@" | paste -sd' ')
  if [[ $got != "$want" ]]; then
    echo "FAIL: '$*<Tab>' gave '$got', not '$want'"
    failures=$((failures + 1))
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir guides
touch clipper.ng DOS.NG notes.txt guides.ngx
# The options the programs' --help lists.
expect '--format' quillo-dump --for
expect '--new-instance' quillo --new
expect '--ignore-case' quillo-grep --ignore
expect '--code-page' quillo-grep --code-p
# The values of options that take one.
expect 'html json jsonl text' quillo-dump --format ''
expect 'html' quillo-dump --format h
expect '850 852 857 860 863 865 866' quillo-grep --code-page 8
expect 'always auto' quillo-grep --color a
# Guides and folders, not other files.
expect 'DOS.NG clipper.ng guides' quillo-dump ''
expect 'clipper.ng' quillo --guide c
expect 'DOS.NG' quillo-grep word D
if ((failures)); then
  echo "$failures completion cases failed"
  exit 1
fi
echo "every completion case passed"
