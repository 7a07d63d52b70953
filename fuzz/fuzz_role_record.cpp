// Any role record string: a refused one changes nothing; a read one wears
// nothing, keeps the old-ID-27 rule and reads back from its own save string.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/VxRoleData.h"

// Seeds a record, takes its save string, reads the input into it and takes the string again. A
// refusal is judged by comparing both strings whole, so a half-done read shows up too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    role->setName("before");
    role->setKamiNo("proof");
    // Starts nonzero so that the later check for 0 proves the read emptied the slot.
    role->setValueByName("m_nWeaponID", 9);
    const std::string before = role->genSaveString();
    const int result = role->readSaveDataFromString(line);
    const std::string after = role->genSaveString();
    if (result != 0) {
        FUZZ_CHECK(result == -1);
        FUZZ_CHECK(after == before);
    } else {
        // 51 underscores part 52 fields.
        FUZZ_CHECK(std::count(after.begin(), after.end(), '_') == 51);
        FUZZ_CHECK(after.find('#') == std::string::npos && after.find('\0') == std::string::npos);
        for (const char* slot : {"m_nWeaponID", "m_nArmorID", "m_nShieldID", "m_nHelmetID", "m_nAcceID"})
            FUZZ_CHECK(role->getValueByName(slot) == 0);
        // An implication written as an or: only an old ID of 27 demands skill kind 110.
        FUZZ_CHECK(role->getValueByName("m_nOldID") != 27 || role->getValueByName("m_nSkillKind") == 110);
        engine::RefPtr<VxRoleData> back(VxRoleData::create());
        FUZZ_CHECK(back->readSaveDataFromString(after) == 0);
        FUZZ_CHECK(back->genSaveString() == after);
    }
    // Reached on both outcomes, so autoreleased objects do not pile up from input to input.
    engine::AutoreleasePool::shared().drain();
    return 0;
}
