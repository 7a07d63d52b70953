// The engine log: one line at a time to standard error and to any capture
// that is listening (tests). There are no levels. Nothing here formats with
// printf, so a text from outside can never act as a format.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(std::string_view line);

// log("HTTP Status: ", status, ", tag = ", tag): the parts are streamed, never parsed.
template <typename First, typename Second, typename... Rest>
void log(const First& first, const Second& second, const Rest&... rest) {
    std::ostringstream out;
    out << first << second;
    ((void)(out << rest), ...);
    log(std::string_view(out.str()));
}

// Collects every log line written while it lives (nested captures all see them).
// Safe to use from the game thread while other threads log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();

private:
    friend void log(std::string_view line);
    void add(std::string_view line);

    std::vector<std::string> lines_;
};

// Mutes standard error while it lives (captures still see the lines).
class LogSilencer {
public:
    LogSilencer();
    ~LogSilencer();
    LogSilencer(const LogSilencer&) = delete;
    LogSilencer& operator=(const LogSilencer&) = delete;
};

}  // namespace engine
