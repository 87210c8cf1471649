#include "platform/dos/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace fileopen {

void forEachPiece(std::size_t count, std::size_t minimumPiece,
                  const std::function<void(std::size_t, std::size_t)>& work) {
    if (count < 2 * std::max<std::size_t>(minimumPiece, 1)) {
        work(0, count);
        return;
    }
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t pieces =
        std::clamp<std::size_t>(count / std::max<std::size_t>(minimumPiece, 1), 1, cores);
    const auto pieceBegin = [&](std::size_t piece) { return count * piece / pieces; };
    std::vector<std::thread> threads;
    threads.reserve(pieces - 1);
    std::size_t piece = 1;
    try {
        for (; piece < pieces; ++piece) {
            threads.emplace_back(work, pieceBegin(piece), pieceBegin(piece + 1));
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the pieces not started are worked below.
    }
    work(pieceBegin(0), pieceBegin(1));
    for (std::size_t rest = piece; rest < pieces; ++rest) {
        work(pieceBegin(rest), pieceBegin(rest + 1));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace fileopen
