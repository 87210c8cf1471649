// Standard output of the programs: whether what they wrote to it arrived.
#pragma once

#include <string>
#include <string_view>

namespace fileopen {

// Writes text to standard output or standard error through the C streams: the
// programs need no iostreams, whose locale machinery would take its share of
// resident memory in every run.
void writeToStandardOutput(std::string_view text);
void writeToStandardError(std::string_view text);

// Flushes standard output (the C stream, which std::cout writes through); "" when
// everything written to it arrived, else the reason it did not, such as
// "No space left on device".
std::string standardOutputProblem();

// Flushes standard output as standardOutputProblem does. When something written
// did not arrive, says so on standard error as "<program>: cannot write <what> to
// standard output: <reason>" (without "<what> " when `what` is empty) and is true.
bool reportedOutputProblem(std::string_view program, std::string_view what);

// False when file descriptor 1 is closed, so that nothing written there can arrive.
bool standardOutputIsOpen();

}  // namespace fileopen
