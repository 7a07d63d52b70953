// The one way to reach host services: static methods looked up by class name,
// method name and signature ("(Ljava/lang/String;I)I"), as a phone's
// native-call interface does. A host registers its methods at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HostValue.h"

namespace engine {

using HostArgs = std::vector<HostValue>;
// Receives arguments already checked against the signature.
using HostMethod = std::function<HostValue(const HostArgs& args)>;

class HostBridge {
public:
    // Signatures use I (int), Z (boolean), D (double), Ljava/lang/String;
    // and V (void, return only). Returns false, and logs, for an unsupported
    // signature or an empty method. A second registration replaces the first.
    static bool registerStaticMethod(std::string_view className, std::string_view methodName,
                                     std::string_view signature, HostMethod method);
    static bool hasStaticMethod(std::string_view className, std::string_view methodName,
                                std::string_view signature);
    static void unregisterStaticMethod(std::string_view className, std::string_view methodName,
                                       std::string_view signature);
    static void unregisterAll();

    // An unknown class, name or signature, arguments that do not match the
    // signature, or a result of the wrong type answer the neutral value of the
    // signature's return type and log.
    static HostValue callStaticMethod(std::string_view className, std::string_view methodName,
                                      std::string_view signature, const HostArgs& args = {});

    // Typed calls: the signature must return that type, otherwise nothing is
    // called and the neutral value comes back.
    static int32_t callStaticIntMethod(std::string_view className, std::string_view methodName,
                                       std::string_view signature, const HostArgs& args = {});
    static bool callStaticBoolMethod(std::string_view className, std::string_view methodName,
                                     std::string_view signature, const HostArgs& args = {});
    static double callStaticDoubleMethod(std::string_view className, std::string_view methodName,
                                         std::string_view signature, const HostArgs& args = {});
    static std::string callStaticStringMethod(std::string_view className, std::string_view methodName,
                                              std::string_view signature, const HostArgs& args = {});
    static void callStaticVoidMethod(std::string_view className, std::string_view methodName,
                                     std::string_view signature, const HostArgs& args = {});
};

}  // namespace engine
