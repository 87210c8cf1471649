/* choose (in C): opens the file-open dialog through the C API and prints the host
   path of the chosen file; nothing when the dialog is cancelled. */
#include <fileopen/fileopen_c.h>
#include <stdio.h>

int main(void) {
    const fileopen_options options = {.mouse = 1}; /* NULL texts: the defaults */
    char* host_path = NULL;
    char* error = NULL;
    const int chosen = fileopen_choose(&options, &host_path, &error);
    if (chosen < 0) {
        fprintf(stderr, "choose: %s\n", error != NULL ? error : "out of memory");
        fileopen_free(error);
        return 1;
    }
    if (chosen == 1) {
        printf("%s\n", host_path);
        fileopen_free(host_path);
    }
    return 0;
}
