// Feeds arbitrary bytes to the decoders of the requests a running Quillo reads and of the
// replies a caller reads: nothing crashes, what is read is written back to bytes that read as
// the same, and no request is read from fewer bytes than it takes.

#include "fuzz_file.h"
#include "instance/wire.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace quillo;
using namespace quillo::instance;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RequestParse parse = parseRequest(bytes);
    FUZZ_CHECK(!(parse.request && parse.fault));
    if (parse.fault) FUZZ_CHECK(!faultText(kTextsInEnglish, *parse.fault).empty());
    if (parse.request) {
        const std::string encoded = encodeRequest(*parse.request);
        FUZZ_CHECK(encoded.size() <= kMaxRequestBytes);
        const RequestParse again = parseRequest(encoded);
        FUZZ_CHECK(again.request && !again.fault);
        FUZZ_CHECK(again.request->args == parse.request->args);
        FUZZ_CHECK(again.request->callerFolder == parse.request->callerFolder);
        // Cut short, the same request is never read: more bytes are waited for, or refused.
        for (std::size_t cut = 0; cut < encoded.size(); cut += 1 + encoded.size() / 16)
            FUZZ_CHECK(!parseRequest(std::string_view(encoded).substr(0, cut)).request);
    }
    if (const auto reply = parseReply(bytes)) {
        const auto again = parseReply(encodeReply(*reply));
        FUZZ_CHECK(again && again->status == reply->status && again->message == reply->message);
    }
    return 0;
}
