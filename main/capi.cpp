// The C API: fileopen_choose over chooseFile, every failure (a C++ exception of
// any kind among them) turned into -1 and a message, since none may reach a C
// caller.
#include "main/capi.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "fileopen/choosefile.h"
#include "fileopen/errors.h"
#include "fileopen/fileopen_c.h"

namespace fileopen {

namespace {

// A copy the caller frees with fileopen_free; NULL when there is no memory for it.
// Allocates nothing that could throw, so that it can run in a handler.
char* copied(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));  // NOLINT(*-no-malloc): freed by free()
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

int failed(char** error, const char* message) {
    if (error != nullptr) {
        *error = copied(message);
    }
    return -1;
}

}  // namespace

ChooseOptions chooseOptionsOf(const fileopen_options* options) {
    ChooseOptions chosen;
    if (options == nullptr) {
        return chosen;  // the C++ defaults, the mouse on
    }
    if (options->title != nullptr) {
        chosen.title = options->title;
    }
    if (options->mask != nullptr) {
        chosen.mask = options->mask;
    }
    if (options->start_directory != nullptr) {
        chosen.startDirectory = options->start_directory;
    }
    chosen.mouse = options->mouse != 0;
    chosen.longNames = options->long_names != 0;
    chosen.accessible = options->accessible != 0;
    return chosen;
}

namespace {

int choose(const fileopen_options* options, char** hostPath) {
    const std::optional<Choice> choice = chooseFile(chooseOptionsOf(options));
    if (!choice) {
        return 0;
    }
    if (choice->hostPath.empty()) {
        throw Error(choice->dosPathUtf8 +
                    " names no host file (a mask, a device, a link out of its drive, or not a "
                    "valid DOS name)");
    }
    *hostPath = copied(choice->hostPath.c_str());
    if (*hostPath == nullptr) {
        throw std::bad_alloc();
    }
    return 1;
}

}  // namespace

}  // namespace fileopen

extern "C" int fileopen_choose(const fileopen_options* options, char** host_path, char** error) {
    using namespace fileopen;
    if (error != nullptr) {
        *error = nullptr;
    }
    if (host_path == nullptr) {
        return failed(error, "fileopen_choose: host_path is NULL");
    }
    *host_path = nullptr;
    try {
        return choose(options, host_path);
    } catch (const Error& failure) {
        return failed(error, failure.what());
    } catch (const std::bad_alloc&) {
        // The report's text for error 7, which there may be no memory to make.
        return failed(error, "Out of memory (error 7)");
    } catch (...) {
        // The one place that takes every exception: it must not unwind into C.
        return failed(error, "unexpected failure inside the fileopen library");
    }
}

extern "C" void fileopen_free(char* text) {
    std::free(text);  // NOLINT(*-no-malloc): made by malloc()
}
