/*
 * Builds directories of made-up files and subdirectories. A seeded Random drives the choices:
 * fileName rolls one kind of name, and a NameSet accepts or refuses it. fixtureFileNames first
 * takes the subdirectory names, because both share one parent, then draws until it has enough.
 * makeFixture puts both lists on disk, with a second Random for sizes and times, so that those
 * draws leave the names alone. An added or dropped draw changes the draws after it.
 */
#include "bench/fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace fileopen::bench {

namespace {

constexpr std::size_t longestName = 250;  // bytes

// A small deterministic generator, so that every run sees the same fixture.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed * 2654435761ULL + 1) {}
    // One step of a linear congruential generator, modulo 2^64 by unsigned wrap-around. The low
    // bits of such a state repeat after short periods, so only the top 31 are returned: 0 to
    // 2147483647.
    std::uint64_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return state_ >> 33;
    }
    // The limit must not be 0, and one above 2^31 would leave its upper values unreached.
    std::size_t below(std::size_t limit) { return static_cast<std::size_t>(next() % limit); }
    // Both ends are included: between(1, 4) is 1 + below(4).
    std::size_t between(std::size_t low, std::size_t high) { return low + below(high - low + 1); }
    template <typename T, std::size_t N>
    T pick(const std::array<T, N>& choices) {
        return choices[below(N)];
    }

  private:
    std::uint64_t state_;
};

// titled() relies on a lower-case ASCII first letter, and longName() on one byte per character, as
// it may cut a word anywhere.
constexpr std::array<std::string_view, 64> words = {
    "report",    "budget",   "invoice",  "notes",     "draft",    "final",     "summary",
    "meeting",   "project",  "backup",   "config",    "data",     "results",   "analysis",
    "proposal",  "contract", "letter",   "schedule",  "plan",     "design",    "review",
    "minutes",   "todo",     "archive",  "index",     "readme",   "changelog", "install",
    "setup",     "client",   "server",   "parser",    "utils",    "test",      "main",
    "helper",    "module",   "widget",   "layout",    "render",   "buffer",    "cache",
    "queue",     "stream",   "socket",   "thread",    "session",  "photo",     "holiday",
    "family",    "wedding",  "birthday", "scan",      "receipt",  "statement", "tax",
    "quarterly", "customer", "release",  "inventory", "training", "travel",    "expenses",
    "overview"};

constexpr std::array<std::string_view, 28> documentExtensions = {
    "txt", "md",  "pdf", "docx", "xlsx", "csv", "json", "xml",   "log", "gz",
    "zip", "jpg", "JPG", "png",  "mp3",  "mp4", "cpp",  "h",     "hpp", "c",
    "py",  "sh",  "ini", "html", "css",  "js",  "bak",  "tar.gz"};
constexpr std::array<std::string_view, 10> sourceExtensions = {"cpp", "h",  "hpp", "c",    "py",
                                                               "sh",  "js", "rs",  "java", "go"};
constexpr std::array<std::string_view, 4> logExtensions = {"log", "log.gz", "csv", "json"};
constexpr std::array<std::string_view, 3> cameraExtensions = {"jpg", "JPG", "heic"};
constexpr std::array<std::string_view, 3> separators = {" ", "_", "-"};
constexpr std::array<std::string_view, 2> joiners = {"_", "-"};

// Accented Latin, Cyrillic and double-width CJK, in UTF-8.
constexpr std::array<std::string_view, 10> nonAsciiStems = {
    "r\xc3\xa9sum\xc3\xa9",
    "donn\xc3\xa9"
    "es_brutes",
    "\xc3\x9c"
    "bersicht",
    "caf\xc3\xa9-menu",
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xa2",
    "\xe5\x86\x99\xe7\x9c\x9f",
    "\xd0\xbe\xd1\x82\xd1\x87\xd1\x91\xd1\x82",
    "fa\xc3\xa7"
    "ade",
    "na\xc3\xafve-bayes",
    "\xe6\x9d\xb1\xe4\xba\xac-\xe6\x97\x85\xe8\xa1\x8c"};

