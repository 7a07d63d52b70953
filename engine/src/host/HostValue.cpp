// Typed access to a host-bridge value.
#include "engine/HostValue.h"

namespace engine {

// Reads a HostValue as one type without conversion: asking for another type than the one held
// gives zero, false or an empty string, never an exception. An int read as a double is therefore
// 0.0.
int32_t HostValue::asInt() const {
    const auto* v = std::get_if<int32_t>(&value_);
    return v ? *v : 0;
}

bool HostValue::asBool() const {
    const auto* v = std::get_if<bool>(&value_);
    return v ? *v : false;
}

double HostValue::asDouble() const {
    const auto* v = std::get_if<double>(&value_);
    return v ? *v : 0.0;
}

const std::string& HostValue::asString() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    const auto* v = std::get_if<std::string>(&value_);
    return v ? *v : empty;
}

HostValue HostValue::neutral(Type type) {
    switch (type) {
        case Type::Int:
            return HostValue(int32_t{0});
        case Type::Bool:
            return HostValue(false);
        case Type::Double:
            return HostValue(0.0);
        case Type::String:
            return HostValue(std::string());
        case Type::Void:
            break;
    }
    return HostValue();
}

}  // namespace engine
