# bash completion for quillo, quillo-dump, quillo-grep and quillo-site      -*- shell-script -*-
# Options are read from the program's own --help, so they follow the program; guides are
# *.ng files (any case) and folders.

_quillo_guides()
{
    _filedir '@([nN][gG])'
}

# The values the program's --help gives for OPTION ("--format json|text|html"), else DEFAULT.
_quillo_values()
{
    local program=$1 option=$2 default=$3 values
    values=$(LC_ALL=C "$program" --help 2>/dev/null |
        command grep -o -- "$option[ =][a-z0-9]*|[a-z0-9|]*" | head -n 1)
    values=${values#"$option"?}
    [[ -n $values ]] && printf '%s\n' "${values//|/ }" || printf '%s\n' "$default"
}

_quillo()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --format)
            COMPREPLY=($(compgen -W "$(_quillo_values "$1" --format 'json jsonl text html')" -- "$cur"))
            return
            ;;
        --code-page)
            COMPREPLY=($(compgen -W 'auto 437 850 852 857 860 863 865 866' -- "$cur"))
            return
            ;;
        --color | --colour)
            COMPREPLY=($(compgen -W 'auto always never' -- "$cur"))
            return
            ;;
        --guide)
            _quillo_guides
            return
            ;;
        -o | --output | -f | --file)
            _filedir
            return
            ;;
        -e | --regexp | -m | --max-count | -[ABC] | --after-context | --before-context | \
            --context | --lookup | --bookmark | --label | --title | --include | --exclude)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1") $(_parse_usage "$1" --help)' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    _quillo_guides
} &&
    complete -F _quillo quillo quillo-dump quillo-grep quillo-site

# ex: filetype=sh
