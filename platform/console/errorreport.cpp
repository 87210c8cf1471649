#include "platform/console/errorreport.h"

#include "platform/errortrap.h"

namespace fileopen {

void writeErrorReport(Console& console, int code) {
    // In the program's own colours: the failing step may have left text and
    // background equal, which would hide the report.
    console.setColour(7, 0);
    console.printLine("");
    console.printLine(errorReportText(code));
}

}  // namespace fileopen
