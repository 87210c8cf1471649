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

TEST(TerminationSignals, TheHandlersBeforeComeBack) {
    const SignalHandlers before = currentSignalHandlers();
    catchTerminationSignals();
    struct sigaction caught {};
    sigaction(SIGINT, nullptr, &caught);
    EXPECT_NE(caught.sa_handler, before.actions[0].sa_handler);
    restoreSignalHandlers(before);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};  // the first three it keeps
    for (std::size_t i = 0; i < 3; ++i) {
        struct sigaction now {};
        sigaction(signals[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, before.actions[i].sa_handler) << signals[i];
    }
}

TEST(TerminationSignals, ANewCatchForgetsASignalNotedBefore) {
    EXPECT_EXIT(
        {
            catchTerminationSignals();
            raise(SIGINT);
            catchTerminationSignals();
            std::exit(pendingTerminationSignal() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fileopen::test
