// VxKami: the proof key, HMAC-MD5 and the kami token of a role.
#include "game/data/VxKami.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/data/VxEnv.h"
#include "game/data/VxRoleData.h"

namespace {

// Computes HMAC-MD5 proofs under one key that is chosen at first use. A signature is the whole
// digest in hex, while a role's token squeezes the digest of its number, old ID and account into
// 18 digits. setKami writes the token into the owned role and saves it; isKami computes it afresh
// and compares, so a change of any of these inputs or of the key makes a stored token fail. The
// role list and the account setting must be loaded first.
constexpr size_t kBlock = 64;
constexpr size_t kShortestKey = 16;
constexpr size_t kLongestKey = 128;
constexpr uint64_t kTokenFloor = 100000000000000000ULL;  // the smallest 18-digit number
constexpr uint64_t kTokenSpan = 900000000000000000ULL;

// Kept in pieces so the whole key never sits in the binary as one text.
constexpr std::array<std::string_view, 4> kKeyPieces = {"Vk4!rQ8m", "Lw2#zT6p", "Hs9$eN3c", "Jd7%yB5u"};

const uint8_t* bytes(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

VxRoleData* ownedRole(int roleNumber) {
    // The range is tested before the subtraction, as 0 minus 1 would turn into a huge index. Role
    // 1 is element 0.
    if (roleNumber < 1 || static_cast<size_t>(roleNumber) > G_aRoleData.size()) return nullptr;
    return G_aRoleData[static_cast<size_t>(roleNumber - 1)].get();
}

// The token's message: a label, then the fields with zero bytes between them,
// the account last, so no two different roles give the same message.
std::string tokenMessage(int roleNumber, int oldID, std::string_view account) {
    std::string message = "kami";
    message += '\0';
    message += std::to_string(roleNumber);
    // Without the zero byte, role 1 with old ID 23 and role 12 with old ID 3 would both read
    // "123".
    message += '\0';
    message += std::to_string(oldID);
    message += '\0';
    message += account;
    return message;
}

}  // namespace

bool VxKami::isValidKey(std::string_view key) {
    if (key.size() < kShortestKey || key.size() > kLongestKey) return false;
    for (char c : key) {
        // Bytes above 0x7E fail whether char is signed or not: as negative values they fall below
        // 0x20.
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

std::string VxKami::defaultKey() {
    std::string key;
    for (std::string_view piece : kKeyPieces) key += piece;
    return key;
}

std::string VxKami::resolveKey(const char* overrideText) {
    if (overrideText != nullptr && isValidKey(overrideText)) return overrideText;
    return defaultKey();
}

const std::string& VxKami::key() {
    static const std::string inForce = [] {
        const char* text = std::getenv(kKeyVariable);
        // This test only decides on the warning; resolveKey repeats it to choose the key.
        if (text != nullptr && !isValidKey(text)) {
            std::fprintf(stderr, "%s is not a key of 16 to 128 printable characters; using the default key\n",
                         kKeyVariable);
        }
        return resolveKey(text);
    }();
    return inForce;
}

VxMD5::Digest VxKami::hmac(std::string_view key, std::string_view message) {
    std::array<uint8_t, kBlock> block{};
    // A key of up to 64 bytes is used as it is and filled up with zeros; one of 100 bytes becomes
    // its 16-byte digest and 48 zeros.
    if (key.size() > kBlock) {
        const VxMD5::Digest hashed = VxMD5::digest({bytes(key), key.size()});
        std::copy(hashed.begin(), hashed.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<uint8_t, kBlock> pad{};
    VxMD5 md5;
    for (size_t i = 0; i < kBlock; ++i) pad[i] = block[i] ^ 0x36;
    md5.update(pad.data(), pad.size());
    md5.update(bytes(message), message.size());
    const VxMD5::Digest inner = md5.finish();
    for (size_t i = 0; i < kBlock; ++i) pad[i] = block[i] ^ 0x5c;
    // The same object hashes the outer pass, which relies on finish() leaving it ready for a new
    // message.
    md5.update(pad.data(), pad.size());
    md5.update(inner.data(), inner.size());
    return md5.finish();
}

std::string VxKami::sign(std::string_view message) {
    return VxMD5::toHex(hmac(key(), message));
}

std::string VxKami::token(int roleNumber, int oldID, std::string_view account) {
    return token(roleNumber, oldID, account, key());
}

std::string VxKami::token(int roleNumber, int oldID, std::string_view account, std::string_view key) {
    const VxMD5::Digest mac = hmac(key, tokenMessage(roleNumber, oldID, account));
    uint64_t v = 0;
    // The first eight of the 16 digest bytes, high byte first: a final pair 1, 2 adds 1 * 256 + 2
    // = 258.
    for (size_t i = 0; i < 8; ++i) v = (v << 8) | mac[i];
    // The remainder is at most kTokenSpan - 1, so the sum runs from 100000000000000000 to
    // 999999999999999999 and the length stays 18.
    return std::to_string(kTokenFloor + v % kTokenSpan);
}

int VxKami::check(std::string_view code, int roleNumber, int oldID, std::string_view account) {
    if (code.empty()) return 0;
    return code == token(roleNumber, oldID, account) ? 1 : -1;
}

int VxKami::isKami(int roleNumber) {
    const VxRoleData* role = ownedRole(roleNumber);
    if (role == nullptr) return -1;
    return check(role->getKamiNo(), roleNumber, role->getValueByName("m_nOldID"),
                 koVxEvn.getStringForKey(kAccountKey));
}

int VxKami::setKami(int roleNumber, bool on) {
    VxRoleData* role = ownedRole(roleNumber);
    if (role == nullptr) return -1;
    role->setKamiNo(
        on ? token(roleNumber, role->getValueByName("m_nOldID"), koVxEvn.getStringForKey(kAccountKey))
           : std::string());
    role->saveRoleData();
    return isKami(roleNumber);
}
