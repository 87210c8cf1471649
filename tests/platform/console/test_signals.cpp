// Termination signals: the first is noted for a clean end, a second ends at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "platform/console/signals.h"

namespace fileopen::test {
namespace {

TEST(TerminationSignals, TheFirstIsNotedForACleanEnd) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                catchTerminationSignals();
                raise(signal);
                std::exit(pendingTerminationSignal() == signal ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << signal;
    }
}

TEST(TerminationSignals, ASecondOneEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            catchTerminationSignals();
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace fileopen::test
