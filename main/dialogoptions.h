// What a caller asks the dialog to open with, checked and in the dialog's form.
// Each check throws OptionError with a one-line message.
#pragma once

#include <string>
#include <string_view>

#include "fileopen/dosmachine.h"

namespace fileopen {

constexpr std::size_t longestTitle = 40;  // the width of the title bar

// A UTF-8 title in code page 437: at most 40 characters, every one of them in the
// code page and none a control character.
std::string dialogTitle(std::string_view utf8);

// A mask as the name field takes it: at most 12 letters, digits and ". - * ?",
// upper-cased; not empty.
std::string dialogMask(std::string_view text);

// Where the dialog starts: a DOS directory, and the DOS name of a file in it for
// the name field ("" for none: the field holds the mask).
struct StartPlace {
    std::string directory;
    std::string name;
};
// The start place of a host path (relative to the working directory, or
// absolute): a directory that exists, can be listed and lies on one of the
// machine's drives, the drive that holds it most closely; or a regular file (a
// link to one too), which starts in the directory it lies in with its DOS name,
// as that directory lists it, in the name field. An OptionError names the path,
// what is wrong and what to give instead; a path on none of the drives names the
// drives by `driveTable`, "DOSDRIVES" or "drive table" (one given in code).
StartPlace startPlaceOf(const DosMachine& dos, const std::string& hostPath,
                        const std::string& driveTable);

}  // namespace fileopen
