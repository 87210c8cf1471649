// What a terminal that takes the ANSI (ECMA-48) cursor and colour sequences is
// sent to show the screen model: only the cells that changed since the last time,
// with the shortest cursor moves and only the colour changes that are needed.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "fileopen/textscreen.h"
#include "platform/console/lookalikes.h"
#include "platform/console/screenplacement.h"
#include "platform/console/shownscreen.h"
#include "platform/console/terminalenv.h"

namespace fileopen {

// How the terminal takes glyphs and colours.
struct GlyphSet {
    bool utf8 = true;  // every glyph as its Unicode character
    // Otherwise: each box character through the terminal's line-drawing set where
    // the set holds it (these switch it on and off), the rest as ASCII look-alikes.
    std::string enterLineDrawing;
    std::string leaveLineDrawing;
    LineDrawingSet lineDrawing;
    ColourMode colours = ColourMode::None;
};

// The glyph set of a terminal from its capabilities: acsc (the line-drawing
// characters it has), smacs and rmacs (the set on and off; without both, no
// line drawing).
GlyphSet glyphSetOf(bool utf8, ColourMode colours, const std::string& acsc,
                    const std::string& enterLineDrawing, const std::string& leaveLineDrawing);

// What the terminal shows, as far as the writer knows.
struct TerminalPicture {
    ShownCells cells{};
    bool valid = false;  // cells hold what the terminal shows
    int row = 0;         // the cursor on the terminal, 1-based; 0 when not known
    int column = 0;
    std::optional<TerminalStyle> style;  // the colours in force; nothing when not known
    bool lineDrawing = false;            // the line-drawing set is on
    // The cursor is visible; nothing when not known (after a whole redraw: a stop
    // may have changed it).
    std::optional<bool> cursorShown;
};

// The bytes that bring the terminal from the picture to the screen, placed on the
// terminal as `placement` says (the part the terminal shows). A picture that is
// not valid is drawn whole, from a cleared terminal, the rows and columns around
// the screen in the palette's black. The picture is brought up to date.
std::string screenUpdate(const TextScreen& screen, TerminalPicture& picture, const GlyphSet& glyphs,
                         const ScreenPlacement& placement);

// What makes the terminal's cursor visible and hidden (its cnorm and civis).
struct CursorSwitch {
    std::string show;
    std::string hide;
};

// The bytes that follow an update to show the screen's placed cursor: moved to
// its cell where the placement shows it, then made visible; hidden where none is
// placed. The picture is brought up to date.
std::string cursorUpdate(const TextScreen& screen, TerminalPicture& picture,
                         const CursorSwitch& switches, const ScreenPlacement& placement);

// The shortest sequence that moves the cursor between two cells (1-based; a `from`
// row or column of 0 is not known).
std::string cursorMove(int fromRow, int fromColumn, int toRow, int toColumn);

// The shortest sequence that changes the colours in force to `wanted`.
std::string styleChange(const std::optional<TerminalStyle>& current, const TerminalStyle& wanted);

}  // namespace fileopen
