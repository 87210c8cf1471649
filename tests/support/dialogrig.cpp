/*
 * Mounts a fixture tree as two DOS drives, plays scripted keys into the file dialog and reads the
 * resulting screen back as text and colours. The constructor only fills in settings; the machine
 * is built from them at the first dos() call, so a test changes them before that. Runs share one
 * console, and the captured screens are kept by key index across them.
 */
#include "support/dialogrig.h"

#include <filesystem>

#include "dialog/dialog.h"

namespace fileopen::test {

DialogRig::DialogRig() {
    tree.makeDirectory("c/TMP");
    tree.makeDirectory("d");
    // TEMP is a host path while COMSPEC is a DOS path. scratchDirectory() searches this same
    // c/TMP.
    environment["TEMP"] = tree.path("c/TMP").string();
    environment["COMSPEC"] = "C:\\COMMAND.COM";
    drives = {{'C', tree.path("c").string()}, {'D', tree.path("d").string()}};
    workingDirectory = tree.path("c").string();
}

DosMachine& DialogRig::dos() {
    if (!dos_) {
        dos_.emplace(drives, environment, workingDirectory);
    }
    return *dos_;
}

DialogRig::Outcome DialogRig::run(const std::vector<std::string>& keys, std::string mask,
                                  const std::string& title) {
    return run(dos(), keys, std::move(mask), title);
}

DialogRig::Outcome DialogRig::run(DosMachine& dos, const std::vector<std::string>& keys,
                                  std::string mask, const std::string& title) {
    console_.addKeys(keys);
    Outcome outcome;
    try {
        outcome.result = fileOpenDialogAt(console_, dos, title, mask, {}, extras);
    } catch (const KeyScriptExhausted&) {
        // Only running out of keys is caught; any other exception, such as a fatal error, reaches
        // the test.
        outcome.result.reset();
    }
    outcome.mask = mask;
    return outcome;
}

std::string DialogRig::text(int row, int column, int width) const {
    // Columns count from 1 and the string from 0. The cut comes before the translation, because in
    // UTF-8 a box character takes three bytes and offsets would no longer be columns.
    return utf8Text(screen().rowText(row).substr(static_cast<std::size_t>(column - 1),
                                                 static_cast<std::size_t>(width)));
}

void DialogRig::captureBeforeKey(std::size_t index) {
    // The copy is made when the key is about to be read. If that key is never reached, captured()
    // throws from at().
    console_.beforeKey(index,
                       [this, index] { captures_.insert_or_assign(index, console_.screen()); });
}

std::string DialogRig::capturedText(std::size_t index, int row, int column, int width) const {
    return utf8Text(captured(index).rowText(row).substr(static_cast<std::size_t>(column - 1),
                                                        static_cast<std::size_t>(width)));
}

std::string DialogRig::colours(int row, int column) const {
    const Cell& cell = screen().cell(row, column);
    return std::to_string(cell.text) + "/" + std::to_string(cell.background);
}

std::string DialogRig::scratchDirectory() const {
    std::error_code ignored;
    // With the error code, a missing directory yields an empty walk and so "", not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(tree.path("c/TMP"), ignored)) {
        if (entry.is_directory() && entry.path().filename().string().size() == 6) {
            return entry.path().string();
        }
    }
    return "";
}

}  // namespace fileopen::test
