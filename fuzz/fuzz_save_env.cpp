// Any save-environment string: a refused one changes nothing, a read one
// gives a record whose own save string has its 57 fields and reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/data/VxEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    VxEnv env;
    env.setStringForKey("ARMY_NAME", "before");
    env.setStringForKey("VX_SUNCE_LT", "1-2");
    const std::string before = env.genSaveString();
    const int result = env.readSaveDataFromString(line);
    const std::string after = env.genSaveString();
    if (result != 0) {
        FUZZ_CHECK(result == -1);
        FUZZ_CHECK(after == before);
        return 0;
    }
    FUZZ_CHECK(std::count(after.begin(), after.end(), '#') == VxEnv::kFieldCount - 1);
    FUZZ_CHECK(after.find('\0') == std::string::npos);
    for (int i = 0; i < VxEnv::kFieldCount; ++i) (void)env.getIntegerForKey(VxEnv::getKeyName(i));
    // An empty last field is not a field when read, so only then can a round trip differ.
    if (!env.getStringAt(VxEnv::kFieldCount - 1).empty()) {
        VxEnv back;
        FUZZ_CHECK(back.readSaveDataFromString(after) == 0);
        FUZZ_CHECK(back.genSaveString() == after);
    }
    return 0;
}
