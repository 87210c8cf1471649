#include "platform/dos/dircommand.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dirformat.h"
#include "platform/dos/dirorder.h"
#include "platform/dos/dirswitches.h"
#include "platform/dos/dospath.h"
#include "platform/dos/fileservices.h"
#include "platform/dos/hosterrors.h"
#include "platform/dos/masks.h"
#include "platform/dos/parallel.h"

namespace fileopen {

namespace {

struct ListingTarget {
    std::string message;
    Drive* drive = nullptr;
    DirectoryPath path;
    std::string mask;
};

std::string messageFor(int error) {
    if (error == dosError::accessDenied) {
        return "Access denied";
    }
    return "Path not found";
}

void tellScreen(CommandOutput& result, std::string_view message) {
    result.screen.append(message).append(lineEnd);
}

// The target of an argument whose last component is the mask; the rest names the
// directory, the current one of the drive when there is no rest.
ListingTarget maskTarget(DosFileSystem& fileSystem, const std::string& argument,
                         ListingTarget target) {
    const std::size_t cut = argument.find_last_of("\\/:");
    const std::string parent = cut == std::string::npos ? "" : argument.substr(0, cut + 1);
    target.mask = cut == std::string::npos ? argument : argument.substr(cut + 1);
    if (parent.empty()) {
        target.path = target.drive->current;
        return target;
    }
    DirectoryLocation location = resolveDirectory(fileSystem, parent);
    if (location.error != 0) {
        target.message = messageFor(location.error);
        return target;
    }
    target.path = std::move(location.path);
    return target;
}

// The directory a DIR argument lists and the mask it applies: a path that names a
// directory lists all of it, else the last component is the mask.
ListingTarget targetOf(DosFileSystem& fileSystem, const std::string& argument) {
    ListingTarget target;
    const DosPathParts parts = splitDosPath(argument);
    const char letter = parts.drive != 0 ? parts.drive : fileSystem.currentDrive;
    target.drive = fileSystem.findDrive(letter);
    if (target.drive == nullptr) {
        target.message = "Invalid drive specification";
        return target;
    }
    target.mask = "*.*";
    if (argument.empty()) {
        target.path = target.drive->current;
        return target;
    }
    const bool namesDirectory = parts.components.empty() || parts.endsWithSeparator ||
                                parts.components.back() == "." || parts.components.back() == "..";
    const bool wildcards = !parts.components.empty() && hasWildcards(parts.components.back());
    if (namesDirectory || !wildcards) {
        DirectoryLocation location = resolveDirectory(fileSystem, argument);
        if (location.error == 0) {
            target.path = std::move(location.path);
            return target;
        }
        if (namesDirectory) {
            target.message = messageFor(location.error);
            return target;
        }
    }
    return maskTarget(fileSystem, argument, std::move(target));
}

bool admits(const AttributeFilter& filter, const HostDirectory& directory, const HostEntry& entry) {
    const auto fits = [](Wanted wanted, bool has) {
        return wanted == Wanted::any || (wanted == Wanted::with) == has;
    };
    if (!fits(filter.directory, entry.isDirectory())) {
        return false;
    }
    if (filter.withHidden && filter.hidden == Wanted::any) {
        return true;  // whether it is hidden does not matter: its name is left unread
    }
    const bool hidden = directory.hidden(entry);
    return (!hidden || filter.withHidden) && fits(filter.hidden, hidden);
}

// Entries the selection tests in one piece of work: enough to be worth a thread.
constexpr std::size_t selectionPiece = 16384;

// The entry numbers of the entries the filter and the mask let through, in name
// order, or in entry order (that of the host names) when not `byName`. The
// entries are tested side by side in pieces, each marking what it lets through
// and counting it; then each piece puts its entries in their place, so that the
// selection is made in one array of its final size.
std::vector<std::uint32_t> selectedEntries(const HostDirectory& directory,
                                           const AttributeFilter& filter, const DosMask& mask,
                                           bool byName, WorkerPool& workers) {
    const std::size_t count = directory.size();
    const std::size_t pieces = (count + selectionPiece - 1) / selectionPiece;
    const auto entryAt = [&](std::size_t k) {
        return byName ? directory.byDosName[k] : static_cast<std::uint32_t>(k);
    };
    const auto endOf = [&](std::size_t piece) {
        return std::min(count, (piece + 1) * selectionPiece);
    };
    std::vector<std::uint8_t> through(count);
    std::vector<std::size_t> firsts(pieces + 1, 0);  // where each piece's selection begins
    workers.forEachPiece(pieces, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t piece = begin; piece < end; ++piece) {
            std::size_t let = 0;
            for (std::size_t k = piece * selectionPiece; k < endOf(piece); ++k) {
                const HostEntry& entry = directory.entries[entryAt(k)];
                through[k] =
                    matchesMask(mask, entry.dos) && admits(filter, directory, entry) ? 1 : 0;
                let += through[k];
            }
            firsts[piece + 1] = let;
        }
    });
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        firsts[piece + 1] += firsts[piece];
    }
    std::vector<std::uint32_t> selected(firsts[pieces]);
    workers.forEachPiece(pieces, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t piece = begin; piece < end; ++piece) {
            std::size_t at = firsts[piece];
            for (std::size_t k = piece * selectionPiece; k < endOf(piece); ++k) {
                if (through[k] != 0) {
                    selected[at++] = entryAt(k);
                }
            }
        }
    });
    return selected;
}

