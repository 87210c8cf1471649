/*
 * Turns the argument words of two programs, fileopen and doscmd, into structures that say what to
 * do, or into a usage error with a hint to --help. Each parser hands its option tables to an
 * OptionReader, takes options until -1 and only then asks for the operands, whose place
 * getopt_long settles during the scan. An OptionError from a bad value becomes a usageError
 * instead of leaving the parser. The scan keeps its position in the C library's global variables,
 * so two scans must not overlap, in one thread or in several.
 */
#include "main/commandline.h"

#include <getopt.h>
#include <locale.h>

#include <cwchar>
#include <limits>
#include <string_view>

#include "fileopen/errors.h"
#include "main/dialogoptions.h"
#include "platform/utf8.h"

namespace fileopen {

namespace {

// Values of the options that have no short form.
enum LongOnly : int {
    // Starts above the range of a char, so that no value here can equal a short option's letter,
    // or the '?' and ':' that getopt_long returns for a refused option.
    versionOption = 256,
    hostPathOption,
    cancelStatusOption,
    hostOption,
    noMouseOption
};

// getopt_long over a copy of the arguments, which it may reorder.
class OptionReader {
  public:
    OptionReader(const std::vector<std::string>& arguments, const char* shortOptions,
                 const option* longOptions)
        : words_(arguments), shortOptions_(shortOptions), longOptions_(longOptions) {
        for (std::string& word : words_) {
            pointers_.push_back(word.data());
        }
        pointers_.push_back(nullptr);
        optind = 0;  // a fresh scan, also after an earlier one
        opterr = 0;  // problems are reported by the caller, in one line
    }

    // The next option's value, -1 after the last option.
    int next() {
        return getopt_long(static_cast<int>(words_.size()), pointers_.data(), shortOptions_,
                           longOptions_, nullptr);
    }
    // An option without a value gives "" here, just as an empty value does; a missing value is
    // told apart earlier, by the ':' from next().
    std::string value() const { return optarg != nullptr ? optarg : ""; }
    // The words after the options.
    std::vector<std::string> operands() const {
        std::vector<std::string> rest;
        for (std::size_t i = static_cast<std::size_t>(optind); i < words_.size(); ++i) {
            // Read through pointers_, not words_, because getopt_long reorders only the pointers:
            // after "fileopen docs -0" they stand as fileopen, -0, docs with optind at 2, so the
            // one operand is docs.
            rest.emplace_back(pointers_[i]);
        }
        return rest;
    }

    // What went wrong with the option getopt_long just refused ('?' or ':').
    std::string problem(int result) const {
        const std::string option = refusedOption();
        if (result == ':') {
            return "option '" + option + "' needs a value";
        }
        const std::string_view word = lastWord();
        // For "--help=x" getopt_long sets optopt to 'h', the value of the option it recognised;
        // for an unknown long option it is 0, so "--nosuch=x" goes on to the unknown message.
        if (word.rfind("--", 0) == 0 && word.find('=') != std::string_view::npos && optopt != 0) {
            return "option '" + option + "' takes no value";
        }
        return "unknown option '" + option + "'";
    }

  private:
    std::string_view lastWord() const {
        return optind > 0 && optind <= static_cast<int>(words_.size()) ? pointers_[optind - 1] : "";
    }

    // A long option names itself; for a short one getopt gives its letter, and the
    // last word read may hold it among others ("-0x").
    std::string refusedOption() const {
        const std::string_view word = lastWord();
        // The last word can belong to an earlier option: in "--print0 -xh" the scan refuses x
        // while still inside "-xh", so the word found is "--print0". Its value is '0', not 'x', so
        // isNamedBy rejects it and the answer is "-x".
        const bool longForm = word.rfind("--", 0) == 0 && (optopt == 0 || isNamedBy(word));
        if (longForm) {
            return std::string(word.substr(0, word.find('=')));
        }
        return std::string("-") + static_cast<char>(optopt);
    }

