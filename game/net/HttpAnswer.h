// The decoding every completion handler shares: log the outcome, unwrap the
// body and cut it into "^" fields. A handler then checks the field count it
// needs and the result code; any body, however broken, gives a defined answer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the HTTP client delivered for one request.
struct HttpReply {
    bool hasResponse = false;
    long statusCode = 0;
    bool succeeded = false;
    std::string_view body;  // the body bytes as received
    std::string_view errorText;
    std::string_view tag;
};

class HttpAnswer {
public:
    using LogSink = std::function<void(const std::string&)>;

    // True when a response arrived, succeeded and field 0 is a whole decimal
    // integer; resultCode is that integer (-1 otherwise). 0 means success.
    bool ok = false;
    std::vector<std::string> fields;
    int resultCode = -1;

    // ok, result 0 and at least minFields fields: what a handler acts on.
    bool accepted(size_t minFields) const { return ok && resultCode == 0 && fields.size() >= minFields; }
    // Field k, or an empty text when the answer is shorter.
    const std::string& field(size_t k) const;

    // Logs "<tag> completed", "HTTP Status: <code>, tag = <tag>", then either
    // "response failed" and "error buffer:<text>" or the body, and decodes it.
    // What is logged of outside bytes goes through logExcerpt.
    static HttpAnswer decode(const HttpReply& reply, const LogSink& log);
    // The first few hundred bytes, every byte outside printable ASCII (and the
    // backslash) written as \xNN, and the whole length when cut.
    static std::string logExcerpt(std::string_view bytes);
};
