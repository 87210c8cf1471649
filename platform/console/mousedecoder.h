// Turns the mouse reports a terminal sends into mouse events, and tells a double
// click from two single ones.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fileopen/console.h"

namespace fileopen {

// Mouse reports come in two forms. A report of motion or of a button beyond the
// wheel gives no event, nor does a malformed one.

// The SGR form, CSI < code ; column ; row M (or m for a release): the event that
// `parameters`, the bytes between "CSI <" and the final byte, report.
std::optional<MouseEvent> sgrMouseEvent(std::string_view parameters, char final);

// The X10 form, CSI M and three bytes: code, column and row, each 32 more than its
// value. A report has this many bytes in all, whatever they are.
constexpr std::size_t x10ReportLength = 6;
std::optional<MouseEvent> x10MouseEvent(std::uint8_t code, std::uint8_t column, std::uint8_t row);

// Marks the button presses that make a double click: two presses of a button on
// one cell within doubleClickInterval.
class DoubleClickDetector {
  public:
    using Milliseconds = std::chrono::milliseconds;

    static constexpr Milliseconds doubleClickInterval{400};

    // The event as it arrived at `arrival` (times never go backwards), with
    // doubleClick set where it is the second press of one.
    MouseEvent mark(MouseEvent event, Milliseconds arrival);

  private:
    struct Press {
        MouseEvent event;
        Milliseconds arrival;
    };
    std::optional<Press> lastPress_;
};

}  // namespace fileopen