// Pads with zeros on the left but never cuts: number(7, 2) is "07", number(2021, 4) stays "2021".
std::string number(std::size_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string word(Random& random) {
    return std::string(random.pick(words));
}

std::string titled(Random& random) {
    std::string text = word(random);
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string withExtension(std::string stem, std::string_view extension) {
    return stem + "." + std::string(extension);
}

// A date of 2015-2024 as its three parts.
struct Date {
    std::size_t year, month, day;
};

// The day stops at 28 so that it exists in every month. The braces fix the order of the draws:
// year, month, day.
Date date(Random& random) {
    return {random.between(2015, 2024), random.between(1, 12), random.between(1, 28)};
}

std::string cameraName(Random& random) {
    const Date d = date(random);
    return withExtension("IMG_" + number(d.year, 4) + number(d.month, 2) + number(d.day, 2) + "_" +
                             number(random.below(240000), 6),
                         random.pick(cameraExtensions));
}

std::string cameraShortName(Random& random) {
    return "DSC" + number(random.below(100000), 5) + ".JPG";
}

// "Budget Meeting Final Notes (2).docx"
std::string documentName(Random& random) {
    std::string stem = titled(random);
    for (std::size_t i = random.between(1, 4); i > 0; --i) {
        stem += " " + titled(random);
    }
    if (random.below(10) < 3) {
        stem += " (" + std::to_string(random.between(1, 9)) + ")";
    }
    return withExtension(stem, random.pick(documentExtensions));
}

// "socket_buffer.cpp"
std::string sourceName(Random& random) {
    const std::string_view joiner = random.pick(joiners);
    std::string stem = word(random);
    for (std::size_t i = random.below(3); i > 0; --i) {
        stem += std::string(joiner) + word(random);
    }
    return withExtension(stem, random.pick(sourceExtensions));
}

// "server-2021-03-17.log.gz"
std::string logName(Random& random) {
    const Date d = date(random);
    return withExtension(
        word(random) + "-" + number(d.year, 4) + "-" + number(d.month, 2) + "-" + number(d.day, 2),
        random.pick(logExtensions));
}

// One to four letters and digits, no extension.
std::string shortName(Random& random) {
    constexpr std::string_view characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name;
    for (std::size_t i = random.between(1, 4); i > 0; --i) {
        // The first character may be "0", which startsWell() refuses; a suffix does not change
        // that, so fixtureFileNames() then draws another name.
        name += characters[random.below(characters.size())];
    }
    return name;
}

// "2019 Tax Receipt.pdf"
std::string yearName(Random& random) {
    return withExtension(
        std::to_string(date(random).year) + " " + titled(random) + " " + titled(random),
        random.pick(documentExtensions));
}

// Words up to 60 to 250 bytes in all, the extension included.
std::string longName(Random& random) {
    const std::string_view extension = random.pick(documentExtensions);
    // The stem gets the total less the dot and the extension: with 100 drawn and "docx", 100 - 1 -
    // 4 = 95 bytes.
    const std::size_t target = random.between(60, longestName) - 1 - extension.size();
    std::string stem = titled(random);
    while (stem.size() < target) {
        stem += std::string(random.pick(separators)) + word(random);
    }
    // The last word may overshoot the target, so the cut can fall inside it.
    stem.resize(target);
    return withExtension(stem, extension);
}

std::string nonAsciiName(Random& random) {
    std::string stem(random.pick(nonAsciiStems));
    if (random.below(2) == 0) {
        stem += "-" + std::to_string(random.below(1000));
    }
    return withExtension(stem, random.pick(documentExtensions));
}

// "Projects", "socket-cache", "Travel 2019", "Meeting notes budget ..." (70 bytes).
std::string pluralName(Random& random) {
    const std::string name = titled(random);
    return name.back() == 's' ? name : name + "s";
}

std::string pairName(Random& random) {
    return word(random) + "-" + word(random);
}

std::string yearDirectoryName(Random& random) {
    return titled(random) + " " + std::to_string(date(random).year);
}

std::string longDirectoryName(Random& random) {
    std::string name = titled(random);
    // Ends at the first word that reaches 70, so the result has 70 to 79 bytes: the longest words
    // have nine letters.
    while (name.size() < 70) {
        name += " " + word(random);
    }
    return name;
}

constexpr std::array<std::string (*)(Random&), 4> directoryKinds = {
    pluralName, pairName, yearDirectoryName, longDirectoryName};

// The kinds of file name and their shares, in thousandths (cumulative).
struct NameKind {
    std::size_t upTo;
    std::string (*make)(Random&);
};

// upTo must rise from entry to entry and end at 1000, the limit of the roll in fileName(). Each
// kind covers the rolls from the previous upTo to just below its own: documentName has 240 to 399,
// or 160 in 1000.
constexpr std::array<NameKind, 9> nameKinds = {{{180, cameraName},
                                                {240, cameraShortName},
                                                {400, documentName},
                                                {580, sourceName},
                                                {700, logName},
                                                {780, shortName},
                                                {860, yearName},
                                                {990, longName},
                                                {1000, nonAsciiName}}};

std::string fileName(Random& random) {
    const std::size_t roll = random.below(1000);
    // The first entry above the roll wins: 250 passes 180 and 240 and stops at 400, documentName.
    for (const NameKind& kind : nameKinds) {
        if (roll < kind.upTo) {
            return kind.make(random);
        }
    }
    return shortName(random);
}

// "_12345" before the extension, for a name already taken.
std::string withSuffix(const std::string& name, Random& random) {
    // The first dot counts, so that a two-part extension stays whole: "draft.tar.gz" becomes
    // "draft_12345.tar.gz". Without a dot the suffix goes at the end.
    const std::size_t dot = name.find('.', 1);
    const std::size_t at = dot == std::string::npos ? name.size() : dot;
    return name.substr(0, at) + "_" + std::to_string(random.below(100000)) + name.substr(at);
}

// "0" is left out because it is kept for the two markers. Bytes from 0x80 up let UTF-8 names
// through; the cast is needed for that test where char is signed.
bool startsWell(const std::string& name) {
    const unsigned char first = static_cast<unsigned char>(name[0]);
    const bool alphanumeric = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') ||
                              (first >= '1' && first <= '9');
    return alphanumeric || first >= 0x80;
}

// Names taken so far; refuses empty, overlong, taken ones and those that would
// sort before the markers.
class NameSet {
  public:
    // Names are compared byte by byte, so "scan.jpg" and "scan.JPG" can both be taken. A refused
    // name leaves the set unchanged.
    bool take(const std::string& name) {
        if (name.empty() || name.size() > longestName || !startsWell(name)) {
            return false;
        }
        return taken_.insert(name).second;
    }

  private:
    std::unordered_set<std::string> taken_;
};

void makeFile(const std::string& path, std::int64_t size, std::time_t modified) {
    // O_EXCL makes an existing name an error, so a file already there is not resized.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    // ftruncate sets the size without writing data. It must come first, since it can update the
    // modification time that futimens then sets.
    const bool made = ftruncate(fd, size) == 0 && futimens(fd, times) == 0;
    close(fd);
    if (!made) {
        throw std::runtime_error("cannot size " + path);
    }
}

}  // namespace

std::vector<std::string> fixtureFileNames(std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    if (count > 0) {
        // The marker need not go into the set below: take() refuses every name that starts with
        // "0".
        names.emplace_back(firstFixtureFile);
    }
    Random random(count);
    NameSet taken;
    for (const std::string& directory : fixtureDirectoryNames()) {
        taken.take(directory);
    }
    while (names.size() < count) {
        std::string name = fileName(random);
        if (!taken.take(name)) {
            // One retry with a suffix. It can fail too, when the longer name is also taken,
            // exceeds longestName or still starts with "0"; then a whole new name is drawn.
            name = withSuffix(name, random);
            if (!taken.take(name)) {
                continue;
            }
        }
        names.push_back(std::move(name));
    }
    return names;
}

// The seed is a constant, so that fixtureFileNames() and makeFixture() get the same list, whatever
// the file count.
std::vector<std::string> fixtureDirectoryNames() {
    std::vector<std::string> names{firstFixtureDirectory};
    Random random(fixtureSubdirectories);
    NameSet taken;
    while (names.size() < fixtureSubdirectories) {
        // The kind follows from the number of names so far, so a refused name is drawn again in
        // the same kind. The marker is name 0, so the first draw is a pairName.
        std::string name = directoryKinds[names.size() % directoryKinds.size()](random);
        if (taken.take(name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

void makeFixture(const std::string& directory, std::size_t fileCount) {
    const std::string prefix = directory + "/";
    Random random(fileCount + 1);
    constexpr std::time_t start = 1420070400;  // 2015-01-01
    // 3650 days, or 315360000 seconds, which the 31 bits of next() can cover. With three leap days
    // in the range, the last times fall on 2024-12-28.
    constexpr std::time_t span = std::time_t{10} * 365 * 24 * 3600;
    for (const std::string& name : fixtureFileNames(fileCount)) {
        // Mostly small files, some large (sparse, so they cost no disk).
        const std::int64_t size = random.below(10) == 0
                                      ? static_cast<std::int64_t>(random.below(1U << 30))
                                      : static_cast<std::int64_t>(random.below(100000));
        makeFile(prefix + name, size, start + static_cast<std::time_t>(random.below(span)));
    }
    for (const std::string& name : fixtureDirectoryNames()) {
        const std::string path = prefix + name;
        if (mkdir(path.c_str(), 0755) != 0) {
            throw std::runtime_error("cannot create " + path);
        }
    }
}

std::string makeTemporaryDirectory(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR counts only as an absolute path; unset, empty or relative, it gives way to /tmp.
    std::string pattern =
        std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return pattern;
}

void removeTree(const std::string& directory) {
    // With an error_code, remove_all does not throw on file system errors. Fixtures calls this
    // from its destructor, where an escaping exception would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace fileopen::bench