// Which of "." and ".." a listing shows: below a drive's root, when the filter
// lets directories through that are not hidden and the mask matches them.
struct DotEntries {
    bool dot = false;
    bool dotDot = false;

    std::size_t count() const { return (dot ? 1 : 0) + (dotDot ? 1 : 0); }
};

DotEntries dotEntriesOf(const DirectoryPath& path, const AttributeFilter& filter,
                        const DosMask& mask) {
    const bool shown =
        !path.empty() && filter.directory != Wanted::without && filter.hidden != Wanted::with;
    return {shown && matchesMask(mask, "."), shown && matchesMask(mask, "..")};
}

std::time_t modifiedTime(const Drive& drive, const DirectoryPath& path) {
    const Opened directory = openBeneath(drive.tree, relativeHostPath(path), O_PATH);
    struct stat status {};
    return directory.error == 0 && fstat(directory.fd.get(), &status) == 0 ? status.st_mtim.tv_sec
                                                                           : 0;
}

std::uint64_t bytesFree(const Drive& drive, const DirectoryPath& path) {
    const Opened directory = openBeneath(drive.tree, relativeHostPath(path), O_PATH);
    struct statvfs status {};
    if (directory.error != 0 || fstatvfs(directory.fd.get(), &status) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

void appendDotLines(std::string& out, const ListingTarget& target, DotEntries dots,
                    TimeText& times) {
    if (dots.dot) {
        appendDotLine(out, ".", modifiedTime(*target.drive, target.path), times);
    }
    if (dots.dotDot) {
        DirectoryPath parent = target.path;
        parent.pop_back();
        appendDotLine(out, "..", modifiedTime(*target.drive, parent), times);
    }
}

// The selection of one listing and the order it goes out in: positions into
// `selected`, all of them in `positions`, or (without /O, and for the name order)
// the selection as it stands, forwards or backwards.
struct ListingPlan {
    const HostDirectory& directory;
    WorkerPool& workers;  // that read the sizes and times
    std::vector<std::uint32_t> selected;
    std::vector<std::uint32_t> positions;  // empty: the selection's own order
    bool backwards = false;
    std::vector<EntryStatus> status;        // by position, read ahead when the order needed it
    const StatusRead* statusNow = nullptr;  // what reading the listing learnt of them

    std::size_t size() const { return selected.size(); }
    std::uint32_t position(std::size_t k) const {
        if (!positions.empty()) {
            return positions[k];
        }
        return static_cast<std::uint32_t>(backwards ? selected.size() - 1 - k : k);
    }
};

// Entries whose sizes and times are read together, side by side, and then written
// out: enough for every core, little memory.
constexpr std::size_t linesPerStep = 32768;

// Entry lines made in one piece of work, and pieces made in one batch side by
// side: enough to be worth a thread, and a batch's text is little memory.
constexpr std::size_t linesPiece = 512;
constexpr std::size_t piecesPerBatch = 16;

// What the lines of one piece of a step hold: their length, the span of their
// times and the bytes of their entries.
struct PieceOfLines {
    std::size_t length = 0;
    std::time_t first = 0;
    std::time_t last = 0;
    std::uint64_t bytes = 0;
};

using StatusAt = std::function<const EntryStatus&(std::size_t)>;

// Where piece `piece` of `pieces` over `count` lines begins.
std::size_t firstLineOf(std::size_t count, std::size_t pieces, std::size_t piece) {
    return count * piece / pieces;
}

// The lengths, times and bytes of the lines of the plan's entries [start, start +
// step.size()), whose entry numbers are `step`, in `pieces` pieces, side by side.
std::vector<PieceOfLines> piecesOfLines(const ListingPlan& plan,
                                        const std::vector<std::uint32_t>& step, std::size_t start,
                                        const StatusAt& statusAt, std::size_t pieces) {
    const std::size_t count = step.size();
    std::vector<PieceOfLines> spans(pieces);
    plan.workers.forEachPiece(pieces, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t piece = begin; piece < end; ++piece) {
            PieceOfLines& span = spans[piece];
            span.first = statusAt(start + firstLineOf(count, pieces, piece)).modified;
            span.last = span.first;
            for (std::size_t j = firstLineOf(count, pieces, piece);
                 j < firstLineOf(count, pieces, piece + 1); ++j) {
                const EntryStatus& entryStatus = statusAt(start + j);
                span.length += entryLineLength(plan.directory.entries[step[j]], entryStatus);
                span.first = std::min(span.first, entryStatus.modified);
                span.last = std::max(span.last, entryStatus.modified);
                span.bytes += static_cast<std::uint64_t>(entryStatus.size);
            }
        }
    });
    return spans;
}

