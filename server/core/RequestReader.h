// The one reader of request lines: the fields of a line, typed on access. A
// request whose field count is not the one its layout has, or whose number
// field is not a plain decimal number, is refused, never read as a default.
// Unlike answers, a request keeps a trailing empty field: several layouts end
// in a text that may be empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class RequestReader {
public:
    explicit RequestReader(std::string line);
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    size_t count() const { return fields_.size(); }
    // Refuses (Malformed) unless the line has exactly n fields.
    void expectCount(size_t n) const;

    std::string_view text(size_t k) const;
    int32_t int32(size_t k) const;
    int64_t int64(size_t k) const;

    // Every field split at "^", trailing empty pieces kept ("" is one field).
    static std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char sep);

private:
    std::string line_;
    std::vector<std::string_view> fields_;
};

}  // namespace server
