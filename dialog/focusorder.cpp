// The focus order: the five stops Tab and Shift+Tab cycle through, and which of
// them can take the focus. The handlers' keys, the dispatcher and the mouse all
// read it here.
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "dialog/dialog.h"
#include "platform/console/keys.h"

namespace fileopen {

namespace {

struct FocusStop {
    DialogState stop;
    DialogState onTab;
    DialogState onShiftTab;
};

// Tab runs down the table and from its last row back to its first; Shift+Tab
// runs the other way.
constexpr std::array<FocusStop, 5> focusOrder = {{
    {DialogState::NameField, DialogState::FileList, DialogState::CancelButton},
    {DialogState::FileList, DialogState::DirList, DialogState::NameField},
    {DialogState::DirList, DialogState::OkButton, DialogState::FileList},
    {DialogState::OkButton, DialogState::CancelButton, DialogState::DirList},
    {DialogState::CancelButton, DialogState::NameField, DialogState::OkButton},
}};

const FocusStop& focusStop(DialogState stop) {
    const auto* found = std::find_if(focusOrder.begin(), focusOrder.end(),
                                     [stop](const FocusStop& entry) { return entry.stop == stop; });
    if (found == focusOrder.end()) {
        throw std::logic_error("the dialog state " + std::to_string(static_cast<int>(stop)) +
                               " is no focus stop");
    }
    return *found;
}

}  // namespace

std::optional<DialogState> stopAfterKey(DialogState own, const std::string& key) {
    if (key == keys::tab) {
        return focusStop(own).onTab;
    }
    if (key == keys::shiftTab) {
        return focusStop(own).onShiftTab;
    }
    return std::nullopt;
}

bool takesFocus(const Dialog& dialog, DialogState stop) {
    return stop != DialogState::FileList || dialog.fileCount > 0;
}

// Came by Tab from the stop before it, the focus goes on to the stop after it;
// came any other way (by Shift+Tab from the stop after it), to the stop before.
DialogState stopPast(DialogState stop, DialogState previousState) {
    const FocusStop& skipped = focusStop(stop);
    return previousState == skipped.onShiftTab ? skipped.onTab : skipped.onShiftTab;
}

}  // namespace fileopen
