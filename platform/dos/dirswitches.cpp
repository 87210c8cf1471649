/*
 * Cuts the argument text at blanks, then each piece at its slashes, and fills one DirOptions on
 * the way. parseArgument splits a path from the switches behind it, and parseSwitch hands what
 * follows the letter to the parser for that switch. The message doubles as the stop signal: once
 * it is set both loops end, so the first error is the one reported, while options gathered before
 * it stay in the result.
 */
#include "platform/dos/dirswitches.h"

#include "platform/ascii.h"

namespace fileopen {

namespace {

bool parseAttributes(std::string_view text, AttributeFilter& filter) {
    // Set before a letter is read, so /A alone already lets hidden entries in.
    filter.withHidden = true;
    bool negate = false;
    for (char c : text) {
        c = upperCase(c);
        if (c == '-') {
            negate = true;
            continue;
        }
        if (c != 'D' && c != 'H') {
            return false;
        }
        (c == 'D' ? filter.directory : filter.hidden) = negate ? Wanted::without : Wanted::with;
        // A minus holds for one letter only: "-DH" asks for entries without D but with H.
        negate = false;
    }
    // A minus that no letter follows makes the whole switch invalid.
    return !negate;
}

// /O alone orders directories first, then by name.
bool parseOrder(std::string_view text, std::vector<SortKey>& order) {
    if (text.empty()) {
        text = "GN";
    }
    bool descending = false;
    for (char c : text) {
        c = upperCase(c);
        if (c == '-') {
            descending = true;
            continue;
        }
        if (std::string_view("NESDG").find(c) == std::string_view::npos) {
            return false;
        }
        // Keys rank in the order they are typed: "S-D" sorts by size ascending, then by date
        // descending.
        order.push_back({c, descending});
        descending = false;
    }
    return !descending;
}

// One switch, the text after its "/".
bool parseSwitch(std::string_view text, DirOptions& options) {
    if (text.empty()) {
        return false;
    }
    const char letter = upperCase(text.front());
    std::string_view rest = text.substr(1);
    if (!rest.empty() && rest.front() == ':') {
        // One colon is optional, so /O:N and /ON mean the same.
        rest.remove_prefix(1);
    }
    switch (letter) {
        case 'A':
            return parseAttributes(rest, options.filter);
        case 'O':
            options.order.clear();
            return parseOrder(rest, options.order);
        case 'B':
            options.bare = true;
            return rest.empty();
        default:
            return false;
    }
}

// One argument: a path, switches, or a path with switches right after it.
void parseArgument(std::string_view token, DirOptions& options) {
    std::size_t slash = token.find('/');
    // Without a slash `slash` is npos, and substr takes the whole token as the path.
    const std::string_view path = token.substr(0, slash);
    if (!path.empty()) {
        if (!options.path.empty()) {
            options.message = "Too many parameters - " + std::string(path);
            return;
        }
        options.path = path;
    }
    while (slash != std::string_view::npos && options.message.empty()) {
        const std::size_t next = token.find('/', slash + 1);
        const std::string_view text = token.substr(slash + 1, next - slash - 1);
        if (!parseSwitch(text, options)) {
            options.message = "Invalid switch - /" + std::string(text);
        }
        slash = next;
    }
}

}  // namespace

DirOptions parseDirArguments(std::string_view arguments) {
    DirOptions options;
    std::size_t start = 0;
    while (start < arguments.size() && options.message.empty()) {
        while (start < arguments.size() && isBlank(arguments[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < arguments.size() && !isBlank(arguments[end])) {
            ++end;
        }
        // Trailing blanks leave nothing between start and end, which is no argument.
        if (end > start) {
            parseArgument(arguments.substr(start, end - start), options);
        }
        start = end;
    }
    return options;
}

}  // namespace fileopen
