// The mouse: the stop an event points at on the dialog's layout, and the focus it moves.
#include <optional>

#include "dialog/dialog.h"

namespace fileopen {

namespace {

bool inColumns(int column, int first, std::size_t width) {
    return column >= first && column < first + static_cast<int>(width);
}

struct PanePlace {
    DialogState stop;
    int windowRow;
};

// A cell inside a list box: the entry and the blank on each side of it.
std::optional<PanePlace> paneAt(const DialogLayout& layout, int row, int column) {
    const int windowRow = row - layout.paneRow(0);
    if (windowRow < 0 || windowRow >= paneWindowRows) {
        return std::nullopt;
    }
    if (inColumns(column, layout.filePaneColumn() - 1, paneBoxInterior)) {
        return PanePlace{DialogState::FileList, windowRow};
    }
    if (inColumns(column, layout.dirPaneColumn() - 1, paneBoxInterior)) {
        return PanePlace{DialogState::DirList, windowRow};
    }
    return std::nullopt;
}

// The name field between its brackets, or a button's label.
std::optional<DialogState> otherStopAt(const DialogLayout& layout, int row, int column) {
    if (row == layout.nameFieldRow() &&
        inColumns(column, layout.nameFieldColumn(), nameFieldWidth)) {
        return DialogState::NameField;
    }
    if (row == layout.buttonRow() && inColumns(column, layout.okColumn(), okLabel.size())) {
        return DialogState::OkButton;
    }
    if (row == layout.buttonRow() && inColumns(column, layout.cancelColumn(), cancelLabel.size())) {
        return DialogState::CancelButton;
    }
    return std::nullopt;
}

// Nothing for a release, the middle and right buttons, a cell outside the stops,
// the wheel outside the lists, and a list that cannot take the focus (the empty
// file list).
std::optional<MouseAim> mouseAim(const Dialog& dialog, const MouseEvent& event) {
    if (!event.pressed) {
        return std::nullopt;
    }
    std::optional<PanePlace> pane = paneAt(dialog.layout, event.row, event.column);
    if (pane && !takesFocus(dialog, pane->stop)) {
        return std::nullopt;
    }
    switch (event.button) {
        case MouseEvent::Button::WheelUp:
        case MouseEvent::Button::WheelDown:
            if (!pane) {
                return std::nullopt;
            }
            return MouseAim{pane->stop,
                            event.button == MouseEvent::Button::WheelUp ? MouseAim::Act::WheelUp
                                                                        : MouseAim::Act::WheelDown,
                            pane->windowRow};
        case MouseEvent::Button::Left: {
            const MouseAim::Act act =
                event.doubleClick ? MouseAim::Act::DoubleClick : MouseAim::Act::Click;
            if (pane) {
                return MouseAim{pane->stop, act, pane->windowRow};
            }
            if (const auto stop = otherStopAt(dialog.layout, event.row, event.column)) {
                return MouseAim{*stop, act, 0};
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// An event for another stop sets DialogState to it and keeps the aim for it: the
// handler of `own` then leaves as Tab leaves, and the next one acts on the aim
// once it has taken the focus.
MouseStep mouseStep(Dialog& dialog, DialogState own, const MouseEvent& event) {
    const std::optional<MouseAim> aim = mouseAim(dialog, event);
    if (!aim) {
        return {};
    }
    if (aim->stop == own) {
        return {false, aim};
    }
    dialog.state = aim->stop;
    dialog.mouseEntry = aim;
    return {true, std::nullopt};
}

std::optional<MouseAim> takeMouseEntry(Dialog& dialog, DialogState own) {
    std::optional<MouseAim> entry;
    entry.swap(dialog.mouseEntry);
    if (entry && entry->stop != own) {
        return std::nullopt;
    }
    return entry;
}

}  // namespace fileopen
