// Standard output of the programs: whether what they wrote to it arrived.
#pragma once

#include <string>

namespace fileopen {

// Flushes standard output (the C stream, which std::cout writes through); "" when
// everything written to it arrived, else the reason it did not, such as
// "No space left on device".
std::string standardOutputProblem();

// False when file descriptor 1 is closed, so that nothing written there can arrive.
bool standardOutputIsOpen();

}  // namespace fileopen
