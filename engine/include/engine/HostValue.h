// A value crossing the host bridge: the host-call forms of a string, a 32-bit
// int, a boolean and a double, or nothing for a method that returns void.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

class HostValue {
public:
    enum class Type { Void, Int, Bool, Double, String };

    HostValue() = default;
    // Implicit on purpose, so calls read as {key, 0}; a long or unsigned
    // argument is ambiguous and must be converted by the caller.
    HostValue(int32_t v) : value_(v) {}                            // NOLINT
    HostValue(bool v) : value_(v) {}                               // NOLINT
    HostValue(double v) : value_(v) {}                             // NOLINT
    HostValue(std::string v) : value_(std::move(v)) {}             // NOLINT
    HostValue(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT

    Type type() const { return static_cast<Type>(value_.index()); }

    // Each accessor gives the neutral value when the type differs.
    int32_t asInt() const;
    bool asBool() const;
    double asDouble() const;
    const std::string& asString() const;

    // The neutral value of a type: 0, false, 0.0, an empty string, or void.
    static HostValue neutral(Type type);

    bool operator==(const HostValue&) const = default;

private:
    // Order matches Type.
    std::variant<std::monostate, int32_t, bool, double, std::string> value_;
};

}  // namespace engine
