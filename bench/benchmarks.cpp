// Benchmarks of the in-process steps of the dialog over fixture directories of the
// sizes in BENCH_SIZES (default 100, 10,000 and 100,000 files): the 8.3 names, the
// DIR listing, its conversion into records, the whole relist, the dialog from start
// to its first key, a scrolling key in a pane, what the terminal layer sends for
// one changed row; and the decoding of a paste of mouse reports. A fixture is
// taken from BENCH_FIXTURES/fx-N where that directory exists (bench/run makes them
// there); otherwise it is made on first use in a temporary directory and removed
// at the end.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/fixtures.h"
#include "bench/ptyterminal.h"
#include "dialog/dialog.h"
#include "fileopen/fileopen.h"
#include "platform/console/keydecoder.h"
#include "platform/console/keys.h"
#include "platform/dos/shortnames.h"
#include "platform/errortrap.h"

namespace fileopen::bench {

namespace {

// The fixture sizes to run: BENCH_SIZES, a list of counts, or the default ones.
std::vector<std::int64_t> fileCounts() {
    const char* listed = std::getenv("BENCH_SIZES");
    std::istringstream text(listed != nullptr ? listed : "100 10000 100000");
    std::vector<std::int64_t> counts;
    for (std::int64_t count = 0; text >> count;) {
        counts.push_back(count);
    }
    return counts;
}

// BENCH_FIXTURES/fx-COUNT, where it is a directory.
std::optional<std::string> cachedFixture(std::int64_t count) {
    const char* cache = std::getenv("BENCH_FIXTURES");
    if (cache == nullptr || cache[0] == '\0') {
        return std::nullopt;
    }
    const std::string path = std::string(cache) + "/fx-" + std::to_string(count);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return path;
}

// A console whose every key is Esc and that shows nothing.
class EscConsole : public Console {
  protected:
    void show(const TextScreen&) override {}
    std::string nextKey() override { return keys::esc; }
    void ring() override {}
};

// The fixtures, each made on first use under one temporary directory.
class Fixtures {
  public:
    Fixtures() : root_(makeTemporaryDirectory("fileopen-bench")) {
        mkdir((root_ + "/temp").c_str(), 0700);
    }
    Fixtures(const Fixtures&) = delete;
    Fixtures& operator=(const Fixtures&) = delete;
    ~Fixtures() { removeTree(root_); }

    // The host directory holding a fixture of this many files.
    const std::string& directory(std::int64_t count) {
        auto found = made_.find(count);
        if (found == made_.end()) {
            const std::optional<std::string> cached = cachedFixture(count);
            found = made_.emplace(count, cached ? *cached : madeFixture(count)).first;
        }
        return found->second;
    }

    // A machine with the fixture as C: and the scratch place as T: (TEMP), so that
    // the scratch files never change the listed directory; its error trap is on,
    // as the dialog leaves it.
    DosMachine machine(std::int64_t count) {
        const std::string& files = directory(count);
        Environment environment{{"TEMP", root_ + "/temp"}, {"COMSPEC", "C:\\COMMAND.COM"}};
        DosMachine made({{'C', files}, {'T', root_ + "/temp"}}, environment, files);
        dosServices(made).errorTrap.on = true;
        return made;
    }

  private:
    std::string madeFixture(std::int64_t count) const {
        const std::string path = root_ + "/files" + std::to_string(count);
        mkdir(path.c_str(), 0755);
        makeFixture(path, static_cast<std::size_t>(count));
        return path;
    }

    std::string root_;
    std::map<std::int64_t, std::string> made_;
};

std::vector<std::string> hostNames(const std::string& directory) {
    std::vector<std::string> names;
    DIR* stream = opendir(directory.c_str());
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(stream);
    return names;
}

// A dialog record over a machine, its scratch files on T:.
struct DialogSetup {
    std::string title =
        "Datei \x94"
        "ffnen";
    std::string mask = "*.*";
    Dialog dialog;

