#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <random>
#include <thread>
#include <vector>

#include "platform/dos/parallel.h"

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

}  // namespace
}  // namespace fileopen
