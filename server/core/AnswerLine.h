// The one builder of answer lines, the server's side of the client's
// MessageLine: typed fields joined by "^". Texts are cleaned as they go in:
// "^" and zero bytes become spaces, and so do the separators of the list a
// text sits in; a character the client cannot lay out (anything but ASCII and
// 3-byte UTF-8) becomes "?". The client drops an empty last field, so the
// finished line never ends with one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class AnswerLine {
public:
    AnswerLine& add(int64_t value);
    // A text field; forbidden lists further separators that must not appear
    // in it (for instance "#_" inside a record).
    AnswerLine& text(std::string_view value, std::string_view forbidden = {});

    // The line, with a final "0" when the last field would be empty.
    std::string str() const;

    // A field as text() would put it into a line.
    static std::string clean(std::string_view value, std::string_view forbidden = {});

private:
    void separate();

    std::string line_;
    size_t fields_ = 0;
    bool lastEmpty_ = false;
};

}  // namespace server