    DialogSetup(Console& console, DosMachine& machine)
        : dialog(console, dosServices(machine), title, mask) {
        dialog.nameText = mask;
        dialog.nameLength = static_cast<int>(mask.size());
        dialog.tempDir = "T:\\";
        dialog.tempFiles = {"T:\\dummy1.tmp", "T:\\dummy2.tmp", "T:\\dummy3.tmp", "T:\\dummy4.tmp"};
        dialog.dos.setDriveLetters("ACT");
    }
};

void shortNames(benchmark::State& state, Fixtures& fixtures) {
    const std::vector<std::string> names = hostNames(fixtures.directory(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(assignShortNames(names));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

void dirCommand(benchmark::State& state, Fixtures& fixtures, bool cold) {
    std::optional<DosMachine> dos = fixtures.machine(state.range(0));
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            dos = fixtures.machine(state.range(0));
            state.ResumeTiming();
        }
        dos->runCommand("DIR *.* /A-D /ON >T:\\LIST.TXT");
    }
    dosServices(*dos).deleteFile("T:\\LIST.TXT");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void convertListingStep(benchmark::State& state, Fixtures& fixtures) {
    DosMachine machine = fixtures.machine(state.range(0));
    DosServices& dos = dosServices(machine);
    dos.runCommand("DIR *.* /A-D /ON >T:\\LIST.TXT");
    for (auto _ : state) {
        const int raw = dos.openForReading("T:\\LIST.TXT").value_or(0);
        const int records = dos.openForWriting("T:\\RECORDS.TXT").value_or(0);
        convertListing(dos, raw, records);
        dos.closeFile(raw);
        dos.closeFile(records);
    }
    dos.deleteFile("T:\\LIST.TXT");
    dos.deleteFile("T:\\RECORDS.TXT");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void relistStep(benchmark::State& state, Fixtures& fixtures, bool cold) {
    EscConsole console;
    std::optional<DosMachine> dos = fixtures.machine(state.range(0));
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            dos = fixtures.machine(state.range(0));
            state.ResumeTiming();
        }
        DialogSetup setup(console, *dos);
        relist(setup.dialog);
    }
    DialogSetup last(console, *dos);
    deleteTempFiles(last.dialog);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// From the start of the dialog, first call of a run, to its first key (Esc).
void wholeDialog(benchmark::State& state, Fixtures& fixtures) {
    EscConsole console;
    for (auto _ : state) {
        state.PauseTiming();
        DosMachine dos = fixtures.machine(state.range(0));
        std::string mask = "*.*";
        const std::string title =
            "Datei \x94"
            "ffnen";
        state.ResumeTiming();
        benchmark::DoNotOptimize(fileOpenDialog(console, dos, title, mask));
    }
}

// A pane after a relist, its window in the middle of the file list.
struct PaneSetup {
    EscConsole console;
    DosMachine dos;
    DialogSetup setup;
    std::int64_t middle;

    PaneSetup(Fixtures& fixtures, std::int64_t count)
        : dos(fixtures.machine(count)), setup(console, dos), middle(count / 2) {
        relist(setup.dialog);
    }
    ~PaneSetup() { deleteTempFiles(setup.dialog); }
};

// Down on the last row of the window: the window scrolls by one record.
void paneDown(benchmark::State& state, Fixtures& fixtures) {
    PaneSetup pane(fixtures, state.range(0));
    Dialog& dialog = pane.setup.dialog;
    for (auto _ : state) {
        dialog.pane = ListPane{true, 10, pane.middle};
        drawFileList(dialog);
    }
}

void paneEnd(benchmark::State& state, Fixtures& fixtures) {
    PaneSetup pane(fixtures, state.range(0));
    Dialog& dialog = pane.setup.dialog;
    for (auto _ : state) {
        dialog.pane = ListPane{true, dialog.fileCount, dialog.fileCount};
        drawFileList(dialog);
    }
}

// One row of the screen model changed, brought to the terminal.
void terminalOneRow(benchmark::State& state) {
    PtyTerminal terminal;
    Console& console = terminal.console();
    console.setColour(0, 7);
    console.clearScreen();
    console.present();
    const std::uint64_t before = terminal.settledBytes();
    std::int64_t flip = 0;
    for (auto _ : state) {
        console.locate(12, 24);
        console.printText(++flip % 2 == 0 ? "README  .TXT" : "MAKEFILE    ");
        console.present();
    }
    state.counters["bytes"] = benchmark::Counter(
        static_cast<double>(terminal.settledBytes() - before) / static_cast<double>(flip));
}

// The dialog's file pane on the terminal: a Down inside the window (the highlight
// moves one row), or one that scrolls the window (all ten rows change).
void terminalPaneKey(benchmark::State& state, Fixtures& fixtures, bool scroll) {
    PtyTerminal terminal;
    DosMachine dos = fixtures.machine(state.range(0));
    DialogSetup setup(terminal.console(), dos);
    Dialog& dialog = setup.dialog;
    relist(dialog);
    const std::int64_t middle = dialog.fileCount / 2;
    dialog.pane = ListPane{true, 4, middle};
    drawFileList(dialog);
    terminal.console().present();
    const std::uint64_t before = terminal.settledBytes();
    std::int64_t keys = 0;
    for (auto _ : state) {
        const bool odd = ++keys % 2 != 0;
        dialog.pane = scroll ? ListPane{true, 9, middle + (odd ? 1 : 0)}
                             : ListPane{true, odd ? 5 : 4, middle};
        drawFileList(dialog);
        terminal.console().present();
    }
    state.counters["bytes"] = benchmark::Counter(
        static_cast<double>(terminal.settledBytes() - before) / static_cast<double>(keys));
    deleteTempFiles(dialog);
}

// A paste of mouse reports (SGR clicks, press and release) that arrives at once,
// decoded into events.
void pastedMouseReports(benchmark::State& state) {
    const std::int64_t reports = state.range(0);
    std::string pasted;
    for (std::int64_t report = 0; report < reports; ++report) {
        const std::string cell =
            std::to_string(report % 80 + 1) + ";" + std::to_string(report / 80 % 25 + 1);
        pasted += "\x1b[<0;" + cell + (report % 2 == 0 ? "M" : "m");
    }
    std::int64_t events = 0;
    for (auto _ : state) {
        KeyDecoder decoder(std::chrono::milliseconds(25));
        decoder.feed(pasted, std::chrono::milliseconds(0));
        const std::chrono::milliseconds later(1000);
        while (!decoder.nextInput(later).empty()) {
            ++events;
        }
    }
    state.counters["reports/s"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}

void registerSizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t count : fileCounts()) {
        benchmark->Arg(count);
    }
}

void registerAll(Fixtures& fixtures) {
    using benchmark::RegisterBenchmark;
    const auto ms = benchmark::kMillisecond;
    const auto us = benchmark::kMicrosecond;
    registerSizes(RegisterBenchmark("ShortNames", shortNames, std::ref(fixtures))->Unit(ms));
    registerSizes(
        RegisterBenchmark("DirCommand/warm", dirCommand, std::ref(fixtures), false)->Unit(ms));
    registerSizes(
        RegisterBenchmark("DirCommand/cold", dirCommand, std::ref(fixtures), true)->Unit(ms));
    registerSizes(
        RegisterBenchmark("ConvertListing", convertListingStep, std::ref(fixtures))->Unit(ms));
    registerSizes(
        RegisterBenchmark("Relist/warm", relistStep, std::ref(fixtures), false)->Unit(ms));
    registerSizes(RegisterBenchmark("Relist/cold", relistStep, std::ref(fixtures), true)->Unit(ms));
    registerSizes(RegisterBenchmark("WholeDialog", wholeDialog, std::ref(fixtures))->Unit(ms));
    registerSizes(RegisterBenchmark("PaneDown", paneDown, std::ref(fixtures))->Unit(us));
    registerSizes(RegisterBenchmark("PaneEnd", paneEnd, std::ref(fixtures))->Unit(us));
    RegisterBenchmark("TerminalOneRow", terminalOneRow)->Unit(us);
    RegisterBenchmark("PastedMouseReports", pastedMouseReports)
        ->ArgName("reports")
        ->Arg(100)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(ms);
    registerSizes(
        RegisterBenchmark("TerminalDown/window", terminalPaneKey, std::ref(fixtures), false)
            ->Unit(us));
    registerSizes(
        RegisterBenchmark("TerminalDown/scroll", terminalPaneKey, std::ref(fixtures), true)
            ->Unit(us));
}

}  // namespace

}  // namespace fileopen::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fileopen::bench::Fixtures fixtures;
    fileopen::bench::registerAll(fixtures);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
