// Digest-table check.
#include "game/net/DataDigest.h"

#include "game/net/VxMD5.h"

// Walks the digest table in order, fetches the bytes through the caller's reader and compares
// digests as plain text, which is why a digest with capital letters is refused.
bool DataDigest::isDigestText(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool DataDigest::check(std::span<const Entry> entries, const Reader& read, size_t* firstBad) {
    if (firstBad != nullptr) *firstBad = 0;
    if (entries.empty() || !read) return false;
    std::vector<uint8_t> bytes;
    for (size_t row = 0; row < entries.size(); ++row) {
        const Entry& e = entries[row];
        bytes.clear();
        // The row's own text is tested first, so a malformed row fails without its file being
        // read.
        bool good = !e.name.empty() && e.name.size() <= kMaxNameLength && isDigestText(e.digest) &&
                    read(e.name, bytes) && VxMD5::hexDigest(bytes) == e.digest;
        if (!good) {
            if (firstBad != nullptr) *firstBad = row;
            return false;
        }
    }
    return true;
}
