# bash completion for fileopen(1): its options, and a host directory or file for DIR.
# Installed as bash-completion/completions/fileopen; it also works sourced on its own.

_fileopen() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev= i
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--mask=VALUE" comes as "--mask" "=" "VALUE", since "=" breaks words.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    case $prev in
        -m | --mask | -t | --title | --cancel-status)
            COMPREPLY=() # a value of the user's own
            return
            ;;
    esac
    local options=yes
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && options=
    done
    if [[ $options && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-m --mask= -t --title= --host-path -0 --print0
            --cancel-status= --no-mouse --terminal-colours --long-names --accessible
            -h --help --version' -- "$cur")
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi
    # DIR: a directory to start in, or a file to start beside.
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -F _fileopen fileopen
