# fish completion for doscmd(1): its options, the built-in commands, and the
# switches of DIR. Its arguments are DOS command words, never host files.

# The words before the cursor after "doscmd" (options and their values left out)
# up to the command, which ends the options.
function __doscmd_command
    set -l words (commandline -opc)
    set -e words[1]
    while set -q words[1]
        switch $words[1]
            case --host --host=\*
                echo --host
                return
            case --
                set -e words[1]
                echo $words[1]
                return
            case '-*'
            case '*'
                echo $words[1]
                return
        end
        set -e words[1]
    end
end

function __doscmd_needs_command
    set -l command (__doscmd_command)
    test -z "$command"
end

function __doscmd_runs_dir
    set -l command (__doscmd_command)
    string match -qi -- DIR "$command"
end

complete -c doscmd -f
complete -c doscmd -n __doscmd_needs_command -s h -l help -d 'Show the help and exit'
complete -c doscmd -n __doscmd_needs_command -l version -d 'Show the version and exit'
complete -c doscmd -n __doscmd_needs_command -l host -x -d 'Print the host path that a DOS path stands for'
complete -c doscmd -n __doscmd_needs_command -a DIR -d 'List a directory'
complete -c doscmd -n __doscmd_needs_command -a CD -d 'Change or show the current directory'
complete -c doscmd -n __doscmd_needs_command -a CHDIR -d 'Change or show the current directory'
complete -c doscmd -n __doscmd_runs_dir -a '/A /AD /A-D /AH /A-H /O /ON /O-N /OE /OS /OD /OG /B' -d 'DIR switch'
