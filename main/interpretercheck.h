// COMSPEC checked at a program's start, as the DOS machine reads it when a command
// line is run, so that an interpreter that cannot be started is named before the
// first command fails with error 5.
#pragma once

#include <optional>
#include <string>

#include "fileopen/dosmachine.h"

namespace fileopen {

// Nothing when COMSPEC is unset or names the built-in COMMAND.COM; otherwise one
// line naming COMSPEC, its value as set (control characters shown as '?') and the
// fix.
std::optional<std::string> interpreterProblem(const DosMachine& dos);

}  // namespace fileopen
