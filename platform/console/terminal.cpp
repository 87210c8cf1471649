#include "fileopen/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "fileopen/cp437.h"
#include "platform/console/finalscreen.h"
#include "platform/console/inputwait.h"
#include "platform/console/keydecoder.h"
#include "platform/console/keys.h"
#include "platform/console/lookalikes.h"
#include "platform/console/screenplacement.h"
#include "platform/console/screenwriter.h"
#include "platform/console/shownscreen.h"
#include "platform/console/signals.h"
#include "platform/console/terminalenv.h"
#include "platform/exitcleanup.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

constexpr std::size_t readChunk = 256;
// Reports of button presses and releases, the wheel among them, in the SGR form;
// off again in the opposite order.
constexpr std::string_view mouseReportingOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view mouseReportingOff = "\x1b[?1006l\x1b[?1000l";

KeyDecoder::Milliseconds monotonicNow() {
    return std::chrono::duration_cast<KeyDecoder::Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void closeStreams(std::FILE* input, std::FILE* output) {
    if (input != nullptr && input != stdin) {
        std::fclose(input);
    }
    if (output != nullptr && output != stdout) {
        std::fclose(output);
    }
}

// The terminal that `fd` is open on, opened once more by its name for `flags`
// (O_RDONLY or O_WRONLY); nullptr when fd is no terminal, or its name no longer
// leads to the same device.
std::FILE* reopenedTerminal(int fd, int flags) {
    std::array<char, PATH_MAX> name{};
    struct stat known {};
    if (isatty(fd) == 0 || ttyname_r(fd, name.data(), name.size()) != 0 || fstat(fd, &known) != 0) {
        return nullptr;
    }
    const int again = ::open(name.data(), flags | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (again < 0 || fstat(again, &opened) != 0 || !S_ISCHR(opened.st_mode) ||
        opened.st_rdev != known.st_rdev) {
        if (again >= 0) {
            ::close(again);
        }
        return nullptr;
    }
    std::FILE* stream = fdopen(again, flags == O_RDONLY ? "r" : "w");
    if (stream == nullptr) {
        ::close(again);
    }
    return stream;
}

// What is missing when neither the standard streams nor the controlling terminal
// give a terminal to read and to write.
std::string noTerminalMessage() {
    const bool inputIsTerminal = isatty(STDIN_FILENO) != 0;
    const bool outputIsTerminal = isatty(STDOUT_FILENO) != 0;
    if (!inputIsTerminal && !outputIsTerminal) {
        return "no terminal: neither standard input nor standard output is a terminal, and "
               "there is no controlling terminal (run it in a terminal, or with one on standard "
               "input or output)";
    }
    return inputIsTerminal
               ? "no terminal: standard output is not a terminal, there is no controlling "
                 "terminal, and the terminal on standard input cannot be opened for writing "
                 "(run it with the terminal on standard output too)"
               : "no terminal: standard input is not a terminal, there is no controlling "
                 "terminal, and the terminal on standard output cannot be opened for reading "
                 "(run it with the terminal on standard input too)";
}

// Standard input and output where they are terminals, else the controlling terminal.
// Without one (a process started by setsid) the terminal on the other standard
// stream serves both ways: it is the one the user sees the program run in.
std::pair<std::FILE*, std::FILE*> openStreams() {
    std::FILE* input = isatty(STDIN_FILENO) != 0 ? stdin : std::fopen("/dev/tty", "re");
    std::FILE* output = isatty(STDOUT_FILENO) != 0 ? stdout : std::fopen("/dev/tty", "we");
    if (input == nullptr) {
        input = reopenedTerminal(STDOUT_FILENO, O_RDONLY);
    }
    if (output == nullptr) {
        output = reopenedTerminal(STDIN_FILENO, O_WRONLY);
    }
    if (input == nullptr || output == nullptr) {
        closeStreams(input, output);
        throw NoTerminalError(noTerminalMessage());
    }
    return {input, output};
}

bool codeSetIsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Characters follow the user's locale. When it asks for UTF-8 but is not installed,
// the always present C.UTF-8 stands in; without either the screen is drawn in ASCII.
bool selectCharacterLocale(const TerminalEnvironment& environment) {
    std::setlocale(LC_CTYPE, "");
    if (!localeShowsUtf8(environment)) {
        return false;
    }
    if (codeSetIsUtf8()) {
        return true;
    }
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && codeSetIsUtf8();
}

// A terminfo string, "" where the terminal has none.
std::string capability(const char* name) {
    const char* text = tigetstr(name);
    return text != nullptr && text != reinterpret_cast<char*>(-1) ? text : "";  // NOLINT
}

// A terminfo number, 0 where the terminal has none.
int numericCapability(const char* name) {
    return std::max(0, tigetnum(name));
}

// A terminal the dialog can be drawn on moves the cursor to any cell.
bool canAddressCursor(::screen* terminal) {
    set_term(terminal);
    return !capability("cup").empty();
}

void writeNow(std::FILE* output, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), output);
    std::fflush(output);
}

