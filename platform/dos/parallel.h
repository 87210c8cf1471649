// Work over a range of independent items, spread over the processor's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace fileopen {

// Calls work(begin, end) on contiguous pieces that together cover [0, count) once,
// side by side on up to one thread per core, each piece at least minimumPiece items
// long (a small range is worked in the calling thread alone). Each item belongs to
// exactly one piece, so results stored by item do not depend on the split. When no
// thread can be started the calling thread works the pieces itself.
void forEachPiece(std::size_t count, std::size_t minimumPiece,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace fileopen
