// Work over a range of independent items, spread over the processor's cores by
// threads that are started once and then wait for work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fileopen {

class WorkerPool {
  public:
    WorkerPool() = default;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Calls work(begin, end) on contiguous pieces that together cover [0, count)
    // once, side by side on up to one thread per core (the calling thread among
    // them), each piece at least minimumPiece items long; a small range is worked
    // in the calling thread alone. Each item belongs to exactly one piece, so
    // results stored by item do not depend on the split. The threads are started
    // on the first range that needs them; when none can be started the calling
    // thread works every piece itself. The work must not throw.
    void forEachPiece(std::size_t count, std::size_t minimumPiece,
                      const std::function<void(std::size_t begin, std::size_t end)>& work);

  private:
    struct Job {
        const std::function<void(std::size_t, std::size_t)>* work = nullptr;
        std::size_t count = 0;
        std::size_t pieces = 0;
        std::size_t nextPiece = 0;
        std::size_t piecesDone = 0;
        std::size_t generation = 0;
    };

    void start();
    void serve();
    // Works pieces of the job until none is left; called with the lock held.
    void workPieces(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> threads_;
    bool started_ = false;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable workWaiting_;
    std::condition_variable jobDone_;
    Job job_;
};

}  // namespace fileopen
