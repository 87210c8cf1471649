#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/parallel.h"
#include "support/timelimit.h"

namespace fileopen {
namespace {

// Ranges worked one after another on one pool, some after a pause long enough
// for its threads to have ended: each must still cover every item exactly once.
TEST(WorkerPool, WorksEveryItemOnceAlsoAfterItsThreadsHaveEnded) {
    struct Range {
        std::size_t count;
        std::size_t minimumPiece;
        std::chrono::milliseconds pauseBefore;
    };
    const std::vector<Range> ranges = {
        {1, 1, std::chrono::milliseconds(0)},          // worked in the calling thread
        {100000, 1000, std::chrono::milliseconds(0)},  // every core
        {9000, 4000, std::chrono::milliseconds(0)},    // two pieces
        {100000, 1000, std::chrono::milliseconds(300)},
        {50000, 10000, std::chrono::milliseconds(0)},
        {100000, 500, std::chrono::milliseconds(300)},
    };
    WorkerPool workers;
    for (const Range& range : ranges) {
        std::this_thread::sleep_for(range.pauseBefore);
        std::vector<std::atomic<int>> worked(range.count);
        workers.forEachPiece(range.count, range.minimumPiece,
                             [&](std::size_t begin, std::size_t end) {
                                 for (std::size_t i = begin; i < end; ++i) {
                                     worked[i].fetch_add(1);
                                 }
                             });
        EXPECT_TRUE(std::all_of(worked.begin(), worked.end(),
                                [](const std::atomic<int>& times) { return times == 1; }))
            << range.count << " items in pieces of at least " << range.minimumPiece;
    }
}

// The threads the process has, as the system lists them.
std::size_t threadsInProcess() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// The process's memory mappings: a thread's stack is one until the thread is
// joined.
std::size_t mappingsInProcess() {
    std::ifstream maps("/proc/self/maps");
    std::size_t count = 0;
    for (std::string line; std::getline(maps, line);) {
        ++count;
    }
    return count;
}

// Waits, a generous while at most, until the process has that many threads.
bool threadsComeDownTo(std::size_t count) {
    for (int i = 0; i < 500 && threadsInProcess() != count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return threadsInProcess() == count;
}

// The threads that worked a range of one piece per core: each piece waits until
// as many threads have come as there are pieces (or, for the whole range, a
// generous while has passed), so that no thread can work two of them.
std::set<std::thread::id> threadsWorking(WorkerPool& workers, std::size_t cores) {
    constexpr std::size_t minimumPiece = 1000;
    std::mutex mutex;
    std::condition_variable arrived;
    std::set<std::thread::id> threads;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    workers.forEachPiece(cores * minimumPiece, minimumPiece, [&](std::size_t, std::size_t) {
        std::unique_lock<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
        arrived.notify_all();
        arrived.wait_until(lock, deadline, [&] { return threads.size() >= cores; });
    });
    return threads;
}

// After an idle pause, long enough for its threads to have ended, the pool
// serves again with a thread per core it is given, and no more: the process has the threads
// it had and, while the pool is busy or has just been, at most one per core but
// the calling one; once the pool is idle, none of its own, and nothing kept of
// those that ended.
TEST(WorkerPool, ServesWithAThreadPerCoreAfterEveryIdlePause) {
    // As many as the machine has, however busy it is now.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t before = threadsInProcess();
    constexpr std::size_t pauses = 6;
    std::vector<std::size_t> mappings;
    WorkerPool workers([cores] { return cores; });
    for (std::size_t round = 0; round <= pauses; ++round) {
        SCOPED_TRACE("after " + std::to_string(round) + " idle pauses");
        for (int busy = 0; busy < 3; ++busy) {
            ASSERT_EQ(threadsWorking(workers, cores).size(), cores);
            ASSERT_LE(threadsInProcess(), before + cores - 1);
        }
        ASSERT_TRUE(threadsComeDownTo(before)) << "an idle pool holds no threads";
        mappings.push_back(mappingsInProcess());
    }
    // The stack of each thread that ended and was not let go of would add two
    // mappings (with its guard page) for every core but one at every pause. After
    // the second pause on (the allocator may map some more until then), fewer
    // than one a pause.
    const auto grown = static_cast<long>(mappings.back()) - static_cast<long>(mappings[1]);
    EXPECT_LT(grown, static_cast<long>(pauses) - 1) << "stacks of ended threads are kept";
}

// The threads a range is worked on: the cores no other runnable thread holds (the
// running count counts the one that asks), no fewer than half of them; all of
// them where the system does not tell.
TEST(WorkerPool, WorksOnTheFreeCoresButNoFewerThanHalf) {
    struct Case {
        std::size_t cores;
        const char* loadAverage;
        std::size_t threads;
    };
    const std::vector<Case> cases = {
        {15, "0.52 0.40 0.31 1/300 4242\n", 15},  // only the caller runs
        {15, "3.10 2.40 2.00 4/300 4242\n", 12},  // three others
        {15, "7.00 6.00 5.00 8/300 4242\n", 8},   // seven others: 8 free
        {15, "8.00 7.00 6.00 10/300 4242\n", 8},  // nine others: 6 free, half is 8
        {15, "29.9 25.0 20.0 31/512 4242\n", 8},  // twice as many as cores
        {16, "29.9 25.0 20.0 40/512 4242\n", 8},
        {2, "1.00 1.00 1.00 3/100 4242\n", 1},
        {1, "0.00 0.00 0.00 1/100 4242\n", 1},
        {15, "", 15},
        {15, "0.52 0.40 0.31", 15},
        {15, "0.52 0.40 0.31 x/300 4242\n", 15},
        {15, "0.52 0.40 0.31 0/300 4242\n", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(workingThreadsOf(c.cores, c.loadAverage), c.threads)
            << c.cores << " cores, " << c.loadAverage;
    }
}

// A range is worked on no more threads than the pool is given, in pieces that
// the threads take as they come: a thread held up in one piece holds up only
// that piece, while the others work the rest of the range.
TEST(WorkerPool, AThreadHeldUpHoldsUpOnlyItsPiece) {
    constexpr std::size_t threads = 3;
    constexpr std::size_t minimumPiece = 100;
    constexpr std::size_t count = 60 * minimumPiece;
    WorkerPool workers([] { return threads; });
    for (int round = 0; round < 3; ++round) {
        std::mutex mutex;
        std::condition_variable progress;
        std::size_t worked = 0;
        std::size_t heldUpPiece = 0;
        std::set<std::thread::id> seen;
        std::thread::id heldUp;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        workers.forEachPiece(count, minimumPiece, [&](std::size_t begin, std::size_t end) {
            std::unique_lock<std::mutex> lock(mutex);
            seen.insert(std::this_thread::get_id());
            if (begin == 0) {
                // The first piece waits until every other has been worked.
                heldUp = std::this_thread::get_id();
                heldUpPiece = end;
                progress.wait_until(lock, deadline, [&] { return worked == count - end; });
            } else {
                EXPECT_NE(std::this_thread::get_id(), heldUp) << "took a piece while held up";
                worked += end - begin;
                progress.notify_all();
            }
        });
        EXPECT_EQ(worked, count - heldUpPiece) << "the others worked the rest";
        EXPECT_LE(heldUpPiece, count / 4) << "a held-up thread holds up a small piece";
        EXPECT_LE(seen.size(), threads);
    }
}

TEST(WorkerPool, SortsInParallelAsASerialSortDoes) {
    std::vector<unsigned> values(200000);
    std::mt19937 random(7);
    std::generate(values.begin(), values.end(), [&] { return random() % 5000; });
    std::vector<unsigned> expected = values;
    std::sort(expected.begin(), expected.end());
    WorkerPool workers;
    for (int round = 0; round < 2; ++round) {
        std::vector<unsigned> sorted = values;
        sortInParallel(workers, sorted.begin(), sorted.end(), std::less<>());
        EXPECT_EQ(sorted, expected);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

// Memory may run out in any piece, on whichever thread works it (the names of a
// listing, the links among its entries): the caller gets the std::bad_alloc, to
// report it as the DOS machine's error 7, instead of the process ending in
// std::terminate; and the pool goes on serving.
TEST(WorkerPool, MemoryThatRunsOutInAPieceReachesTheCaller) {
    const int result = test::resultWithin(10, [] {
        WorkerPool workers;
        const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
        try {
            workers.forEachPiece(cores * 4, 1, [](std::size_t, std::size_t) {
                // Long enough for every thread to take a piece.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                throw std::bad_alloc();
            });
            return 1;
        } catch (const std::bad_alloc&) {
        }
        std::vector<std::atomic<int>> worked(100000);
        workers.forEachPiece(worked.size(), 1000, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                worked[i].fetch_add(1);
            }
        });
        const bool once = std::all_of(worked.begin(), worked.end(),
                                      [](const std::atomic<int>& times) { return times == 1; });
        return once ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "-1: ended abnormally (std::terminate) or hung; 1: nothing thrown; "
                            "2: the pool works items twice or not at all after it";
}

}  // namespace
}  // namespace fileopen
