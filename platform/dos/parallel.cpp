#include "platform/dos/parallel.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

namespace fileopen {

namespace {

// How long a thread waits for the next range before it ends.
constexpr std::chrono::milliseconds idleLife(100);

// Pieces per thread: a range goes in pieces that threads take as they come, so
// that one the system runs late holds up only a small part of it.
constexpr std::size_t piecesPerThread = 4;

std::size_t coresOfAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&set));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

std::string loadAverageText() {
    const int fd = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::array<char, 128> text{};
    const ssize_t count = read(fd, text.data(), text.size());
    close(fd);
    return count > 0 ? std::string(text.data(), static_cast<std::size_t>(count)) : std::string();
}

std::size_t pieceBegin(std::size_t count, std::size_t pieces, std::size_t piece) {
    return count * piece / pieces;
}

}  // namespace

std::size_t workingThreadsOf(std::size_t cores, std::string_view loadAverage) {
    cores = std::max<std::size_t>(cores, 1);
    const std::size_t fewest = (cores + 1) / 2;
    // The fourth field: runnable threads now, a slash, all threads.
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = loadAverage.find(' ', at);
        if (at == std::string_view::npos) {
            return cores;
        }
        ++at;
    }
    const std::string_view rest = loadAverage.substr(at);
    std::size_t running = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), running);
    if (error != std::errc() || end == rest.data() + rest.size() || *end != '/' || running == 0) {
        return cores;
    }
    const std::size_t others = running - 1;  // all but the thread that asks
    return others >= cores ? fewest : std::max(fewest, cores - others);
}

std::size_t workingThreads() {
    return workingThreadsOf(coresOfAffinity(), loadAverageText());
}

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
        if (job_.helpersLeft > 0) {
            --job_.helpersLeft;
            workPieces(lock);
        }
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
    // As many threads as the range has pieces for, up to one per free core: a
    // small range starts few, and a program that ends soon after has few to end.
    const std::size_t threads = std::min(count / minimumPiece, threadsNow());
    if (threads <= 1) {
        work(0, count);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    start(threads - 1);
    const std::size_t helpers = std::min(serving_, threads - 1);
    job_.work = &work;
    job_.count = count;
    job_.pieces = std::clamp<std::size_t>(count / minimumPiece, 1, (helpers + 1) * piecesPerThread);
    job_.nextPiece = 0;
    job_.piecesDone = 0;
    job_.failure = nullptr;
    job_.helpersLeft = helpers;
    ++job_.generation;
    for (std::size_t helper = 0; helper < helpers; ++helper) {
        workWaiting_.notify_one();
    }
    workPieces(lock);
    jobDone_.wait(lock, [this] { return job_.piecesDone == job_.pieces; });
    if (job_.failure) {
        std::rethrow_exception(std::exchange(job_.failure, nullptr));
    }
}

}  // namespace fileopen
