// Scripts of keys and mouse events for whole-dialog tests, and the cells a mouse
// event points at.
#pragma once

#include <string>
#include <vector>

#include "fileopen/console.h"
#include "support/layout.h"

namespace fileopen::test {

using Script = std::vector<InputEvent>;

// The screen cell a mouse event points at, 1-based.
struct Place {
    int row;
    int column;
};

inline constexpr Place nameField{layout::nameRow, layout::nameColumn};
inline constexpr Place okButton{layout::buttonRow, layout::okColumn};
inline constexpr Place cancelButton{layout::buttonRow, layout::cancelColumn};

// The first cell of a pane's window row (0 to 9).
inline Place fileRow(int row) {
    return {layout::firstPaneRow + row, layout::filePaneColumn};
}
inline Place dirRow(int row) {
    return {layout::firstPaneRow + row, layout::dirPaneColumn};
}

inline MouseEvent mouse(MouseEvent::Button button, Place at, bool pressed = true,
                        bool doubleClick = false) {
    MouseEvent event;
    event.button = button;
    event.pressed = pressed;
    event.doubleClick = doubleClick;
    event.row = at.row;
    event.column = at.column;
    return event;
}

inline Script click(Place at) {
    return {mouse(MouseEvent::Button::Left, at), mouse(MouseEvent::Button::Left, at, false)};
}

inline Script doubleClick(Place at) {
    return {mouse(MouseEvent::Button::Left, at), mouse(MouseEvent::Button::Left, at, false),
            mouse(MouseEvent::Button::Left, at, true, true),
            mouse(MouseEvent::Button::Left, at, false)};
}

inline Script wheel(Place at, bool up, int turns = 1) {
    const auto button = up ? MouseEvent::Button::WheelUp : MouseEvent::Button::WheelDown;
    return Script(static_cast<std::size_t>(turns), mouse(button, at));
}

inline Script keyScript(const std::vector<std::string>& keys) {
    return Script(keys.begin(), keys.end());
}

inline Script then(Script script, const Script& more) {
    script.insert(script.end(), more.begin(), more.end());
    return script;
}

}  // namespace fileopen::test