// Why the terminal TERM names cannot be used: unknown, or (`known`) it cannot place
// the cursor; naming TERM as set and what to do.
std::string unusableTerminalMessage(bool known) {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        return std::string("cannot use the terminal: TERM is ") +
               (type == nullptr ? "not set" : "set to nothing") +
               " (set it to the terminal's type, such as TERM=xterm-256color)";
    }
    const std::string named = "cannot use the terminal: TERM=" + shownOnTerminal(type);
    return known ? named +
                       " names a terminal that cannot place the cursor (run it in a "
                       "terminal that can, and set TERM to that terminal's type)"
                 : named +
                       " is a terminal type the terminfo database does not know (set TERM "
                       "to the terminal's type, such as xterm-256color, or install its "
                       "terminfo entry)";
}

struct Size {
    int rows;
    int columns;
};

// Whether the kernel tells this process of the terminal's resizes (SIGWINCH): it
// does for its controlling terminal only, not for the terminal a process without
// one (started by setsid) draws on.
bool resizesSignalled(int terminal) {
    const pid_t session = tcgetsid(terminal);
    return session != -1 && session == getsid(0);
}

// The terminal's size as last measured (0 where it could not be), or else as the
// terminal library has it.
Size knownSize(int measuredRows, int measuredColumns) {
    return {measuredRows > 0 ? measuredRows : LINES, measuredColumns > 0 ? measuredColumns : COLS};
}

}  // namespace

// Hidden like all of the library but its public API, though nested in a class of it.
struct __attribute__((visibility("hidden"))) TerminalConsole::Impl {
    struct Streams {
        std::FILE* input = nullptr;
        std::FILE* output = nullptr;
        bool owned = false;
    };

    Impl(::screen* terminal, Streams streams, bool utf8, std::string savedLocale,
         const TerminalOptions& options, std::unique_ptr<SignalHandlers> savedSignals,
         const TerminalEnvironment& environment);

    void close(bool leaveFinalScreen, const TextScreen& screen);
    void show(const TextScreen& screen);
    std::string nextKey();
    InputEvent nextInput();

    bool updateSize();
    void noteRestore(const termios& modes);
    bool tooSmall() const;
    ScreenPlacement placement() const;
    void showSizeNotice();
    void startDirectWriting();
    void writeChanges(const TextScreen& screen);
    void drawCell(int row, int column, const Cell& cell);
    bool placeLibraryCursor(const TextScreen& screen, const ScreenPlacement& place);
    void hideCursorForNotice();
    void ring();
    short colourPair(int text, int background);
    void readInput(std::optional<std::chrono::nanoseconds> timeout, int wake);
    InputEvent nextOnScreen();

