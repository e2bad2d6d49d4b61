// The reader of HTTP answers: the input is fed in pieces whose sizes come
// from its first byte, as a network would deliver it.
#include "core/online/http_reply.hpp"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    kt::Http_Reply reply(4096);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t n = size - 1;
    for (std::size_t at = 0; at < n && reply.Current_State() == kt::Http_Reply::State::Reading; at += piece) {
        reply.Feed(bytes + at, static_cast<qint64>(std::min(piece, n - at)));
    }
    reply.Finish();
    if (reply.Body().size() > 4096) std::abort();
    return 0;
}
