// Registry of host methods keyed by class, name and signature, and the checked
// calls into them.
#include "engine/HostBridge.h"

#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "engine/Log.h"

namespace engine {
namespace {

// Keeps host methods under class, name and signature text, and runs them only when the types
// agree. Registration parses the signature once and stores the result with the method; a call
// looks the entry up, compares the arguments, runs the method and compares its result. The typed
// calls first check that the signature promises the type they return. A failed check is logged and
// answered with the neutral value of the expected type, so callers get a usable value instead of
// an error. One mutex guards the registry, and methods run outside it.
struct Signature {
    std::vector<HostValue::Type> args;
    HostValue::Type result = HostValue::Type::Void;
};

// Reads one type code at pos; advances pos.
std::optional<HostValue::Type> readType(std::string_view text, size_t& pos, bool allowVoid) {
    static constexpr std::string_view kString = "Ljava/lang/String;";
    if (pos >= text.size()) return std::nullopt;
    switch (text[pos]) {
        case 'I':
            ++pos;
            return HostValue::Type::Int;
        case 'Z':
            ++pos;
            return HostValue::Type::Bool;
        case 'D':
            ++pos;
            return HostValue::Type::Double;
        case 'V':
            // Void is valid only as a result. On failure pos stays where it was.
            if (!allowVoid) return std::nullopt;
            ++pos;
            return HostValue::Type::Void;
        case 'L':
            if (text.substr(pos, kString.size()) != kString) return std::nullopt;
            pos += kString.size();
            return HostValue::Type::String;
        default:
            return std::nullopt;
    }
}

std::optional<Signature> parseSignature(std::string_view text) {
    if (text.empty() || text[0] != '(') return std::nullopt;
    Signature sig;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        auto type = readType(text, pos, false);
        if (!type) return std::nullopt;
        sig.args.push_back(*type);
    }
    // The loop also ends when the text runs out, which means the closing bracket is absent.
    if (pos >= text.size()) return std::nullopt;
    ++pos;  // ')'
    auto result = readType(text, pos, true);
    // Anything after the result code makes the whole signature invalid.
    if (!result || pos != text.size()) return std::nullopt;
    sig.result = *result;
    return sig;
}

// A signature that can't be parsed counts as Void. A void call with one therefore gets past
// typedCall, but finds no method, since registration refuses such signatures.
HostValue::Type resultTypeOf(std::string_view signature) {
    auto sig = parseSignature(signature);
    return sig ? sig->result : HostValue::Type::Void;
}

struct Entry {
    Signature signature;
    HostMethod method;
};

using Key = std::tuple<std::string, std::string, std::string>;

struct Registry {
    std::mutex mutex;
    std::map<Key, Entry, std::less<>> methods;
};

// Built on first use, so methods can be registered even while other static objects are still being
// constructed.
Registry& registry() {
    static Registry r;
    return r;
}

// Copies the three views, so a stored key doesn't depend on the caller's text staying alive.
Key makeKey(std::string_view c, std::string_view m, std::string_view s) {
    return {std::string(c), std::string(m), std::string(s)};
}

std::string describe(std::string_view c, std::string_view m, std::string_view s) {
    std::string text(c);
    text += '.';
    text += m;
    text += ' ';
    text += s;
    return text;
}

// Compares the types before the call, so a method with the wrong result type is not run at all and
// has no side effects.
HostValue typedCall(HostValue::Type expected, std::string_view c, std::string_view m, std::string_view s,
                    const HostArgs& args) {
    if (resultTypeOf(s) != expected) {
        engine::log("host call with the wrong result type: " + describe(c, m, s));
        return HostValue::neutral(expected);
    }
    return HostBridge::callStaticMethod(c, m, s, args);
}

}  // namespace

bool HostBridge::registerStaticMethod(std::string_view className, std::string_view methodName,
                                      std::string_view signature, HostMethod method) {
    auto sig = parseSignature(signature);
    // An empty std::function would throw when called, so it is refused here along with a bad
    // signature. An earlier registration under the same key stays in place.
    if (!sig || !method) {
        engine::log("host method not registered: " + describe(className, methodName, signature));
        return false;
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering the same key again replaces the method. The signature is part of the key, so
    // overloads of one name live side by side.
    r.methods.insert_or_assign(makeKey(className, methodName, signature), Entry{*sig, std::move(method)});
    return true;
}

bool HostBridge::hasStaticMethod(std::string_view className, std::string_view methodName,
                                 std::string_view signature) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.methods.count(makeKey(className, methodName, signature)) != 0;
}

// Removing an unknown method does nothing. A call that has already copied its entry still runs to
// its end.
void HostBridge::unregisterStaticMethod(std::string_view className, std::string_view methodName,
                                        std::string_view signature) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.methods.erase(makeKey(className, methodName, signature));
}

void HostBridge::unregisterAll() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.methods.clear();
}

HostValue HostBridge::callStaticMethod(std::string_view className, std::string_view methodName,
                                       std::string_view signature, const HostArgs& args) {
    Entry entry;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.methods.find(makeKey(className, methodName, signature));
        if (it == r.methods.end()) {
            engine::log("host method not found: " + describe(className, methodName, signature));
            return HostValue::neutral(resultTypeOf(signature));
        }
        entry = it->second;  // call outside the lock: a method may call back in
    }
    const Signature& sig = entry.signature;
    bool argsMatch = args.size() == sig.args.size();
    // The sizes are compared first, so sig.args[i] is never read past its end; the loop stops at
    // the first mismatch.
    for (size_t i = 0; argsMatch && i < args.size(); ++i) argsMatch = args[i].type() == sig.args[i];
    if (!argsMatch) {
        engine::log("host call with arguments that do not match: " +
                    describe(className, methodName, signature));
        return HostValue::neutral(sig.result);
    }
    HostValue result = entry.method(args);
    // The host's code decides what it returns, so the type is checked against the signature before
    // the value goes to the caller.
    if (result.type() != sig.result) {
        engine::log("host method returned the wrong type: " + describe(className, methodName, signature));
        return HostValue::neutral(sig.result);
    }
    return result;
}

// A failed call gives 0, just like a method that returns 0; hasStaticMethod can tell whether one
// is registered.
int32_t HostBridge::callStaticIntMethod(std::string_view c, std::string_view m, std::string_view s,
                                        const HostArgs& args) {
    return typedCall(HostValue::Type::Int, c, m, s, args).asInt();
}

bool HostBridge::callStaticBoolMethod(std::string_view c, std::string_view m, std::string_view s,
                                      const HostArgs& args) {
    return typedCall(HostValue::Type::Bool, c, m, s, args).asBool();
}

double HostBridge::callStaticDoubleMethod(std::string_view c, std::string_view m, std::string_view s,
                                          const HostArgs& args) {
    return typedCall(HostValue::Type::Double, c, m, s, args).asDouble();
}

std::string HostBridge::callStaticStringMethod(std::string_view c, std::string_view m, std::string_view s,
                                               const HostArgs& args) {
    return typedCall(HostValue::Type::String, c, m, s, args).asString();
}

// The result is dropped, but a signature with a non-void result is still refused without running
// the method.
void HostBridge::callStaticVoidMethod(std::string_view c, std::string_view m, std::string_view s,
                                      const HostArgs& args) {
    typedCall(HostValue::Type::Void, c, m, s, args);
}

}  // namespace engine
