# bash completion for doscmd(1): its options, the built-in commands, and the
# switches of DIR. Installed as bash-completion/completions/doscmd; it also works
# sourced on its own.

_doscmd() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev= i word command= ended= host=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--host=VALUE" comes as "--host" "=" "VALUE", since "=" breaks words.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    [[ $prev == --host ]] && { COMPREPLY=(); return; } # a DOS path
    # Options end at the first word that is not one, the command, or at "--".
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $ended ]]; then
            command=$word
            break
        fi
        case $word in
            =) ((i++)) ;; # the value of the option before it
            --) ended=yes ;;
            --host=*) host=yes ;;
            --host)
                host=yes
                [[ ${COMP_WORDS[i + 1]} == = ]] || ((i++))
                ;;
            -*) ;;
            *)
                command=$word
                break
                ;;
        esac
    done
    COMPREPLY=()
    [[ $host ]] && return # --host runs no command
    if [[ -z $command ]]; then
        if [[ -z $ended && $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W '--host= -h --help --version' -- "$cur")
            [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        else
            mapfile -t COMPREPLY < <(compgen -W 'DIR CD CHDIR' -- "${cur^^}")
        fi
    elif [[ ${command^^} == DIR && $cur == /* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '/A /AD /A-D /AH /A-H /O /ON /O-N /OE /OS /OD /OG
            /B' -- "${cur^^}")
    fi
}
complete -F _doscmd doscmd