// The lines of the pieces [from, to) of `spans`, made side by side, each piece
// writing at its place at the end of the output.
void appendPiecesLines(const ListingPlan& plan, const std::vector<std::uint32_t>& step,
                       std::size_t start, const StatusAt& statusAt,
                       const std::vector<PieceOfLines>& spans, std::size_t from, std::size_t to,
                       const LocalTimes& local, CommandOutput& result) {
    const std::size_t count = step.size();
    const std::size_t pieces = spans.size();
    std::vector<std::size_t> ends(to - from + 1, result.output.size());
    for (std::size_t piece = from; piece < to; ++piece) {
        ends[piece - from + 1] = ends[piece - from] + spans[piece].length;
    }
    result.output.resize(ends.back());
    char* const out = result.output.data();
    plan.workers.forEachPiece(to - from, 1, [&](std::size_t begin, std::size_t end) {
        std::string line;
        for (std::size_t piece = from + begin; piece < from + end; ++piece) {
            TimeText times(&local);
            std::size_t at = ends[piece - from];
            for (std::size_t j = firstLineOf(count, pieces, piece);
                 j < firstLineOf(count, pieces, piece + 1); ++j) {
                line.clear();
                appendEntryLine(line, plan.directory.entries[step[j]], statusAt(start + j), times);
                std::copy(line.begin(), line.end(), out + at);
                at += line.size();
            }
        }
    });
}

// The lines of the plan's entries [start, start + step.size()), whose entry
// numbers are `step`, passed on block by block; gives the bytes the entries hold.
// The lengths and times of the lines are taken side by side in pieces; where
// `local` then covers their times (at most a day of host time to learn for each
// line), the pieces of a batch write their lines side by side and each batch is
// passed on; else the lines are made one after another.
std::uint64_t appendStepLines(const ListingPlan& plan, const std::vector<std::uint32_t>& step,
                              std::size_t start, const StatusAt& statusAt, LocalTimes& local,
                              TimeText& times, CommandOutput& result) {
    const std::size_t count = step.size();
    std::uint64_t bytes = 0;
    if (count >= 2 * linesPiece) {
        const std::vector<PieceOfLines> spans =
            piecesOfLines(plan, step, start, statusAt, count / linesPiece);
        std::time_t first = spans.front().first;
        std::time_t last = spans.front().last;
        for (const PieceOfLines& span : spans) {
            first = std::min(first, span.first);
            last = std::max(last, span.last);
            bytes += span.bytes;
        }
        if (local.cover(first, last, count)) {
            for (std::size_t from = 0; from < spans.size(); from += piecesPerBatch) {
                appendPiecesLines(plan, step, start, statusAt, spans, from,
                                  std::min(spans.size(), from + piecesPerBatch), local, result);
                passOnOutput(result, false);
            }
            return bytes;
        }
        bytes = 0;
    }
    for (std::size_t j = 0; j < count; ++j) {
        const EntryStatus& entryStatus = statusAt(start + j);
        appendEntryLine(result.output, plan.directory.entries[step[j]], entryStatus, times);
        bytes += static_cast<std::uint64_t>(entryStatus.size);
        passOnOutput(result, false);
    }
    return bytes;
}

