// The keyed proofs of a save: the token that marks an owned role as kami and
// the signature of the experience-consistency record. Both are HMAC-MD5 under
// the proof key, a setting with a built-in default that an operator replaces
// with the environment variable OSTREVALE_PROOF_KEY (read once, at first use).
#pragma once

#include <string>
#include <string_view>

#include "game/net/VxMD5.h"

class VxKami {
public:
    static constexpr const char* kKeyVariable = "OSTREVALE_PROOF_KEY";
    // The account a token is bound to: the army name, which a take-over keeps.
    static constexpr const char* kAccountKey = "ARMY_NAME";

    // The key in force, its built-in default, and what an override text
    // resolves to (the default when the text is null or not a valid key).
    static const std::string& key();
    static std::string defaultKey();
    static std::string resolveKey(const char* overrideText);
    // 16 to 128 printable ASCII characters.
    static bool isValidKey(std::string_view key);

    static VxMD5::Digest hmac(std::string_view key, std::string_view message);
    // Lower-case hex of the HMAC of message under the key in force.
    static std::string sign(std::string_view message);

    // The proof text of a kami role: 18 decimal digits, the first not 0, so
    // that the role text read as a number is above 0 for an opponent.
    static std::string token(int roleNumber, int oldID, std::string_view account);
    static std::string token(int roleNumber, int oldID, std::string_view account, std::string_view key);
    // 0 for an empty code, 1 when it is the role's token, -1 otherwise.
    static int check(std::string_view code, int roleNumber, int oldID, std::string_view account);

    // The same for owned role n (1-based in G_aRoleData) and the army's
    // account; -1 for a role that is not owned.
    static int isKami(int roleNumber);
    // Stores a fresh token (or an empty one), saves the record and returns
    // isKami of the result.
    static int setKami(int roleNumber, bool on);
};
