// Runs a piece of a test that could hang (a loop the code under test might never
// leave) in a child process that is ended when its time is up, so that the test
// fails instead of hanging the suite.
#pragma once

#include <functional>

namespace fileopen::test {

// What the body returned (0 to 255), or -1 when it was not done within `seconds`,
// threw or ended abnormally. The body's own test failures do not reach the parent; it
// says what went wrong by what it returns.
int resultWithin(unsigned seconds, const std::function<int()>& body);

}  // namespace fileopen::test
