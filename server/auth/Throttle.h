// Failed attempts counted per key ("army:NAME", "addr:IP") in a fixed window:
// at the limit, further attempts are refused until the window has passed,
// without spending an Argon2 run on them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class Throttle {
public:
    Throttle(int limit, int64_t windowSeconds, size_t maxKeys = 200000);

    bool refuses(const std::string& key, int64_t now);
    void fail(const std::string& key, int64_t now);
    void clear(const std::string& key);

private:
    struct Window {
        int64_t start;
        int failures;
    };
    int limit_;
    int64_t window_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace server
