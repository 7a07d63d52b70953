// Builder of request lines: typed fields joined by "^", numbers in decimal
// exactly as "%d", "%ld" and "%lld" print them, texts as they are. A text
// field may not hold "^" (it would shift every later field) nor a zero byte
// (the line would end there on the wire): such characters become spaces and
// the field is recorded, so the caller can log the fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class MessageLine {
public:
    MessageLine& add(int value);
    MessageLine& add(long value);
    MessageLine& add(long long value);
    MessageLine& add(unsigned value);
    MessageLine& add(unsigned long value);
    MessageLine& add(unsigned long long value);
    MessageLine& add(std::string_view text);
    MessageLine& add(const std::string& text) { return add(std::string_view(text)); }
    MessageLine& add(const char* text) {
        return add(text == nullptr ? std::string_view() : std::string_view(text));
    }
    // A character or a flag is not a field of any request: say what is meant.
    MessageLine& add(bool) = delete;
    MessageLine& add(char) = delete;
    MessageLine& add(double) = delete;

    const std::string& str() const { return line_; }
    size_t fieldCount() const { return fields_; }

    // 0-based positions of the text fields that had characters replaced.
    const std::vector<size_t>& cleanedFields() const { return cleaned_; }
    bool hasFault() const { return !cleaned_.empty(); }
    // One line for the log naming the cleaned fields; empty when there were none.
    std::string faultText() const;

private:
    template <typename T>
    MessageLine& addNumber(T value);
    void separate();

    std::string line_;
    size_t fields_ = 0;
    std::vector<size_t> cleaned_;
};
