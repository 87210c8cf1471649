// The listing-to-records conversion: the input is a raw listing file, converted
// through the DOS file services as the dialog converts a DIR listing. Nothing
// may end the program; the record file is a sequence of records of at most 12
// characters each ended by CR LF, none of them the "." entry or a summary line.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "dialog/dialog.h"
#include "fuzztree.h"
#include "platform/dos/dosservices.h"
#include "platform/errortrap.h"

namespace fileopen::fuzz {
namespace {

std::string contentsOf(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void checkRecords(std::string_view records) {
    while (!records.empty()) {
        const std::size_t end = records.find("\r\n");
        if (end == std::string_view::npos) {
            finding("the record file does not end with CR LF");
        }
        const std::string_view text = records.substr(0, end);
        if (text.size() > 12 || text.find('\r') != std::string_view::npos) {
            finding("a record holds more than 12 characters");
        }
        if (text.substr(0, 2) == ". " || (!text.empty() && text.front() == ' ')) {
            finding("the \".\" entry or a summary line became a record");
        }
        records.remove_prefix(end + 2);
    }
}

}  // namespace
}  // namespace fileopen::fuzz

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fileopen;
    using namespace fileopen::fuzz;
    FuzzTree& tree = fuzzTree();
    static DosServices dos(tree.drives(), {}, tree.hostPath("c"));
    std::ofstream(tree.hostPath("c/TMP/RAW.TXT"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    dos.errorTrap = ErrorTrap{.lastError = 0, .on = true};
    try {
        const auto raw = dos.openForReading("C:\\TMP\\RAW.TXT");
        const auto records = dos.openForWriting("C:\\TMP\\REC.TXT");
        if (!raw || !records) {
            finding("the listing or the record file cannot be opened");
        }
        convertListing(dos, *raw, *records);
        dos.closeFile(*raw);
        dos.closeFile(*records);
    } catch (const FatalError&) {
        finding("the conversion ended the program");
    }
    checkRecords(contentsOf(tree.hostPath("c/TMP/REC.TXT")));
    return 0;
}
