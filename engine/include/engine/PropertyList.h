// XML property lists: the value tree, a parser and a writer.
// Sprite-sheet descriptions are property lists; the data-pack builder writes them.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct PlistValue {
    // std::less<> lets find() look keys up by string_view without a copy.
    using Dict = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;
    using Storage = std::variant<Dict, Array, std::string, int64_t, double, bool>;

    Storage value;

    PlistValue() = default;
    PlistValue(Dict d) : value(std::move(d)) {}
    PlistValue(Array a) : value(std::move(a)) {}
    PlistValue(std::string s) : value(std::move(s)) {}
    PlistValue(const char* s) : value(std::string(s)) {}
    PlistValue(double d) : value(d) {}
    PlistValue(bool b) : value(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    PlistValue(T i) : value(static_cast<int64_t>(i)) {}

    bool isDict() const { return std::holds_alternative<Dict>(value); }
    bool isArray() const { return std::holds_alternative<Array>(value); }
    bool isString() const { return std::holds_alternative<std::string>(value); }
    bool isInteger() const { return std::holds_alternative<int64_t>(value); }
    bool isReal() const { return std::holds_alternative<double>(value); }
    bool isBool() const { return std::holds_alternative<bool>(value); }

    // Null when this is not a dict (or not an array).
    const Dict* asDict() const { return std::get_if<Dict>(&value); }
    const Array* asArray() const { return std::get_if<Array>(&value); }
    Dict* mutableDict() { return std::get_if<Dict>(&value); }
    Array* mutableArray() { return std::get_if<Array>(&value); }

    // The value under key in a dict; null when missing or not a dict.
    const PlistValue* find(std::string_view key) const;

    // Scalars convert where the meaning is plain (sheet writers disagree on
    // <integer> versus <string> for numbers); anything else gives the fallback.
    std::string asString(std::string fallback = {}) const;
    int64_t asInteger(int64_t fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    bool asBool(bool fallback = false) const;

    bool operator==(const PlistValue&) const = default;
};

// Parses an XML property list (a <plist> root, or a bare value element).
// On malformed input returns nullopt and, when error is given, says why.
std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string* error = nullptr);

// Writes a complete XML property list document.
std::string writePropertyList(const PlistValue& root);

}  // namespace engine