    ::screen* terminal_;
    Streams streams_;
    bool utf8_;
    std::string savedLocale_;
    bool mouse_;                                    // mouse reporting is on
    int cleanupSlot_ = -1;                          // the restore an ending signal does
    std::unique_ptr<SignalHandlers> savedSignals_;  // as they were before the terminal was taken
    ColourMode colours_{};                          // none
    int rows_ = 0;
    int columns_ = 0;
    KeyDecoder decoder_;
    // Written to by the signals that wake a wait for input.
    WakePipe wake_;
    // A resize wakes the wait (see resizesSignalled); otherwise the wait ends each
    // second so that the size is measured again.
    bool resizesWake_ = false;
    bool hungUp_ = false;
    bool noticeShown_ = false;  // the terminal shows that it is too small for the screen
    bool closed_ = false;
    // What the terminal shows, to send only the cells that changed.
    TerminalPicture picture_;
    // On terminals that take the ANSI sequences the screen is written directly,
    // cell runs that changed only (see TerminalPicture); otherwise, without glyphs_,
    // through the terminal library.
    std::unique_ptr<GlyphSet> glyphs_;
    // What is written before a stop and after it, and before the terminal is given
    // back: mouse reporting off and on, the colours written directly put off.
    std::string stopping_;
    std::string continuing_;
    // Colour pairs allocated so far, by palette text * 16 + background; 0 is none.
    std::array<short, 256> pairs_{};
    short nextPair_ = 1;
    // The cursor shown where the screen places it (TerminalOptions::showCursor),
    // and how the terminal shows and hides it.
    bool showCursor_ = false;
    CursorSwitch cursorSwitch_;
    std::string bell_;  // the terminal's bell where it needs no padding, else ""
    std::optional<CursorPlace> libraryCursor_;  // where the terminal library put it
};

std::unique_ptr<TerminalConsole> TerminalConsole::open(const TerminalOptions& options) {
    const TerminalEnvironment environment = processEnvironment();
    const auto [input, output] = openStreams();
    // Without a terminal type there is nothing to look up; the terminal library
    // would only fail (and keep what it made for the attempt).
    if (const char* type = std::getenv("TERM"); type == nullptr || *type == '\0') {
        closeStreams(input, output);
        throw NoTerminalError(unusableTerminalMessage(false));
    }
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    std::string savedLocale = previous != nullptr ? previous : "C";
    const bool utf8 = selectCharacterLocale(environment);
    termios modes{};
    const bool haveModes = tcgetattr(fileno(output), &modes) == 0;
    // Before the terminal library installs handlers of its own.
    auto savedSignals = std::make_unique<SignalHandlers>(currentSignalHandlers());
    ::screen* terminal = newterm(nullptr, output, input);
    if (terminal == nullptr || !canAddressCursor(terminal)) {
        if (terminal != nullptr) {
            endwin();
            delscreen(terminal);
        }
        closeStreams(input, output);
        std::setlocale(LC_CTYPE, savedLocale.c_str());
        restoreSignalHandlers(*savedSignals);
        throw NoTerminalError(unusableTerminalMessage(terminal != nullptr));
    }
    auto impl = std::make_unique<Impl>(
        terminal, Impl::Streams{input, output, input != stdin || output != stdout}, utf8,
        std::move(savedLocale), options, std::move(savedSignals), environment);
    if (haveModes) {
        impl->noteRestore(modes);
    }
    auto console = std::unique_ptr<TerminalConsole>(new TerminalConsole());
    console->impl_ = std::move(impl);
    return console;
}

TerminalConsole::~TerminalConsole() {
    close(false);
}

void TerminalConsole::close(bool leaveFinalScreen) {
    impl_->close(leaveFinalScreen, screen());
}

void TerminalConsole::show(const TextScreen& screen) {
    impl_->show(screen);
}

std::string TerminalConsole::nextKey() {
    return impl_->nextKey();
}

InputEvent TerminalConsole::nextInput() {
    return impl_->nextInput();
}

TerminalConsole::Impl::Impl(::screen* terminal, Streams streams, bool utf8, std::string savedLocale,
                            const TerminalOptions& options,
                            std::unique_ptr<SignalHandlers> savedSignals,
                            const TerminalEnvironment& environment)
    : terminal_(terminal),
      streams_(streams),
      utf8_(utf8),
      savedLocale_(std::move(savedLocale)),
      mouse_(options.mouse),
      savedSignals_(std::move(savedSignals)),
      decoder_(escapeDelay(environment)),
      showCursor_(options.showCursor) {
    set_term(terminal_);
    // Keys are read and decoded here, byte by byte; Ctrl+C and Ctrl+Z keep
    // their usual meaning, which the terminal library handles.
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    typeahead(-1);
    leaveok(stdscr, TRUE);
    curs_set(0);
    cursorSwitch_ = {capability("cnorm"), capability("civis")};
    if (const std::string bell = capability("bel"); bell.find("$<") == std::string::npos) {
        bell_ = bell;
    }
    if (has_colors()) {
        colours_ = colourMode(environment, numericCapability("colors"), options.terminalColours);
    }
    if (colours_ != ColourMode::None) {
        start_color();
    }
    updateSize();
    // After the terminal library's own handlers, so that ours are the ones in force.
    wakeOnSignals(wake_.writeEnd());
    catchTerminationSignals();
    catchResizes();
    resizesWake_ = wake_.readEnd() >= 0 && resizesSignalled(fileno(streams_.output));
    startDirectWriting();
    if (!glyphs_) {
        colours_ = pairColourMode(colours_, COLORS);
    }
    // The terminal library leaves the mouse alone; the reports are asked for here,
    // decoded with the keys, and not sent while the program is stopped. Colours
    // written directly are put off before a stop too.
    stopping_ = (mouse_ ? std::string(mouseReportingOff) : std::string()) +
                (glyphs_ ? glyphs_->leaveLineDrawing + "\x1b[0m" : std::string());
    continuing_ = mouse_ ? std::string(mouseReportingOn) : std::string();
    writeNow(streams_.output, continuing_);
    writeAroundStops(fileno(streams_.output), stopping_, continuing_);
}

