// The client's own checks of typed texts, repeated here because a name or a
// code comes back to other clients inside "_" and "#" lists: one forbidden
// character would shift every later field. Lengths count characters the way
// the client's edit boxes do (a byte with the top bit set starts a 3-byte one).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace server {

// Letters, digits and - _ . , = @ ~ only: e-mail, password and take-over code.
bool isCanInput(std::string_view s);
// Anything but the 29 separator-like characters, the vertical bar, the
// back-quote and the double quote: army names.
bool isCanInput2(std::string_view s);
// isCanInput2 with the full stop and the at sign allowed: league texts.
bool isCanInput3(std::string_view s);

// The character count of a text made of ASCII and 3-byte UTF-8 characters;
// nullopt for anything else (a control byte, a broken or a 2- or 4-byte
// sequence), which the client would count differently or not show.
std::optional<size_t> clientCharCount(std::string_view s);

// A typed name: not empty, at most maxChars characters, isCanInput2.
bool isValidName(std::string_view s, size_t maxChars);

// An operator's message text: lines (split at line feeds) that clientCharCount
// reads, with no "^" or "#" and no "%" the client could take for a format.
bool isMessageText(std::string_view s);

}  // namespace server
