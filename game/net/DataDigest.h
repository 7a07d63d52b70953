// The start-up check of the shipped data files against their digest table:
// every listed file must be readable and its stored bytes must have the
// listed MD5. An empty table fails, so a missing table cannot pass.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class DataDigest {
public:
    // One row of the table: file name and 32 lower-case hexadecimal digits.
    struct Entry {
        std::string name;
        std::string digest;
    };
    using Reader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

    static constexpr size_t kMaxNameLength = 29;

    // True when there is at least one entry and each, in order, names a file
    // of at most 29 characters that reads and matches. Stops at the first
    // failure and reports its row through firstBad when given.
    static bool check(std::span<const Entry> entries, const Reader& read, size_t* firstBad = nullptr);

    static bool isDigestText(const std::string& text);
};
