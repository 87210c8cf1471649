/*
 * Blocks until the terminal has input, a byte arrives in the wake pipe or the time limit passes.
 * The limit is the shorter of those that apply, or none. A wake alone gives a result with both
 * flags false, just as a timeout does.
 */
#include "platform/console/inputwait.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace fileopen {

namespace {

// Where no signal tells of resizes, how often the size is measured again.
constexpr std::chrono::seconds resizePoll(1);

// Ends when read finds the pipe empty, which needs a non-blocking descriptor; a blocking one would
// hang here.
void drain(int descriptor) {
    std::array<char, 64> bytes{};
    while (read(descriptor, bytes.data(), bytes.size()) > 0) {
    }
}

}  // namespace

WakePipe::WakePipe() {
    if (pipe2(ends_.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        ends_ = {-1, -1};
    }
}

WakePipe::~WakePipe() {
    for (const int end : ends_) {
        if (end >= 0) {
            close(end);
        }
    }
}

std::optional<std::chrono::nanoseconds> inputWaitTimeout(
    std::optional<std::chrono::nanoseconds> untilSettled, bool resizesWake) {
    std::optional<std::chrono::nanoseconds> timeout;
    if (!resizesWake) {
        timeout = resizePoll;
    }
    if (untilSettled) {
        // A deadline already past would be negative, which ppoll refuses as invalid; zero makes it
        // return at once.
        const std::chrono::nanoseconds left =
            std::max(*untilSettled, std::chrono::nanoseconds::zero());
        timeout = timeout ? std::min(*timeout, left) : left;
    }
    return timeout;
}

InputWaitResult waitForInput(int terminal, int wake,
                             std::optional<std::chrono::nanoseconds> timeout, PollCall poll) {
    // A negative descriptor is not polled.
    std::array<pollfd, 2> requests{pollfd{terminal, POLLIN, 0}, pollfd{wake, POLLIN, 0}};
    timespec limit{};
    if (timeout) {
        // 1.5 s becomes 1 s and 500000000 ns, as the nanosecond field must stay below a full
        // second.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*timeout);
        limit = {static_cast<std::time_t>(seconds.count()),
                 static_cast<long>((*timeout - seconds).count())};
    }
    if (poll(requests.data(), requests.size(), timeout ? &limit : nullptr, nullptr) <= 0) {
        return {};  // the time is up, or a signal came
    }
    if ((requests[1].revents & POLLIN) != 0) {
        drain(wake);
    }
    const short events = requests[0].revents;
    // Input still waiting at a hang-up counts as readable, so hungUp is reported only once none is
    // left.
    return {(events & POLLIN) != 0,
            (events & POLLIN) == 0 && (events & (POLLHUP | POLLERR | POLLNVAL)) != 0};
}

}  // namespace fileopen
