#include "dialog/dialogclaim.h"

#include <atomic>
#include <thread>

#include "fileopen/errors.h"

namespace fileopen {

namespace {

// The thread whose dialog runs; no thread while none does. Process-wide, as what
// it guards is.
std::atomic<std::thread::id> dialogThread;

}  // namespace

DialogClaim::DialogClaim() {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id holder;
    if (dialogThread.compare_exchange_strong(holder, self)) {
        taken_ = true;
        return;
    }
    if (holder != self) {
        throw Error(
            "a file-open dialog is already open in this process; only one can be open "
            "at a time");
    }
}

DialogClaim::~DialogClaim() {
    if (taken_) {
        dialogThread.store(std::thread::id());
    }
}

}  // namespace fileopen