// Terminals whose cursor addressing is the ANSI one are written directly; each
// box character goes through their line-drawing set where the set holds it.
void TerminalConsole::Impl::startDirectWriting() {
    if (capability("cup") != "\x1b[%i%p1%d;%p2%dH") {
        return;
    }
    glyphs_ = std::make_unique<GlyphSet>(
        glyphSetOf(utf8_, colours_, capability("acsc"), capability("smacs"), capability("rmacs")));
}

ScreenPlacement TerminalConsole::Impl::placement() const {
    const auto [rows, columns] = knownSize(rows_, columns_);
    return placementOn(rows, columns);
}

void TerminalConsole::Impl::writeChanges(const TextScreen& screen) {
    if (takeResumedFromStop()) {
        picture_.valid = false;
    }
    std::string bytes = screenUpdate(screen, picture_, *glyphs_, placement());
    if (showCursor_) {
        bytes += cursorUpdate(screen, picture_, cursorSwitch_, placement());
    }
    if (!bytes.empty()) {
        writeNow(streams_.output, bytes);
    }
}

// What a signal that ends the program at once writes and restores, as endwin would.
void TerminalConsole::Impl::noteRestore(const termios& modes) {
    const std::string restore =
        stopping_ + capability("sgr0") + capability("cnorm") + capability("rmcup");
    cleanupSlot_ = exitCleanup::addTerminal(fileno(streams_.output), modes, restore);
}

void TerminalConsole::Impl::close(bool leaveFinalScreen, const TextScreen& screen) {
    if (closed_) {
        return;
    }
    closed_ = true;
    exitCleanup::dropTerminal(cleanupSlot_);
    set_term(terminal_);
    // Before the terminal library's restore, which knows nothing of the mouse and
    // of the colours written directly.
    stopWritingAroundStops();
    writeNow(streams_.output, stopping_);
    curs_set(1);
    endwin();
    if (leaveFinalScreen) {
        const std::string text = finalScreenText(screen, utf8_, colours_);
        std::fwrite(text.data(), 1, text.size(), streams_.output);
    }
    std::fflush(streams_.output);
    delscreen(terminal_);
    terminal_ = nullptr;
    if (streams_.owned) {
        closeStreams(streams_.input, streams_.output);
    }
    std::setlocale(LC_CTYPE, savedLocale_.c_str());
    restoreSignalHandlers(*savedSignals_);
    wakeOnSignals(-1);
}

// Follows the terminal's size; true when it changed, so that all is redrawn.
bool TerminalConsole::Impl::updateSize() {
    winsize size{};
    if (ioctl(fileno(streams_.output), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
        size.ws_col == 0) {
        return false;
    }
    if (size.ws_row == rows_ && size.ws_col == columns_) {
        return false;
    }
    rows_ = size.ws_row;
    columns_ = size.ws_col;
    resize_term(rows_, columns_);
    return true;
}

bool TerminalConsole::Impl::tooSmall() const {
    const auto [rows, columns] = knownSize(rows_, columns_);
    return rows < screenRows || columns < screenColumns;
}

// A few centred lines naming the size the screen needs and the size there is.
void TerminalConsole::Impl::showSizeNotice() {
    const auto [rows, columns] = knownSize(rows_, columns_);
    const std::array<std::string, 3> lines = {
        "Terminal too small",
        "needs " + std::to_string(screenColumns) + "x" + std::to_string(screenRows),
        "has " + std::to_string(columns) + "x" + std::to_string(rows),
    };
    hideCursorForNotice();
    werase(stdscr);
    const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int length = static_cast<int>(lines[i].size());
        mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (columns - length) / 2),
                   lines[i].c_str(), columns);
    }
    wrefresh(stdscr);
    noticeShown_ = true;
    picture_.valid = false;  // the screen is drawn whole once it fits
}

