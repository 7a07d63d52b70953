// VxFunc: the start-up checks of the save (version, identifier, account
// defaults).
#include <cstdio>

#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"

namespace {

// Compares the version stored with the save to the running one, then fills in the install
// identifier and account defaults. A save from a newer client is reported by returning true before
// anything is written. An older save gets a rebuilt identifier and then the current version
// number. Identifiers have four fields joined by '-': version, channel, time and random number.
// Both checks copy the identifier they settle on into the install id global.
constexpr const char* kVersionKey = "VX_MAX_VERSION_NO";
constexpr const char* kIdKey = "VX_ID";
constexpr size_t kShortestId = 4;  // 3 characters or fewer: no identifier yet

std::string formatVxID(int channel, std::string_view dateTime, std::string_view randomField) {
    return std::to_string(VxFunc::kVerNo) + '-' + std::to_string(channel) + '-' + std::string(dateTime) +
           '-' + std::string(randomField);
}

}  // namespace

std::string VxFunc::genVxID() {
    char randomField[16];
    std::snprintf(randomField, sizeof randomField, "%05d", random_range(1, 99999));
    return formatVxID(getGInt(GInt::Channel), getDateTimeVX(), randomField);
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
    // Fields 2 and 3 carry over, so only version and channel change. Fewer than four fields cannot
    // be carried over, so a new identifier is made.
    const std::string id =
        fields.size() >= 4 ? formatVxID(getGInt(GInt::Channel), fields[2], fields[3]) : genVxID();
    setStringForKey(kIdKey, id);
    setGString(GString::InstallId, id);
    resetCaningValue();
    // Written last: until this is stored, the next start takes the upgrade path again.
    setIntegerForKey(kVersionKey, kVerNo);
    return false;
}

void VxFunc::chkVxIDPassEmail() {
    std::string id = getStringForKey(kIdKey);
    if (id.size() < kShortestId) {
        id = genVxID();
        setStringForKey(kIdKey, id);
    }
    setGString(GString::InstallId, id);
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
