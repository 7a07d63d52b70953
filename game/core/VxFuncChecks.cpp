// VxFunc: the start-up checks of the save (version, identifier, account
// defaults) and the experience-consistency record.
#include <algorithm>
#include <cstdio>

#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"
#include "game/net/MessageLine.h"

namespace {

constexpr const char* kVersionKey = "VX_MAX_VERSION_NO";
constexpr const char* kIdKey = "VX_ID";
constexpr int kIdSlot = 12;
constexpr int kChannelSlot = 1;
constexpr size_t kShortestId = 4;  // 3 characters or fewer: no identifier yet
constexpr const char* kCaningVersion = "1";
constexpr size_t kCaningFields = 6;

std::string formatVxID(int channel, std::string_view dateTime, std::string_view randomField) {
    return std::to_string(VxFunc::kVerNo) + '-' + std::to_string(channel) + '-' + std::string(dateTime) +
           '-' + std::string(randomField);
}

}  // namespace

std::string VxFunc::genVxID() {
    char randomField[16];
    std::snprintf(randomField, sizeof randomField, "%05d", random_range(1, 99999));
    return formatVxID(getGInt(kChannelSlot), getDateTimeVX(), randomField);
}

bool VxFunc::chkDownGrade() {
    const int32_t stored = getIntegerForKey(kVersionKey);
    if (stored == kVerNo) {
        readCaningValue();
        return false;
    }
    if (stored > kVerNo) return true;
    // Data of an older client: same identifier, this version and channel.
    const auto fields = FieldSplit::split(getStringForKey(kIdKey), '-');
    const std::string id =
        fields.size() >= 4 ? formatVxID(getGInt(kChannelSlot), fields[2], fields[3]) : genVxID();
    setStringForKey(kIdKey, id);
    setGString(kIdSlot, id);
    resetCaningValue();
    setIntegerForKey(kVersionKey, kVerNo);
    return false;
}

void VxFunc::chkVxIDPassEmail() {
    std::string id = getStringForKey(kIdKey);
    if (id.size() < kShortestId) {
        id = genVxID();
        setStringForKey(kIdKey, id);
    }
    setGString(kIdSlot, id);
    bool changed = false;
    if (koVxEvn.getStringForKey("ARMY_PASS").empty()) {
        koVxEvn.setStringForKey("ARMY_PASS", getRandomPass(8));
        changed = true;
    }
    if (koVxEvn.getStringForKey("ARMY_EMAIL").empty()) {
        koVxEvn.setStringForKey("ARMY_EMAIL", getCommonEmail());
        changed = true;
    }
    if (changed) koVxEvn.saveEnvData();
}

// Experience-consistency record.

void VxFunc::saveCaningValue() {
    const VxExpRecord& r = state().exp;
    MessageLine line;
    line.add(kCaningVersion)
        .add(static_cast<long long>(r.totalExp))
        .add(static_cast<long long>(r.totalExpPlus))
        .add(static_cast<long long>(r.totalAb))
        .add(static_cast<long long>(r.totalAbPlus))
        .add(static_cast<long long>(r.maxExp));
    setStringForKey(kCaningKey, encodeStoredString(line.str()));
}

void VxFunc::readCaningValue() {
    VxExpRecord& r = state().exp;
    r = VxExpRecord{};
    const auto fields = FieldSplit::split(decodeStoredString(getStringForKey(kCaningKey)), '^');
    if (fields.size() >= kCaningFields && fields[0] == kCaningVersion) {
        // Earned figures never go negative, whatever the store held.
        r.totalExpPlus = std::max<int64_t>(toInt64(fields[2]), 0);
        r.totalAbPlus = std::max<int64_t>(toInt64(fields[4]), 0);
        r.maxExp = std::max<int64_t>(toInt64(fields[5]), 0);
    }
    reconcileCaningValue();
    saveCaningValue();
}

void VxFunc::resetCaningValue() {
    state().exp = VxExpRecord{};
    reconcileCaningValue();
    saveCaningValue();
}

void VxFunc::reconcileCaningValue() {
    VxExpRecord& r = state().exp;
    const int32_t owned = koVxEvn.getIntegerForKey("VxKorro_PlayerNum");
    const size_t n = owned <= 0 ? 0 : std::min(static_cast<size_t>(owned), G_aRoleData.size());
    r.totalExp = 0;
    r.totalAb = 0;
    for (size_t i = 0; i < n; ++i) {
        r.totalExp += G_aRoleData[i]->getValueByName("m_nExp");
        r.totalAb += G_aRoleData[i]->getRoleAbTotal();
    }
}