// The entry lines in listing order, a step at a time, passed on block by block;
// gives the bytes the entries hold, or a DOS code in `error`.
std::uint64_t appendEntryLines(const HostTree& tree, std::string_view relative,
                               const ListingPlan& plan, TimeText& times, CommandOutput& result,
                               int& error) {
    std::uint64_t bytes = 0;
    std::vector<std::uint32_t> step;
    std::vector<EntryStatus> status;
    LocalTimes local;
    for (std::size_t start = 0; start < plan.size(); start += linesPerStep) {
        const std::size_t end = std::min(plan.size(), start + linesPerStep);
        step.clear();
        for (std::size_t k = start; k < end; ++k) {
            step.push_back(plan.selected[plan.position(k)]);
        }
        if (plan.status.empty()) {
            error = readEntryStatus(tree, relative, plan.directory, step, status, plan.workers,
                                    plan.statusNow);
            if (error != 0) {
                return bytes;
            }
        }
        const std::function<const EntryStatus&(std::size_t)> statusAt =
            [&](std::size_t k) -> const EntryStatus& {
            return plan.status.empty() ? status[k - start] : plan.status[plan.position(k)];
        };
        bytes += appendStepLines(plan, step, start, statusAt, local, times, result);
    }
    return bytes;
}

void writeBareListing(const ListingPlan& plan, CommandOutput& result) {
    for (std::size_t k = 0; k < plan.size(); ++k) {
        const HostEntry& entry = plan.directory.entries[plan.selected[plan.position(k)]];
        result.output.append(HostDirectory::dosName(entry)).append(lineEnd);
        passOnOutput(result, false);
    }
    if (plan.size() == 0) {
        tellScreen(result, "File not found");
    }
}

void writeFullListing(const ListingTarget& target, DotEntries dots, const ListingPlan& plan,
                      CommandOutput& result) {
    appendHeader(result.output, *target.drive, target.path);
    if (plan.size() == 0 && dots.count() == 0) {
        tellScreen(result, "File not found");
        return;
    }
    TimeText times;
    appendDotLines(result.output, target, dots, times);
    int error = 0;
    const std::uint64_t bytes = appendEntryLines(target.drive->tree, relativeHostPath(target.path),
                                                 plan, times, result, error);
    if (error != 0) {
        tellScreen(result, messageFor(error));
        return;
    }
    appendSummary(result.output, plan.size() + dots.count(), bytes,
                  bytesFree(*target.drive, target.path));
}

// What the listing selects, and in which order it lists it. Without /O that is
// the order of the entries, which the selection then has as it stands.
int planListing(const HostTree& tree, std::string_view relative, const DirOptions& options,
                const DosMask& mask, ListingPlan& plan) {
    plan.selected =
        selectedEntries(plan.directory, options.filter, mask, !options.order.empty(), plan.workers);
    if (options.order.empty()) {
        return 0;
    }
    if (orderNeedsStatus(options.order)) {
        if (const int error = readEntryStatus(tree, relative, plan.directory, plan.selected,
                                              plan.status, plan.workers, plan.statusNow);
            error != 0) {
            return error;
        }
    }
    if (isNameOrder(options.order)) {
        plan.backwards = options.order.front().descending;
    } else {
        plan.positions = listingOrder(plan.directory, plan.selected, options.order, plan.status);
    }
    return 0;
}

void writeListing(DosFileSystem& fileSystem, const ListingTarget& target, const DirOptions& options,
                  CommandOutput& result) {
    const HostTree& tree = target.drive->tree;
    const std::string relative = relativeHostPath(target.path);
    DirectoryRead read = fileSystem.cache.get(tree, relative);
    if (read.error != 0) {
        tellScreen(result, messageFor(read.error));
        return;
    }
    const DosMask mask = parseMask(target.mask);
    ListingPlan plan{*read.directory, fileSystem.cache.workers(), {}, {}, false, {},
                     &read.statusNow};
    if (const int error = planListing(tree, relative, options, mask, plan); error != 0) {
        tellScreen(result, messageFor(error));
        return;
    }
    if (options.bare) {
        writeBareListing(plan, result);
        return;
    }
    writeFullListing(target, dotEntriesOf(target.path, options.filter, mask), plan, result);
}

}  // namespace

void passOnOutput(CommandOutput& result, bool all) {
    constexpr std::size_t block = std::size_t{64} * 1024;
    if (result.file < 0 || (!all && result.output.size() < block)) {
        return;
    }
    if (result.writeError == 0) {
        result.writeError = writeAll(result.file, result.output);
    }
    result.output.clear();
}

void listDirectory(DosFileSystem& fileSystem, std::string_view arguments, CommandOutput& result) {
    const DirOptions options = parseDirArguments(arguments);
    if (!options.message.empty()) {
        tellScreen(result, options.message);
        return;
    }
    const ListingTarget target = targetOf(fileSystem, options.path);
    if (!target.message.empty()) {
        tellScreen(result, target.message);
        return;
    }
    writeListing(fileSystem, target, options, result);
}

}  // namespace fileopen