void TerminalConsole::Impl::show(const TextScreen& screen) {
    if (closed_) {
        return;
    }
    if (updateSize()) {
        picture_.valid = false;
        noticeShown_ = false;
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    if (tooSmall()) {
        if (!noticeShown_) {
            showSizeNotice();
        }
        return;
    }
    if (glyphs_) {
        writeChanges(screen);
        return;
    }
    bool changed = !picture_.valid;
    if (!picture_.valid) {
        // Around the screen the palette's black.
        wbkgdset(stdscr, ' ' | COLOR_PAIR(colourPair(7, 0)));
        werase(stdscr);
    }
    const ScreenPlacement place = placement();
    const ShownCells cells = shownCells(screen, colours_);
    for (int row = 1; row <= place.shownRows(); ++row) {
        for (int column = 1; column <= place.shownColumns(); ++column) {
            const Cell& cell = cells[row - 1][column - 1];
            Cell& shown = picture_.cells[row - 1][column - 1];
            if (picture_.valid && shown == cell) {
                continue;
            }
            shown = cell;
            changed = true;
            drawCell(place.top + row, place.left + column, cell);
        }
    }
    picture_.valid = true;
    if (placeLibraryCursor(screen, place) || changed) {
        wrefresh(stdscr);
    }
}

// Where the terminal library draws the screen: its cursor to the placed cell
// (or hidden), for the next refresh; true when that changed.
bool TerminalConsole::Impl::placeLibraryCursor(const TextScreen& screen,
                                               const ScreenPlacement& place) {
    if (!showCursor_) {
        return false;
    }
    std::optional<CursorPlace> wanted = screen.placedCursor();
    if (wanted && (wanted->row > place.shownRows() || wanted->column > place.shownColumns())) {
        wanted.reset();
    }
    // After the cells, whose drawing moved the library's cursor.
    if (wanted) {
        wmove(stdscr, place.top + wanted->row - 1, place.left + wanted->column - 1);
    }
    if (wanted == libraryCursor_) {
        return false;
    }
    libraryCursor_ = wanted;
    leaveok(stdscr, !wanted.has_value());
    curs_set(wanted ? 1 : 0);
    return true;
}

// The notice of a terminal too small has no cursor.
void TerminalConsole::Impl::hideCursorForNotice() {
    if (!showCursor_) {
        return;
    }
    if (glyphs_) {
        if (picture_.cursorShown != false) {
            writeNow(streams_.output, cursorSwitch_.hide);
            picture_.cursorShown = false;
        }
        return;
    }
    libraryCursor_.reset();
    leaveok(stdscr, TRUE);
    curs_set(0);
}

void TerminalConsole::Impl::drawCell(int row, int column, const Cell& cell) {
    const TerminalStyle style = terminalStyle(cell.text, cell.background, colours_);
    const attr_t attributes =
        (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL);
    const short pair = colourPair(cell.text, cell.background);
    const std::uint8_t character = shownCharacter(cell);
    if (utf8_) {
        const std::array<wchar_t, 2> text{static_cast<wchar_t>(cp437ToUnicode(character)), L'\0'};
        cchar_t wide{};
        setcchar(&wide, text.data(), attributes, pair, nullptr);
        mvwadd_wch(stdscr, row - 1, column - 1, &wide);
        return;
    }
    const auto lineDrawing = lineDrawingCharacter(character);
    const chtype shape =
        lineDrawing ? NCURSES_ACS(*lineDrawing)
                    : static_cast<chtype>(static_cast<unsigned char>(asciiLookAlike(character)));
    mvwaddch(stdscr, row - 1, column - 1, shape | attributes | COLOR_PAIR(pair));
}

short TerminalConsole::Impl::colourPair(int text, int background) {
    const TerminalStyle style = terminalStyle(text, background, colours_);
    if (style.foreground.kind != TerminalColour::Kind::Table ||
        style.background.kind != TerminalColour::Kind::Table) {
        return 0;
    }
    short& pair = pairs_[static_cast<std::size_t>(text % 16 * 16 + background % 16)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        init_pair(nextPair_, static_cast<short>(style.foreground.value),
                  static_cast<short>(style.background.value));
        pair = nextPair_++;
    }
    return pair;
}

// Reads the input that has come within `timeout` (nothing: until it comes or a
// byte on `wake`, -1 for none, ends the wait).
void TerminalConsole::Impl::readInput(std::optional<std::chrono::nanoseconds> timeout, int wake) {
    const int terminal = fileno(streams_.input);
    const InputWaitResult waited = waitForInput(terminal, wake, timeout);
    if (waited.hungUp) {
        hungUp_ = true;
    }
    if (!waited.readable) {
        return;
    }
    std::array<char, readChunk> buffer{};
    const ssize_t count = read(terminal, buffer.data(), buffer.size());
    if (count > 0) {
        decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)),
                      monotonicNow());
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        hungUp_ = true;
    }
}

