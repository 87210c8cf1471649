#!/usr/bin/env python3
"""choose (in Python): opens the file-open dialog through the C API of
libfileopen.so.1, called with ctypes, and prints the host path of the chosen
file; nothing when the dialog is cancelled."""
import ctypes
import sys


class Options(ctypes.Structure):
    """struct fileopen_options of <fileopen/fileopen_c.h>, every field of it:
    the library reads them all (ctypes sets those not given to zero)."""

    _fields_ = [
        ("title", ctypes.c_char_p),
        ("mask", ctypes.c_char_p),
        ("start_directory", ctypes.c_char_p),
        ("mouse", ctypes.c_int),
        ("long_names", ctypes.c_int),
        ("accessible", ctypes.c_int),
    ]


def load():
    library = ctypes.CDLL("libfileopen.so.1")
    # The texts come back as pointers, to be freed by the library.
    text = ctypes.POINTER(ctypes.c_void_p)
    library.fileopen_choose.argtypes = [ctypes.POINTER(Options), text, text]
    library.fileopen_choose.restype = ctypes.c_int
    library.fileopen_free.argtypes = [ctypes.c_void_p]
    library.fileopen_free.restype = None
    return library


def taken(library, pointer):
    """The bytes of a text the library gave, which it then frees."""
    if not pointer.value:
        return None
    value = ctypes.string_at(pointer.value)
    library.fileopen_free(pointer.value)
    return value


def main():
    library = load()
    # None for the default title, mask and start directory (text is UTF-8 bytes).
    options = Options(title=None, mask=None, start_directory=None, mouse=1)
    host_path = ctypes.c_void_p()
    error = ctypes.c_void_p()
    chosen = library.fileopen_choose(
        ctypes.byref(options), ctypes.byref(host_path), ctypes.byref(error)
    )
    if chosen < 0:
        message = taken(library, error) or b"out of memory"
        sys.stderr.write("choose: " + message.decode("utf-8", "replace") + "\n")
        return 1
    if chosen == 1:
        # A host path is bytes, whatever the locale: passed on unchanged.
        sys.stdout.buffer.write(taken(library, host_path) + b"\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
