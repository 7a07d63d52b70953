// From an HTTP request to its answer: the path is looked up among the request
// paths of the data pack, the body unwrapped with the game's own codec
// (Base64, then unscrambled with the server key), the line handed to its
// handler inside one store transaction, and the answer line wrapped the same
// way. Every refusal is HTTP 200 with a non-zero result code; only a path
// that is no request is 404.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "server/core/Call.h"

namespace server {

struct Reply {
    int status = 200;
    std::string body;
    std::string route;  // the path text, or "other": a bounded label for metrics and logs
    int result = 0;     // field 0 of the answer
    int64_t armyId = 0;
};

class Dispatcher {
public:
    explicit Dispatcher(Services& services);

    // path without the leading "/", body as received (its zero bytes included).
    Reply handle(std::string_view path, std::string_view body, const std::string& peer);

    // The same for a line already unwrapped: what the handler tests drive.
    Reply handleLine(std::string_view path, std::string line, const std::string& peer);

private:
    using Handler = std::string (*)(Call&);
    struct Route {
        int pathText;
        std::string path;
    };
    Handler pick(int pathText, size_t fieldCount) const;

    Services& services_;
    std::map<std::string, Route, std::less<>> routes_;
};

}  // namespace server
