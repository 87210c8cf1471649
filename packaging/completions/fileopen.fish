# fish completion for fileopen(1): its options; DIR, a directory to start in or a
# file to start beside, is completed as a file.

complete -c fileopen -s m -l mask -x -d 'List the files that match MASK'
complete -c fileopen -s t -l title -x -d 'Show TITLE in the title bar'
complete -c fileopen -l host-path -d 'Print the host path of the chosen file instead'
complete -c fileopen -s 0 -l print0 -d 'End the output with a NUL instead of a newline'
complete -c fileopen -l cancel-status -x -d 'Exit with status N (0-255) on a cancel'
complete -c fileopen -l no-mouse -d 'Leave the mouse to the terminal'
complete -c fileopen -l terminal-colours -d "Keep the terminal's own colours"
complete -c fileopen -l long-names -d 'Show the host name of the highlighted entry'
complete -c fileopen -l accessible -d 'Keep the cursor on what has the focus'
complete -c fileopen -s h -l help -d 'Show the help and exit'
complete -c fileopen -l version -d 'Show the version and exit'
