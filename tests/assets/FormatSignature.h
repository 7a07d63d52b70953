// Lists the conversion specifiers of a printf-style text as the type letters
// the format table records: "d", "ld", "lld", "u", "lu", "s" and "f".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// nullopt when the text holds a specifier the game cannot format.
std::optional<std::vector<std::string>> formatSignature(std::string_view text);

// Splits a recorded argument string such as "sdlld" into its letters; nullopt
// when it holds anything else.
std::optional<std::vector<std::string>> splitArgumentTypes(std::string_view args);
