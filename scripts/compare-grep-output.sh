#!/bin/sh
# Runs two quillo-grep binaries over the same guides in every output mode and reports each
# command whose standard output or exit status differs. Used before merging changes to the
# search: a faster search must print exactly what the one before it printed.
#
#   scripts/compare-grep-output.sh REFERENCE CANDIDATE GUIDE...
#
# Each guide is searched alone and all of them together. Exits 1 when anything differed.
set -u
if [ $# -lt 3 ]; then
    echo "usage: $0 REFERENCE CANDIDATE GUIDE..." >&2
    exit 2
fi
reference=$1
candidate=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
runs=0

# compare ARGS...: runs both binaries with ARGS and compares output and status.
compare() {
    "$reference" "$@" >"$work/a" 2>"$work/ae"
    a=$?
    "$candidate" "$@" >"$work/b" 2>"$work/be"
    b=$?
    runs=$((runs + 1))
    if [ "$a" != "$b" ] || ! cmp -s "$work/a" "$work/b" || ! cmp -s "$work/ae" "$work/be"; then
        failures=$((failures + 1))
        echo "DIFFERS (status $a / $b): $*"
    fi
}

modes() {
    # -- ends the options, so that a pattern may start with a dash.
    for pattern in e the set memory 'quillo-absent-text'; do
        for mode in '' -i -w -x -v -o -c -l -L -n -iw -in -io -ic -iv -vc '-A 2' '-B 1' '-C 3' \
            '-n -C 1' --json '--json -i' '--color=always' '--color=always -i' '-o --color=always' \
            '-F' '-m 3' '-h' '-H' '-l -v' '-c -v' '--lists-only'; do
            # shellcheck disable=SC2086
            compare $mode -e "$pattern" "$@"
        done
    done
    for mode in -E '-E -i' '-E -o' '-E -c' '-E -w' '-E --json' '-E --color=always' '-E -v -c'; do
        for pattern in '[0-9]+h' 'a.*b' '^ *$' '(st|nd)[a-z]' 'x?'; do
            # shellcheck disable=SC2086
            compare $mode -e "$pattern" "$@"
        done
    done
    for mode in '' -i -o -c '--color=always' -w '--json'; do
        # shellcheck disable=SC2086
        compare $mode -e the -e set -e '0x' "$@"
        # shellcheck disable=SC2086
        compare -E $mode -e 'th[ae]' -e '[0-9]{3}' "$@"
    done
}

for guide in "$@"; do
    modes "$guide"
done
[ $# -gt 1 ] && modes "$@"
echo "$runs commands compared, $failures differed"
[ "$failures" -eq 0 ]
