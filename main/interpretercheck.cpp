/*
 * Asks the DOS services for COMSPEC twice: the source tells whether it is set and gives the text
 * to show, the value whether it names the built-in interpreter.
 */
#include "main/interpretercheck.h"

#include "platform/dos/dosservices.h"
#include "platform/dos/interpreter.h"
#include "platform/utf8.h"

namespace fileopen {

std::optional<std::string> interpreterProblem(const DosMachine& dos) {
    const DosServices& services = dosServices(dos);
    const std::optional<DosServices::VariableSource> comspec =
        services.environmentSource("COMSPEC");
    // Unset is tested first, so comspec holds a source wherever it is dereferenced below.
    if (!comspec || isBuiltInInterpreter(services.environmentValue("COMSPEC"))) {
        return std::nullopt;
    }
    return "COMSPEC=" + shownOnTerminal(comspec->value) +
           " names a command interpreter other than the built-in COMMAND.COM, the only one "
           "that can be started (unset COMSPEC, or set it to C:\\COMMAND.COM)";
}

}  // namespace fileopen
