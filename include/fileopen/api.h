/* FILEOPEN_API marks the functions and classes of the public API, the only ones
   the shared library exports (it is built with hidden visibility). C and C++. */
#ifndef FILEOPEN_API_H
#define FILEOPEN_API_H

#if defined(__GNUC__) || defined(__clang__)
#define FILEOPEN_API __attribute__((visibility("default")))
#else
#define FILEOPEN_API
#endif

#endif /* FILEOPEN_API_H */
