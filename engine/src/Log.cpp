// The engine log: standard error plus the captures tests listen with.
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Writes each line to standard error and copies it to every registered LogCapture. One mutex
// guards the capture list, the silencer count and the captured lines. A capture listens from its
// construction to its destruction, and silencers are counted, so nested ones keep standard error
// quiet until the last is gone.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}

int& silencers() {
    static int count = 0;
    return count;
}

}  // namespace

void log(std::string_view line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (silencers() == 0) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Captures get the line even while silenced. LogCapture::add takes no lock itself: the mutex
    // is held here, and std::mutex must not be locked twice by one thread.
    for (LogCapture* capture : captures()) capture->add(line);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::add(std::string_view line) { lines_.emplace_back(line); }

// Returns a copy, so the caller can read it unlocked while logging goes on.
std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(logMutex());
    return lines_;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(logMutex());
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(logMutex());
    lines_.clear();
}

LogSilencer::LogSilencer() {
    std::lock_guard<std::mutex> lock(logMutex());
    ++silencers();
}

LogSilencer::~LogSilencer() {
    std::lock_guard<std::mutex> lock(logMutex());
    --silencers();
}

}  // namespace engine
