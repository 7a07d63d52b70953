// Any answer body through the shared answer decoding: never a crash, and the
// result is consistent with the line the body carries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/net/FieldSplit.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the transport outcome, the rest is the body.
    HttpReply reply;
    reply.hasResponse = (data[0] & 1) != 0;
    reply.succeeded = (data[0] & 2) != 0;
    reply.statusCode = data[0] >> 2;
    reply.body = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
    reply.tag = "fuzz";
    size_t lines = 0;
    HttpAnswer a = HttpAnswer::decode(reply, [&](const std::string&) { ++lines; });

    if (!reply.hasResponse || !reply.succeeded) {
        FUZZ_CHECK(!a.ok && a.fields.empty());
        return 0;
    }
    FUZZ_CHECK(lines == 3);
    FUZZ_CHECK(!a.ok || (!a.fields.empty() && a.resultCode == std::stoi(a.fields[0])));
    FUZZ_CHECK(a.ok || a.resultCode == -1);

    std::string line = VxCodec::DecodeForHttp(reply.body);
    line.resize(std::string_view(line).find('\0') == std::string_view::npos ? line.size() : line.find('\0'));
    FUZZ_CHECK(a.fields == FieldSplit::split(line, '^'));

    // A line without zero bytes survives the envelope both ways.
    std::vector<uint8_t> body = VxCodec::EncodeForHttp(line);
    FUZZ_CHECK(VxCodec::DecodeForHttp(
                   std::string_view(reinterpret_cast<const char*>(body.data()), body.size())) == line);
    return 0;
}
