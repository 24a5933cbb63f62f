#!/usr/bin/env bash
# Runs the editor recipes of docs/editors/ with the real Vim and Emacs: first against a stand-in
# `quillo` that records its arguments and the signals it receives (the editor must neither wait
# for it nor take it along when it quits), then once end to end against the real viewer under
# Xvfb (the caller returns once the answer is shown; the Quillo it started outlives it).
# Usage: scripts/check-editors.sh [BUILD-DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build}" && pwd)
recipes=$root/docs/editors
word=History

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillo-editors-XXXXXX")
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "check-editors: $*" >&2; exit 1; }

# Waits up to `seconds` for the command to succeed; a guard against waiting for ever only.
wait_for() {
  local seconds=$1; shift
  for ((i = 0; i < seconds * 10; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# The process listening on the socket $1, through the socket's peer credentials.
listener_of() {
  perl -MSocket=AF_UNIX,SOCK_STREAM,SOL_SOCKET,SO_PEERCRED,pack_sockaddr_un -e '
    socket(my $s, AF_UNIX, SOCK_STREAM, 0) or exit 1;
    connect($s, pack_sockaddr_un($ARGV[0])) or exit 1;
    my ($pid) = unpack("i", getsockopt($s, SOL_SOCKET, SO_PEERCRED));
    print "$pid\n";' "$1"
}

# The VS Code task's command line, its selection being $1.
vscode_task() {
  perl -MJSON::PP -e '
    local $/; open(my $f, "<", $ARGV[0]) or die; my $task = decode_json(<$f>)->{tasks}[0];
    print join("\0", $task->{command}, map { s/\$\{selectedText\}/$ARGV[1]/gr } @{$task->{args}});
  ' "$recipes/tasks.json" "$1"
}

run_vim() { # the commands after the recipe is sourced
  local args=()
  for command in "$@"; do args+=(-c "$command"); done
  vim -N -u NONE -i NONE -n -es -c "source $recipes/quillo.vim" "${args[@]}" -c 'qa!' </dev/null
}

run_emacs() {
  emacs -Q --batch -l "$recipes/quillo.el" --eval "(quillo-lookup \"$1\")" </dev/null
}

run_vscode() { # a task that never ends is what went wrong once: two minutes, then it failed
  local -a line
  mapfile -d '' line < <(vscode_task "$1")
  timeout 120 "${line[@]}" </dev/null
}
run_vscode_quietly() { run_vscode "$@" 2>/dev/null; }

# --- Against the stand-in ---------------------------------------------------------------------
if [[ "${QUILLO_EDITORS_UNDER_X:-}" != 1 ]]; then
standin=$tmp/standin
mkdir -p "$standin"
cat >"$standin/quillo" <<'STANDIN'
#!/bin/sh
log=$QUILLO_STANDIN_LOG
for signal in HUP INT TERM PIPE; do trap "echo signal $signal >>'$log'" $signal; done
printf 'args' >>"$log"
for arg in "$@"; do printf ' [%s]' "$arg" >>"$log"; done
echo >>"$log"
# Lives on a while as a Quillo does, writing as it goes, so that a caller that closed its pipes
# or quits too early shows up as a signal.
i=0
while [ $i -lt 20 ]; do echo "working" >&2; sleep 0.1; i=$((i + 1)); done
echo done >>"$log"
STANDIN
chmod +x "$standin/quillo"

check_standin() { # name, then how the editor is run
  local name=$1; shift
  local log=$tmp/$name.log
  : >"$log"
  QUILLO_STANDIN_LOG=$log PATH=$standin:$PATH "$@" || fail "$name: the editor failed"
  wait_for 60 grep -q '^done$' "$log" || fail "$name: the stand-in never ended: $(cat "$log")"
  grep -qx "args \[--lookup\] \[$word\]" "$log" || fail "$name: wrong arguments: $(cat "$log")"
  ! grep -q '^signal' "$log" || fail "$name: the stand-in was signalled: $(cat "$log")"
  echo "check-editors: $name: the editor stayed free and left quillo alone"
}
check_standin vim-command run_vim "QuilloLookup $word"
check_standin vim-K run_vim "call setline(1, 'see $word here')" 'normal! 0w' 'normal K'
check_standin emacs run_emacs "$word"
check_standin vscode run_vscode_quietly "$word"
fi

# --- End to end, against the real viewer under Xvfb -------------------------------------------
if [[ "${QUILLO_EDITORS_UNDER_X:-}" != 1 ]]; then
  command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/install-deps.sh installs it)"
  QUILLO_EDITORS_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$build"
fi
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run PATH=$build/src/app:$PATH
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
guide=$build/samples/quillo.ng
[[ -f "$guide" ]] || fail "$guide is missing: build first"
# The library is the folder of the guide opened last.
quillo --wait "$guide" "no such text anywhere" F T || true
socket=$XDG_RUNTIME_DIR/quillo/quillo-$(id -un).socket

viewer_is_up() { [[ -S "$socket" ]] && listener_of "$socket" >/dev/null; }
check_detached() { # name: a Quillo runs, in a session of its own, after the editor has gone
  wait_for 60 viewer_is_up || fail "$1: no Quillo runs after the editor has gone"
  local pid
  pid=$(listener_of "$socket")
  started+=("$pid")
  [[ "$(ps -o sid= -p "$pid" | tr -d ' ')" == "$pid" ]] || fail "$1: Quillo is not detached"
  echo "$pid"
}
stop_viewer() {
  kill "$1"
  wait_for 60 bash -c "! kill -0 $1 2>/dev/null" || fail "Quillo $1 did not end"
}

run_vim "QuilloLookup $word" || fail "vim end to end"
pid=$(check_detached vim)
echo "check-editors: vim: Quillo $pid shows the answer and outlives Vim"
run_emacs "$word" || fail "emacs end to end"
sleep 0.2
kill -0 "$pid" 2>/dev/null || fail "emacs: the running Quillo went away"
echo "check-editors: emacs: handed to the running Quillo, which goes on"
stop_viewer "$pid"
# VS Code's task with no Quillo running: it must end, and leave the Quillo it started.
run_vscode "$word" || fail "vscode: the task ended with $?"
pid=$(check_detached vscode)
echo "check-editors: vscode: the task ended; Quillo $pid shows the answer"
run_vscode "no-such-word-anywhere" && fail "vscode: a word that is nowhere ended with 0"
stop_viewer "$pid"
echo "check-editors: every recipe passed"