namespace {

// The next input decoded by now. With the mouse off, reports the terminal sends all
// the same (another program left reporting on, or they were pasted) are not the
// user's doing here: they are read past, neither acted on nor typed.
InputEvent decodedInput(KeyDecoder& decoder, bool mouse) {
    const KeyDecoder::Milliseconds now = monotonicNow();
    return mouse ? decoder.nextInput(now) : InputEvent(decoder.nextKey(now));
}

// Ends the wait for a key once the program has been asked to end.
void throwOnTerminationRequest() {
    if (const int signal = pendingTerminationSignal(); signal != 0) {
        throw TerminationRequest(signal);
    }
}

}  // namespace

std::string TerminalConsole::Impl::nextKey() {
    return keys::firstKey([this] { return nextInput(); });
}

InputEvent TerminalConsole::Impl::nextInput() {
    if (closed_) {
        return {};
    }
    throwOnTerminationRequest();
    // What has come already; the wake pipe is left to the wait below, so that a
    // signal since the last wait ends it at once.
    readInput(std::chrono::nanoseconds(0), -1);
    InputEvent input = nextOnScreen();
    if (!input.empty()) {
        return input;
    }
    if (hungUp_) {
        // The terminal is gone: nobody can answer, so the program ends as a hang-up
        // ends it, rather than polling a dead terminal for ever.
        throw TerminationRequest(SIGHUP);
    }
    // Until input, a signal the program answers or a resize; a pending Esc is
    // settled when its escape delay runs out.
    std::optional<std::chrono::nanoseconds> untilSettled;
    if (const auto deadline = decoder_.deadline()) {
        untilSettled = *deadline - std::chrono::steady_clock::now().time_since_epoch();
    }
    readInput(inputWaitTimeout(untilSettled, resizesWake_), wake_.readEnd());
    throwOnTerminationRequest();
    return nextOnScreen();
}

// The next decoded input, mouse events over the screen's cells; those outside the
// screen, or while it is not shown, are passed over.
InputEvent TerminalConsole::Impl::nextOnScreen() {
    for (;;) {
        InputEvent input = decodedInput(decoder_, mouse_);
        if (!input.mouse) {
            return input;
        }
        if (tooSmall()) {
            continue;
        }
        if (const std::optional<MouseEvent> event = onScreen(*input.mouse, placement())) {
            return *event;
        }
    }
}

// Where the screen is written directly, the bell goes the same way: the terminal
// library's own bell may first reset the colours behind the writer's back (and
// then the cells it sends next would lose their background). Otherwise, and for
// a bell that needs padding or a visible flash, the library rings it, and what
// it may have changed is drawn again.
void TerminalConsole::Impl::ring() {
    if (glyphs_ && !bell_.empty()) {
        writeNow(streams_.output, bell_);
        return;
    }
    ::beep();  // the terminal library's bell, not Console::beep
    if (glyphs_) {
        picture_.valid = false;
    }
}

void TerminalConsole::ring() {
    if (!impl_->closed_) {
        impl_->ring();
    }
}

}  // namespace fileopen