    // True when the long option word names the option whose value getopt gave.
    bool isNamedBy(std::string_view word) const {
        const std::string_view name = word.substr(2, word.find('=') - 2);
        for (const option* o = longOptions_; o->name != nullptr; ++o) {
            // A prefix is enough, since getopt_long accepts shortened names: "--ti" without its
            // value is still recognised as the title option.
            if (o->val == optopt && std::string_view(o->name).rfind(name, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> words_;
    // These point into the strings of words_, which must therefore stay unchanged; a copied reader
    // would still point into the original's strings.
    std::vector<char*> pointers_;
    const char* shortOptions_;
    const option* longOptions_;
};

std::string withHint(const std::string& program, const std::string& problem) {
    return problem + " (try " + program + " --help)";
}

// 0 to 255, written in decimal digits only.
std::optional<int> exitStatusOf(const std::string& text) {
    // The limit of three digits also keeps std::stoi from overflowing: "007" gives 7, "256" passes
    // here and is refused below, "1000" stops here.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    return value <= 255 ? std::optional<int>(value) : std::nullopt;
}

std::string checkedTitle(const std::string& text) {
    const std::optional<std::string> utf8 = localeTextToUtf8(text);
    if (!utf8) {
        throw OptionError("the title is not in the character set of the locale");
    }
    // The result is dropped: the call is made for the exception it may throw, while the title
    // itself is kept in UTF-8.
    dialogTitle(*utf8);
    return *utf8;
}

// Applies one option of fileopen; throws OptionError for a value it cannot take.
void applyFileopenOption(int option, const std::string& value, FileopenCommandLine& line) {
    switch (option) {
        case 'h':
            line.request = Request::Help;
            break;
        case versionOption:
            line.request = Request::Version;
            break;
        case hostPathOption:
            line.hostPath = true;
            break;
        case noMouseOption:
            line.dialog.mouse = false;
            break;
        case '0':
            line.print0 = true;
            break;
        case 'm':
            line.dialog.mask = dialogMask(value);
            break;
        case 't':
            line.dialog.title = checkedTitle(value);
            break;
        case cancelStatusOption: {
            const std::optional<int> status = exitStatusOf(value);
            if (!status) {
                throw OptionError("the cancel status '" + value +
                                  "' is not a number from 0 to 255");
            }
            line.cancelStatus = *status;
            break;
        }
        default:
            break;
    }
}

}  // namespace

FileopenCommandLine parseFileopenCommandLine(const std::vector<std::string>& arguments) {
    static const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, versionOption},
        {"host-path", no_argument, nullptr, hostPathOption},
        {"print0", no_argument, nullptr, '0'},
        {"mask", required_argument, nullptr, 'm'},
        {"title", required_argument, nullptr, 't'},
        {"cancel-status", required_argument, nullptr, cancelStatusOption},
        {"no-mouse", no_argument, nullptr, noMouseOption},
        {nullptr, 0, nullptr, 0},
    };
    FileopenCommandLine line;
    // The leading ':' makes getopt_long return ':' for a missing value, which problem() needs to
    // tell it from an unknown option.
    OptionReader reader(arguments, ":h0m:t:", longOptions);
    for (int option = reader.next(); option != -1; option = reader.next()) {
        if (option == '?' || option == ':') {
            line.usageError = withHint("fileopen", reader.problem(option));
            return line;
        }
        try {
            applyFileopenOption(option, reader.value(), line);
        } catch (const OptionError& error) {
            line.usageError = withHint("fileopen", error.what());
            return line;
        }
        // The first thing that ends the scan wins: "--help -x" asks for help, but "-x --help" is a
        // usage error.
        if (line.request != Request::Run) {
            return line;  // help and version ignore whatever else is there
        }
    }
    const std::vector<std::string> operands = reader.operands();
    if (operands.size() > 1) {
        line.usageError = withHint("fileopen", "more than one directory: '" + operands[1] + "'");
    } else if (operands.size() == 1) {
        line.dialog.startDirectory = operands[0];
        // An empty startDirectory means that none was given, so an explicit "" is refused rather
        // than silently ignored.
        if (line.dialog.startDirectory.empty()) {
            line.usageError = withHint("fileopen", "the directory is empty");
        }
    }
    return line;
}

DoscmdCommandLine parseDoscmdCommandLine(const std::vector<std::string>& arguments) {
    static const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, versionOption},
        {"host", required_argument, nullptr, hostOption},
        {nullptr, 0, nullptr, 0},
    };
    DoscmdCommandLine line;
    // Kept apart from hostPath so that --host with an empty value is reported instead of passing
    // for no --host at all.
    bool host = false;
    // The '+' ends the scan at the first operand, so in "doscmd dir -h" the -h stays among the
    // commands and does not ask for help.
    OptionReader reader(arguments, "+:h", longOptions);
    for (int option = reader.next(); option != -1; option = reader.next()) {
        if (option == '?' || option == ':') {
            line.usageError = withHint("doscmd", reader.problem(option));
            return line;
        }
        if (option == 'h' || option == versionOption) {
            line.request = option == 'h' ? Request::Help : Request::Version;
            return line;
        }
        // Only --host is left at this point; when it is repeated, the last value counts.
        host = true;
        line.hostPath = reader.value();
    }
    line.commands = reader.operands();
    if (host && !line.commands.empty()) {
        line.usageError = withHint("doscmd", "--host runs no command: '" + line.commands[0] + "'");
    } else if (host && line.hostPath.empty()) {
        line.usageError = withHint("doscmd", "--host needs a DOS path");
    }
    return line;
}

std::optional<std::string> localeTextToUtf8(const std::string& text) {
    const locale_t userLocale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    // When the environment's locale cannot be loaded, the text has to be valid UTF-8 already and
    // is returned unchanged.
    if (userLocale == static_cast<locale_t>(nullptr)) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            if (!nextUtf8Character(text, pos)) {
                return std::nullopt;
            }
        }
        return text;
    }
    // Switches the locale for this thread only, so mbrtowc decodes by the user's character set
    // while the global locale and other threads keep theirs.
    const locale_t previous = uselocale(userLocale);
    std::optional<std::string> utf8 = std::string();
    std::mbstate_t state{};
    for (std::size_t pos = 0; pos < text.size();) {
        wchar_t character = 0;
        const std::size_t length =
            std::mbrtowc(&character, text.data() + pos, text.size() - pos, &state);
        // The error results of mbrtowc are -1 and -2 as size_t, larger than any remaining length,
        // so the one comparison catches both.
        if (length == 0 || length > text.size() - pos) {
            utf8.reset();  // a NUL, or a sequence that is invalid or cut short
            break;
        }
        *utf8 += encodeUtf8(static_cast<char32_t>(character));
        pos += length;
    }
    // The thread must leave userLocale before it is freed; a refused text comes through here too.
    uselocale(previous);
    freelocale(userLocale);
    return utf8;
}

}  // namespace fileopen
