// Runs the whole dialog on the test console over a fixture tree mounted as drives.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "fileopen/dosmachine.h"
#include "fileopen/textscreen.h"
#include "platform/dos/dosservices.h"
#include "support/fixturetree.h"
#include "support/focus.h"
#include "support/screentext.h"
#include "support/testconsole.h"

namespace fileopen::test {

// The program's title of the dialog, in code page 437.
inline const std::string defaultTitle =
    "Datei \x94"
    "ffnen";

// The fixture holds c/ (drive C:) with c/TMP as TEMP, and d/ (drive D:).
class DialogRig {
  public:
    // Each rig is a new run: its machine, made on first use, has its own error trap.
    DialogRig();

    FixtureTree tree;
    Environment environment;
    DriveTable drives;
    std::string workingDirectory;  // host working directory the machine starts from
    DialogExtras extras;           // what the dialog calls show beyond the DOS dialog

    // The machine, made on first use from the settings above, and its services.
    DosMachine& dos();
    DosServices& services() { return dosServices(dos()); }
    TestConsole& console() { return console_; }

    struct Outcome {
        std::optional<std::string> result;  // empty when the keys ran out first
        std::string mask;                   // the mask variable after the call
    };
    // One dialog call with the keys. When the keys run out the call is abandoned
    // where it stands (its scratch files stay) and the screen shows its last state;
    // a later run is a new dialog call in the same program run. To look at the
    // screen in the middle of a call, capture it before a key (see below).
    Outcome run(const std::vector<std::string>& keys, std::string mask = "*.*",
                const std::string& title = defaultTitle);
    // The same on another machine, with the rig's console.
    Outcome run(DosMachine& dos, const std::vector<std::string>& keys, std::string mask = "*.*",
                const std::string& title = defaultTitle);

    const TextScreen& screen() const { return console_.screen(); }
    // Keeps a copy of the screen as it stands just before the key with this index
    // (counted from 0 over all keys of all runs) is read.
    void captureBeforeKey(std::size_t index);
    const TextScreen& captured(std::size_t index) const { return captures_.at(index); }
    // Row text of a captured screen, as text() gives it.
    std::string capturedText(std::size_t index, int row, int column = 1, int width = 80) const;
    // Row text from a column, as UTF-8 (box characters and "ö" translated).
    std::string text(int row, int column = 1, int width = 80) const;
    // Cell colours as "text/background", e.g. "15/7".
    std::string colours(int row, int column) const;
    // The stop the screen shows with the focus.
    Focus focus() const { return focusOf(screen()); }
    // The one private scratch directory in c/TMP, or "" when there is none.
    std::string scratchDirectory() const;

  private:
    TestConsole console_;
    std::optional<DosMachine> dos_;
    std::map<std::size_t, TextScreen> captures_;
};

}  // namespace fileopen::test
