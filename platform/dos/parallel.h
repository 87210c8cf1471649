// Work over a range of independent items, spread over the processor's free cores
// by threads that are started when work needs them and end when none has come
// for a while.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace fileopen {

// The threads to split work over now: the cores the calling thread may run on
// (its affinity) that no other runnable thread of the system holds (the running
// count of /proc/loadavg, which counts the calling thread too), but no fewer than
// half of those cores. A thread on a core that others hold still gets its share
// of it, while every thread more is one more that the end of a range may wait
// for: with twice as many busy processes as cores, half the cores did best
// (ahead of all of them, and far ahead of one).
std::size_t workingThreads();

// The same from the text of /proc/loadavg ("0.50 0.40 0.30 RUNNING/ALL LAST"),
// for a process that may run on `cores` cores; all of them when the text does
// not tell.
std::size_t workingThreadsOf(std::size_t cores, std::string_view loadAverage);

class WorkerPool {
  public:
    // The threads to work on are counted by workingThreads, or by `threadsNow`
    // where given.
    explicit WorkerPool(std::function<std::size_t()> threadsNow = workingThreads)
        : threadsNow_(std::move(threadsNow)) {}
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Calls work(begin, end) on contiguous pieces that together cover [0, count)
    // once, side by side on up to one thread per free core (the calling thread
    // among them), each piece at least minimumPiece items long; a small range is
    // worked in the calling thread alone. There are a few pieces per thread, each
    // taken by the next thread that is free, so that a thread the system runs
    // late holds up little. Each item belongs to exactly one piece, so results
    // stored by item do not depend on the split. Threads are started as ranges
    // need them and wait for the next one for a short while (the steps of one
    // listing follow each other closely), then end, so that an idle program holds
    // no threads; when none can be started the calling thread works every piece
    // itself. An exception that leaves the work (std::bad_alloc where memory runs
    // out) ends its piece; the other pieces are still worked, and once all are
    // done the first exception is thrown to the caller.
    void forEachPiece(std::size_t count, std::size_t minimumPiece,
                      const std::function<void(std::size_t begin, std::size_t end)>& work);

    // The threads a range would be worked on now, the calling one among them.
    std::size_t threadsNow() const { return std::max<std::size_t>(threadsNow_(), 1); }

  private:
    struct Job {
        const std::function<void(std::size_t, std::size_t)>* work = nullptr;
        std::size_t count = 0;
        std::size_t pieces = 0;
        std::size_t nextPiece = 0;
        std::size_t piecesDone = 0;
        std::size_t helpersLeft = 0;  // threads of the pool that may still join in
        std::size_t generation = 0;
        std::exception_ptr failure;  // the first exception a piece threw
    };

    // Starts threads until `wanted` serve (the calling thread works too); called
    // with the lock held.
    void start(std::size_t wanted);
    void serve(std::size_t slot);
    // Works pieces of the job until none is left; called with the lock held.
    void workPieces(std::unique_lock<std::mutex>& lock);

    std::function<std::size_t()> threadsNow_;
    std::vector<std::thread> threads_;
    std::vector<bool> ended_;        // by slot of threads_: its thread has left serve()
    std::size_t serving_ = 0;        // threads in serve(), waiting or working
    bool threadsExhausted_ = false;  // no more threads could be started
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable workWaiting_;
    std::condition_variable jobDone_;
    Job job_;
};

// Sorts [first, last) with `before`, side by side on the workers: the range is
// split at its middle element (nth_element) into halves that are split again, a
// level at a time, until there is a part per worker; then each part is sorted.
template <typename Iterator, typename Before>
void sortInParallel(WorkerPool& workers, Iterator first, Iterator last, Before before) {
    constexpr std::size_t smallestPart = std::size_t{1} << 12;
    const auto count = static_cast<std::size_t>(last - first);
    if (count < 2 * smallestPart) {
        std::sort(first, last, before);
        return;
    }
    const std::size_t cores = workers.threadsNow();
    std::vector<std::size_t> bounds{0, count};
    while (bounds.size() - 1 < cores && count / (bounds.size() - 1) >= 2 * smallestPart) {
        const std::size_t parts = bounds.size() - 1;
        std::vector<std::size_t> split(parts);
        workers.forEachPiece(parts, 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t part = begin; part < end; ++part) {
                split[part] = bounds[part] + (bounds[part + 1] - bounds[part]) / 2;
                std::nth_element(first + static_cast<std::ptrdiff_t>(bounds[part]),
                                 first + static_cast<std::ptrdiff_t>(split[part]),
                                 first + static_cast<std::ptrdiff_t>(bounds[part + 1]), before);
            }
        });
        std::vector<std::size_t> finer;
        for (std::size_t part = 0; part < parts; ++part) {
            finer.push_back(bounds[part]);
            finer.push_back(split[part]);
        }
        finer.push_back(count);
        bounds = std::move(finer);
    }
    workers.forEachPiece(bounds.size() - 1, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t part = begin; part < end; ++part) {
            std::sort(first + static_cast<std::ptrdiff_t>(bounds[part]),
                      first + static_cast<std::ptrdiff_t>(bounds[part + 1]), before);
        }
    });
}

}  // namespace fileopen
