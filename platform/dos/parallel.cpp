#include "platform/dos/parallel.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

namespace fileopen {

namespace {

// How long a thread waits for the next range before it ends.
constexpr std::chrono::milliseconds idleLife(100);

std::size_t pieceBegin(std::size_t count, std::size_t pieces, std::size_t piece) {
    return count * piece / pieces;
}

}  // namespace

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    workWaiting_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkerPool::start(std::size_t wanted) {
    if (threadsExhausted_) {
        return;
    }
    try {
        // A slot whose thread has ended is used again: that thread has let go of
        // the lock, so joining it here is immediate.
        for (std::size_t slot = 0; slot < threads_.size() && serving_ < wanted; ++slot) {
            if (ended_[slot]) {
                if (threads_[slot].joinable()) {
                    threads_[slot].join();
                }
                threads_[slot] = std::thread([this, slot] { serve(slot); });
                ended_[slot] = false;
                ++serving_;
            }
        }
        while (serving_ < wanted) {
            ended_.push_back(false);
            threads_.emplace_back([this, slot = threads_.size()] { serve(slot); });
            ++serving_;
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those started share the work.
        threadsExhausted_ = true;
        if (ended_.size() > threads_.size()) {
            ended_.pop_back();
        }
    }
}

void WorkerPool::serve(std::size_t slot) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t seen = 0;  // so that a job posted since the start is worked too
    for (;;) {
        const bool called = workWaiting_.wait_for(
            lock, idleLife, [&] { return stopping_ || job_.generation != seen; });
        if (stopping_ || !called) {
            ended_[slot] = true;
            --serving_;
            return;
        }
        seen = job_.generation;
        workPieces(lock);
    }
}

void WorkerPool::workPieces(std::unique_lock<std::mutex>& lock) {
    while (job_.nextPiece < job_.pieces) {
        const std::size_t piece = job_.nextPiece++;
        const std::function<void(std::size_t, std::size_t)>& work = *job_.work;
        const std::size_t count = job_.count;
        const std::size_t pieces = job_.pieces;
        lock.unlock();
        std::exception_ptr failure;
        try {
            work(pieceBegin(count, pieces, piece), pieceBegin(count, pieces, piece + 1));
        } catch (...) {
            // Kept for the caller, which rethrows it once every piece is done.
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !job_.failure) {
            job_.failure = std::move(failure);
        }
        if (++job_.piecesDone == job_.pieces) {
            jobDone_.notify_all();
        }
    }
}

void WorkerPool::forEachPiece(std::size_t count, std::size_t minimumPiece,
                              const std::function<void(std::size_t, std::size_t)>& work) {
    minimumPiece = std::max<std::size_t>(minimumPiece, 1);
    if (count < 2 * minimumPiece) {
        work(0, count);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // As many threads as the range has pieces for, up to one per core: a small
    // range starts few, and a program that ends soon after has few to end.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    start(std::min(count / minimumPiece, cores) - 1);
    const std::size_t pieces = std::clamp<std::size_t>(count / minimumPiece, 1, serving_ + 1);
    job_.work = &work;
    job_.count = count;
    job_.pieces = pieces;
    job_.nextPiece = 0;
    job_.piecesDone = 0;
    job_.failure = nullptr;
    ++job_.generation;
    workWaiting_.notify_all();
    workPieces(lock);
    jobDone_.wait(lock, [this] { return job_.piecesDone == job_.pieces; });
    if (job_.failure) {
        std::rethrow_exception(std::exchange(job_.failure, nullptr));
    }
}

}  // namespace fileopen
