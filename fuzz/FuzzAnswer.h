// A fuzz input as an answer a completion handler sees: the first byte picks
// the transport outcome (bit 0 a response, bit 1 success), the rest is the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/net/HttpAnswer.h"

inline HttpAnswer fuzzAnswer(const uint8_t* data, size_t size) {
    HttpReply reply;
    if (size == 0) return HttpAnswer::decode(reply, {});
    reply.hasResponse = (data[0] & 1) != 0;
    reply.succeeded = (data[0] & 2) != 0;
    reply.statusCode = 200;
    reply.body = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
    return HttpAnswer::decode(reply, {});
}
