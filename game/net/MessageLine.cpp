// Request-line builder.
#include "game/net/MessageLine.h"

#include <charconv>

// Each add first calls separate(), which writes the "^" if needed and counts the field, then
// appends its value to the one growing line. Numbers share this template, and texts are copied in
// and then cleaned in place.
template <typename T>
MessageLine& MessageLine::addNumber(T value) {
    separate();
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;  // 24 characters hold any 64-bit number
    line_.append(digits, end);
    return *this;
}

MessageLine& MessageLine::add(int value) {
    return addNumber(value);
}
MessageLine& MessageLine::add(long value) {
    return addNumber(value);
}
MessageLine& MessageLine::add(long long value) {
    return addNumber(value);
}
MessageLine& MessageLine::add(unsigned value) {
    return addNumber(value);
}
MessageLine& MessageLine::add(unsigned long value) {
    return addNumber(value);
}
MessageLine& MessageLine::add(unsigned long long value) {
    return addNumber(value);
}

// The count decides, not whether the line is empty: an empty first text followed by 5 gives "^5",
// so field positions hold.
void MessageLine::separate() {
    if (fields_++ > 0) line_.push_back('^');
}

MessageLine& MessageLine::add(std::string_view text) {
    separate();
    size_t start = line_.size();
    line_.append(text);
    bool cleaned = false;
    // Cleaning starts at this field's own text, so the separators already written stay.
    for (size_t k = start; k < line_.size(); ++k) {
        if (line_[k] == '^' || line_[k] == '\0') {
            line_[k] = ' ';
            cleaned = true;
        }
    }
    // separate() has already counted this field, hence the minus one; a field is recorded once
    // however many characters were replaced.
    if (cleaned) cleaned_.push_back(fields_ - 1);
    return *this;
}

std::string MessageLine::faultText() const {
    if (cleaned_.empty()) return {};
    std::string text = "request line: separator or zero byte replaced by a space in field";
    text += cleaned_.size() > 1 ? "s" : "";
    for (size_t k = 0; k < cleaned_.size(); ++k) {
        text += k == 0 ? " " : ", ";
        text += std::to_string(cleaned_[k]);
    }
    return text;
}
