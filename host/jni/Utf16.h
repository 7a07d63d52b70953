// UTF-8 and UTF-16 both ways, for texts crossing into a Java VM: Java strings
// are UTF-16, and JNI's own "modified UTF-8" differs from UTF-8 for NUL and
// for characters outside the basic plane, so texts never travel in that form.
#pragma once

#include <string>
#include <string_view>

namespace host::jni {

// Each ill-formed piece of the input (a stray byte, a cut or overlong
// sequence, an encoded surrogate, a value past U+10FFFF) becomes one U+FFFD,
// per the maximal-subpart rule, so the same bytes always give the same text.
std::u16string utf8ToUtf16(std::string_view utf8);

// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace host::jni
