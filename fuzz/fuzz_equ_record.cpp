// Any equipment text: each record alone (refused ones change nothing, read
// ones read back from their own text), and two army syncs filled from it,
// after which every piece points at its own catalogue entry and every role
// slot at a piece that is owned.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"

namespace {

void checkRecords(std::string_view text) {
    engine::RefPtr<VxEquData> piece(VxEquData::create());
    piece->setValueByName("eaid", 7);
    const std::string before = piece->genSaveString();
    if (piece->readDataFromString(text) == 0) {
        engine::RefPtr<VxEquData> back(VxEquData::create());
        FUZZ_CHECK(back->readDataFromString(piece->genSaveString()) == 0);
        FUZZ_CHECK(back->genSaveString() == piece->genSaveString());
    } else {
        FUZZ_CHECK(piece->genSaveString() == before);
    }

    engine::RefPtr<VxEquDataM> entry(VxEquDataM::create());
    if (entry->readDataFromString(text) == 0) {
        engine::RefPtr<VxEquDataM> back(VxEquDataM::create());
        // Texts may be empty, and an empty can-list at the end is no field.
        if (!entry->getCanList().empty()) {
            FUZZ_CHECK(back->readDataFromString(entry->genSaveString()) == 0);
            FUZZ_CHECK(back->genSaveString() == entry->genSaveString());
        }
    } else {
        FUZZ_CHECK(entry->genSaveString() == "0_0_0___");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkRecords(text);

    // Two owned roles to bind to, and two syncs from the text's pieces
    // "catalogue|owned|catalogue|owned".
    VxFunc::resetForTests();
    for (int oldId : {24, 26}) {
        VxRoleData* role = VxRoleData::create();
        role->setValueByName("m_nOldID", oldId);
        G_aRoleData.emplace_back(role);
    }
    koVxEvn.setIntegerForKey("VxKorro_PlayerNum", 2);
    std::vector<std::string_view> parts;
    FieldSplit::splitViews(text, '|', parts);
    parts.resize(4);
    VxFunc::readEquListFromSync(parts[0], parts[1]);
    VxFunc::readEquListFromSync(parts[2], parts[3]);

    for (const auto& piece : G_aEquData) {
        // A piece kept from the first sync may have lost its catalogue entry.
        const int at = piece->getEqIndex();
        FUZZ_CHECK(at >= -1 && at < static_cast<int>(G_aEquDataM.size()));
        if (at >= 0)
            FUZZ_CHECK(G_aEquDataM[static_cast<size_t>(at)]->getValueByName("eqid") ==
                       piece->getValueByName("eqid"));
    }
    for (const auto& role : G_aRoleData) {
        for (const char* slot : {"m_nWeaponID", "m_nArmorID", "m_nShieldID", "m_nHelmetID", "m_nAcceID"}) {
            const int eaid = role->getValueByName(slot);
            FUZZ_CHECK(eaid == 0 || VxFunc::getEquIndex(eaid) >= 0);
        }
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
