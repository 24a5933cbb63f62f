// Feeds arbitrary bytes to the decoders of the channel between Quillos: a request read whole
// is written back to the very same bytes, every prefix of it only asks for more, and a reply
// read back is what its own bytes start with.

#include "instance/wire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quillo::instance::RequestParse parse = quillo::instance::parseRequest(bytes);
    if (parse.request && parse.fault) std::abort();
    if (parse.request) {
        if (quillo::instance::encodeRequest(*parse.request) != bytes) std::abort();
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            const auto part = quillo::instance::parseRequest(bytes.substr(0, cut));
            if (part.request || part.fault) std::abort();
        }
    }
    if (const auto reply = quillo::instance::parseReply(bytes)) {
        const std::string again = quillo::instance::encodeReply(*reply);
        if (bytes.substr(0, again.size()) != again) std::abort();
    }
    return 0;
}
