// VxFunc: the save's lifecycle — a new save, its deletion, loading every role,
// the two backup texts and the restore from them.
#include <algorithm>
#include <vector>

#include "game/core/VxFunc.h"
#include "game/core/VxSaveBatch.h"
#include "game/net/FieldSplit.h"

namespace {

constexpr const char* kSaveFlagKey = "isHaveSaveFileXml";
constexpr const char* kPolicyKey = "VX_AGREE_POLICY";
constexpr const char* kVersionKey = "VX_MAX_VERSION_NO";
constexpr const char* kRoleCountKey = "VxKorro_PlayerNum";
// Every new army starts with the row it is given and these two.
constexpr int kSecondStartingRow = 24;
constexpr int kThirdStartingRow = 26;

int roleCountOf(const VxEnv& env) {
    return std::max(env.getIntegerForKey(kRoleCountKey), 0);
}

// The first `count` records of a roles text, each read into its own record
// numbered by its position; empty when the text has fewer, or one of them
// does not read.
std::vector<engine::RefPtr<VxRoleData>> readRoles(std::string_view text, int count) {
    std::vector<std::string_view> parts;
    FieldSplit::splitViews(text, '#', parts);
    if (parts.size() < static_cast<size_t>(count)) return {};
    std::vector<engine::RefPtr<VxRoleData>> roles;
    for (int i = 0; i < count; ++i) {
        engine::RefPtr<VxRoleData> role(VxRoleData::create());
        if (role->readSaveDataFromString(parts[static_cast<size_t>(i)]) != 0) return {};
        // Record i + 1 is what the next start reads as role i + 1.
        role->setValueByName("m_nID", i + 1);
        roles.push_back(role);
    }
    return roles;
}

}  // namespace

void VxFunc::initEnvData() {
    setBoolForKey(kSaveFlagKey, true);
    setBoolForKey("VxKorroMusic", state().bMusic);
    setBoolForKey("VxKorroEff", state().bEff);
    setIntegerForKey("VxKorro_TipsShowed", 0);
    setIntegerForKey("VxKorro_OnlineTipsShowed", 0);
    setIntegerForKey("VxKorro_OnlineLittleHisShowed", 0);
}

bool VxFunc::createNewSaveFile(int row) {
    VxSaveBatch batch;
    initEnvData();
    if (row > 0) {
        for (int r : {row, kSecondStartingRow, kThirdStartingRow})
            createNewSaveData(r, false, 0, false, false);
    }
    koVxEvn.saveEnvData();
    return batch.commit();
}

bool VxFunc::hasAnyRoleRecord() {
    if (!getStringForKey(VxRoleData::saveKey(1)).empty()) return true;
    engine::RefPtr<VxRoleData> oldForm(VxRoleData::create());
    return oldForm->readSaveData110(1) == 0;
}

bool VxFunc::recreateLostArmy(int row) {
    VxEnv account;
    const bool readable = account.readSaveData111() == 0;
    koVxEvn.initData();
    if (readable) {
        for (const char* key : {"ARMY_NAME", "ARMY_PASS", "ARMY_EMAIL"})
            koVxEvn.setStringForKey(key, account.getStringForKey(key));
    }
    G_aRoleData.clear();
    return createNewSaveFile(row);
}

VxRoleData* VxFunc::createNewSaveData(int row, bool reuse, int number, bool countExp, bool saveEnv) {
    VxRoleData* role = VxRoleData::create();
    if (role->createNewData(row, reuse, number, countExp, saveEnv) != 0) return nullptr;
    G_aRoleData.emplace_back(role);
    return role;
}

bool VxFunc::deleteSaveData() {
    setIntegerForKey(kVersionKey, 0);
    clearAllKey();
    setIntegerForKey(kPolicyKey, getGInt(GInt::PolicyAgreed));
    return true;
}

std::string VxFunc::getVirDataTxt() {
    return koVxEvn.genSaveString();
}

std::string VxFunc::getRoleDataTxt(int n) {
    if (n < 1 || static_cast<size_t>(n) > G_aRoleData.size()) return {};
    return G_aRoleData[static_cast<size_t>(n - 1)]->genSaveString();
}

std::string VxFunc::getAllRoleDataTxt() {
    const size_t count = std::min(static_cast<size_t>(roleCountOf(koVxEvn)), G_aRoleData.size());
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += '#';
        text += G_aRoleData[i]->genSaveString();
    }
    return text;
}

bool VxFunc::recoveryVirData(std::string_view text) {
    // A fresh record underneath, so a shorter form cannot keep fields of the
    // army this device held before.
    VxEnv restored;
    if (restored.readSaveDataFromString(text) != 0) return false;
    initEnvData();
    koVxEvn = restored;
    return koVxEvn.saveEnvData();
}

bool VxFunc::recoveryRoleData(std::string_view text) {
    const int count = roleCountOf(koVxEvn);
    const auto roles = readRoles(text, count);
    if (roles.size() != static_cast<size_t>(count)) return false;
    bool saved = true;
    for (const auto& role : roles) saved = role->saveRoleData() && saved;
    return saved;
}

bool VxFunc::recoveryData(std::string_view envText, std::string_view rolesText) {
    VxEnv restored;
    if (restored.readSaveDataFromString(envText) != 0) return false;
    const int count = roleCountOf(restored);
    if (readRoles(rolesText, count).size() != static_cast<size_t>(count)) return false;
    // A kill between the deletion and the last record must not leave half a save.
    VxSaveBatch batch;
    deleteSaveData();
    if (!recoveryVirData(envText) || !recoveryRoleData(rolesText)) return false;
    return batch.commit();
}

int VxFunc::readAllRoleData() {
    G_aRoleData.clear();
    const int count = roleCountOf(koVxEvn);
    for (int n = 1; n <= count; ++n) {
        engine::RefPtr<VxRoleData> role(VxRoleData::create());
        if (role->readSaveData(n) != 0) return -1;
        G_aRoleData.push_back(role);
    }
    return 0;
}

int VxFunc::readAllSaveData() {
    // A first initialisation after the read would start the environment afresh.
    initStatic();
    if (koVxEvn.readSaveData() != 0) return -1;
    return readAllRoleData();
}

int32_t VxFunc::addExpByTool(int n, int32_t amount, bool save) {
    if (n < 1 || static_cast<size_t>(n) > G_aRoleData.size()) return 0;
    VxRoleData* role = G_aRoleData[static_cast<size_t>(n - 1)].get();
    const int32_t exp = role->plusExp(amount);
    G_S_lnTotalExpPlus += amount;
    G_lnTotalExp += amount;
    if (save) {
        role->saveRoleData();
        saveCaningValue();
    }
    return exp;
}
