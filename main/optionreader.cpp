#include "main/optionreader.h"

#include "platform/utf8.h"

namespace fileopen {

namespace {

// "--a", "--a or --b", "--a, --b or --c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text;
}

}  // namespace

OptionReader::OptionReader(const std::vector<std::string>& arguments, const char* shortOptions,
                           const option* longOptions)
    : words_(arguments), shortOptions_(shortOptions), longOptions_(longOptions) {
    for (std::string& word : words_) {
        pointers_.push_back(word.data());
    }
    pointers_.push_back(nullptr);
    optind = 0;  // a fresh scan, also after an earlier one
    opterr = 0;  // problems are reported by the caller, in one line
}

int OptionReader::next() {
    const int result = getopt_long(static_cast<int>(words_.size()), pointers_.data(), shortOptions_,
                                   longOptions_, nullptr);
    value_ = optarg != nullptr ? optarg : "";
    return result;
}

std::vector<std::string> OptionReader::operands() const {
    std::vector<std::string> rest;
    for (std::size_t i = static_cast<std::size_t>(optind); i < words_.size(); ++i) {
        rest.emplace_back(pointers_[i]);
    }
    return rest;
}

std::string OptionReader::problem(int result) const {
    const std::string option = refusedOption();
    if (result == ':') {
        return "option '" + option + "' needs a value";
    }
    const std::string_view word = lastWord();
    if (word.rfind("--", 0) == 0 && word.find('=') != std::string_view::npos && optopt != 0) {
        return "option '" + option + "' takes no value";
    }
    if (const std::vector<std::string> candidates = longOptionsStartingWith(word);
        optopt == 0 && candidates.size() > 1) {
        return "option '" + option + "' is ambiguous: it may be " + listed(candidates);
    }
    return "unknown option '" + option + "'";
}

// The long options whose names start as the long option word's name does
// ("--h" for --help and --host-path), as "--name"; none for another word.
std::vector<std::string> OptionReader::longOptionsStartingWith(std::string_view word) const {
    std::vector<std::string> names;
    if (word.rfind("--", 0) != 0) {
        return names;
    }
    const std::string_view name = word.substr(2, word.find('=') - 2);
    for (const option* o = longOptions_; o->name != nullptr; ++o) {
        if (std::string_view(o->name).rfind(name, 0) == 0) {
            names.push_back("--" + std::string(o->name));
        }
    }
    return names;
}

std::string_view OptionReader::lastWord() const {
    return optind > 0 && optind <= static_cast<int>(words_.size()) ? pointers_[optind - 1] : "";
}

// A long option names itself; for a short one getopt gives its letter, and the
// last word read may hold it among others ("-0x").
std::string OptionReader::refusedOption() const {
    const std::string_view word = lastWord();
    const bool longForm = word.rfind("--", 0) == 0 && (optopt == 0 || isNamedBy(word));
    if (longForm) {
        return std::string(word.substr(0, word.find('=')));
    }
    return std::string("-") + static_cast<char>(optopt);
}

// True when the long option word names the option whose value getopt gave.
bool OptionReader::isNamedBy(std::string_view word) const {
    const std::string_view name = word.substr(2, word.find('=') - 2);
    for (const option* o = longOptions_; o->name != nullptr; ++o) {
        if (o->val == optopt && std::string_view(o->name).rfind(name, 0) == 0) {
            return true;
        }
    }
    return false;
}

std::string withHint(const std::string& program, const std::string& problem) {
    return shownOnTerminal(problem) + " (try " + program + " --help)";
}

}  // namespace fileopen
