/* The C API of fileopen: the file-open dialog in the user's terminal in one call,
   for C (C99 and later) and for any language that calls C functions (Python's
   ctypes, for instance). It is fileopen::chooseFile: the terminal is given back
   as it was found, and no C++ exception leaves these functions. */
#ifndef FILEOPEN_FILEOPEN_C_H
#define FILEOPEN_FILEOPEN_C_H

#include "fileopen/api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* NOLINTBEGIN(readability-identifier-naming): the names of a C API */

/* What the dialog opens with. All text is UTF-8; NULL means the default. A
   zeroed struct has every default but the mouse, which it leaves to the
   terminal; a NULL options pointer is the defaults with the mouse on, as in C++.
   Zero the whole struct (`fileopen_options options = {0};`, or name the fields
   you set in a designated initialiser), so that a field you do not set keeps its
   default. The library reads the struct as this header gives it: a version
   that adds a field has a new soname (libfileopen.so.2), so a program built
   against this header keeps working with every libfileopen.so.1. */
typedef struct fileopen_options {
    /* The title bar: at most 40 characters, all in code page 437. NULL: "Datei öffnen". */
    const char* title;
    /* The files listed: at most 12 letters, digits and ". - * ?". NULL: "*.*". */
    const char* mask;
    /* A host directory to start in (relative to the working directory, or
       absolute). NULL: the root of the current drive. */
    const char* start_directory;
    /* Non-zero: report the mouse (a click moves the focus, a double click acts as
       Enter, the wheel scrolls). 0: the mouse stays with the terminal for its own
       text selection. */
    int mouse;
    /* Non-zero: while a list has the focus, show the host name of its highlighted
       entry (the long name behind an 8.3 name such as FILENU~1.TXT) under the
       directory line. */
    int long_names;
    /* Non-zero: keep the terminal's cursor visible on what has the focus, for
       screen readers and braille displays that follow the cursor. */
    int accessible;
} fileopen_options;

/* Opens the dialog in the terminal (standard input and output, or the controlling
   terminal) and waits for the user. The drives are those of DOSDRIVES, or C=/ and
   D=$HOME.
   Returns 1 when a file was chosen: *host_path is its host path (for a name that
     names no file yet, the file the dialog's DOS machine would create).
   Returns 0 when the user cancelled.
   Returns -1 when it failed: *error, where error is not NULL, is a message a user
     can read (a bad option, no terminal, no scratch directory in TEMP, a choice
     that names no host file, such as a mask or a device; "ended by signal N"
     when a termination signal came while it waited, after which the program
     should end). One dialog is open at a time in a process: a call while another
     thread's dialog is open fails at once.
   host_path must not be NULL. Both are set to NULL first; what they are set to
   is the caller's, to be freed with fileopen_free. */
FILEOPEN_API int fileopen_choose(const fileopen_options* options, char** host_path, char** error);

/* Frees a text that fileopen_choose gave; NULL does nothing. */
FILEOPEN_API void fileopen_free(char* text);

/* NOLINTEND(readability-identifier-naming) */

#ifdef __cplusplus
}
#endif

#endif /* FILEOPEN_FILEOPEN_C_H */
