// The version check: backup decision, request fields in their wire order and
// the answer's fields by position.
#include "game/scenes/start/VxVersionCheck.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "game/core/GlobalState.h"
#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"
#include "game/net/HttpAnswer.h"

namespace {

// Sums up the owned roles and settings for the version request, reads the reply into an Answer,
// picks the next screen step from it and stores what has to outlast the check. requestLine gets
// the backup decision as a parameter, while applyAnswer reads it from the GInt::Backup slot, so a
// caller has to keep the two in agreement. parseAnswer changes no global state; the slots are
// written in applyAnswer alone.
constexpr size_t kLeastFields = 7;

// The owned roles as the request sums them up.
struct RoleTotals {
    // The sums are 64 bits wide because each role adds a full int, and a few large ones would
    // overflow a 32-bit total.
    int64_t exp = 0;
    int64_t wins = 0;
    int64_t defeats = 0;
    int topOldId = 0;  // the role with the most experience, the first on ties
    int topExp = 0;
};

RoleTotals totalsOfOwnedRoles() {
    RoleTotals totals;
    // The stored number is raised to at least 0 before the cast, as a negative int would turn into
    // a huge size_t. The next line caps it at the table size, which keeps every index in the loop
    // valid.
    const size_t owned = static_cast<size_t>(std::max(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 0));
    const size_t count = std::min(owned, G_aRoleData.size());
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        const VxRoleData* role = G_aRoleData[i].get();
        const int exp = role->getValueByName("m_nExp");
        totals.exp += exp;
        totals.wins += role->getValueByName("m_nWin");
        totals.defeats += role->getValueByName("m_nFail");
        // The flag lets the first role win even when its experience is 0. The strict comparison
        // keeps the earlier role on ties: 50, 80, 80 picks the second.
        if (!any || exp > totals.topExp) {
            any = true;
            totals.topExp = exp;
            totals.topOldId = role->getValueByName("m_nOldID");
        }
    }
    return totals;
}

}  // namespace

int VxVersionCheck::backupState(std::string_view armyName, std::string_view lastBackup, unsigned long today) {
    if (armyName.empty()) return BackupState::kNoArmy;
    // Equality decides, not order, so an empty or even a later stored date also makes the backup
    // due.
    return lastBackup == dateText(today) ? BackupState::kDone : BackupState::kDue;
}

std::string VxVersionCheck::dateText(unsigned long today) {
    return std::to_string(today);
}

MessageLine VxVersionCheck::requestLine(int backupState) {
    const RoleTotals roles = totalsOfOwnedRoles();
    const bool backup = backupState == BackupState::kDue;
    MessageLine line;
    // The order of these calls is the wire order. When no backup is due the two save texts are
    // still added as empty fields, so the device information stays the 19th. Wins and defeats are
    // cut to the int range, while the experience goes out as a long.
    line.add(VxFunc::getGInt(GInt::Channel))
        .add(static_cast<long>(koVxEvn.getIntegerForKey("VxKorro_PassNum")))
        .add(static_cast<long>(roles.exp))
        .add(static_cast<long>(koVxEvn.getIntegerForKey("VxKorro_PlayerNum")))
        .add(clampToInt(roles.wins))
        .add(clampToInt(roles.defeats))
        .add(VxFunc::getVerNo())
        .add(VxFunc::getVipLevel())
        .add(roles.topOldId)
        .add(roles.topExp)
        .add(VxFunc::getGString(GString::InstallId))
        .add(static_cast<long long>(VxFunc::G_S_lnMaxExp))
        .add(koVxEvn.getStringForKey("ARMY_NAME"))
        .add(koVxEvn.getStringForKey("ARMY_EMAIL"))
        .add(koVxEvn.getStringForKey("ARMY_PASS"))
        .add(VxFunc::getGInt(GInt::Language))
        .add(backup ? VxFunc::getVirDataTxt() : std::string())
        .add(backup ? VxFunc::getAllRoleDataTxt() : std::string())
        .add(VxFunc::getGString(GString::DeviceInfo));
    return line;
}

VxVersionCheck::Answer VxVersionCheck::parseAnswer(const std::vector<std::string>& fields) {
    Answer answer;
    if (fields.size() < kLeastFields) {
        // The split drops an empty last field, so a seventh field left empty
        // (no share text) arrives as six, and even a mandatory update is not shown.
        if (fields.size() == kLeastFields - 1)
            engine::log(
                "version check: refused an answer of 6 fields (an empty share text is lost); version ",
                HttpAnswer::logExcerpt(fields[0]), ", kind ", HttpAnswer::logExcerpt(fields[1]));
        return answer;
    }
    answer.usable = true;
    answer.version = VxFunc::toInt(fields[0]);
    answer.kind = VxFunc::toInt(fields[1]);
    answer.notice1 = fields[2];
    answer.notice2 = fields[3];
    answer.field4 = VxFunc::toInt(fields[4]);
    answer.share = fields[6];
    // Fields 7 and 8 are taken as a pair: an answer of exactly 8 fields has a field 7, but it is
    // left out.
    if (fields.size() > 8) {
        answer.hasExtra = true;
        answer.field7 = fields[7];
        answer.field8 = VxFunc::toInt(fields[8]);
    }
    if (fields.size() > 14) {
        answer.hasField14 = true;
        answer.field14 = fields[14];
    }
    return answer;
}

VxVersionCheck::Next VxVersionCheck::nextStep(const Answer& answer) {
    // The kind counts only when the server's version is higher than this one. In that case notice
    // 2 plays no part, whatever its length.
    if (answer.version > VxFunc::getVerNo()) {
        switch (answer.kind) {
            case 0:
            case 2:
                return Next::Update;
            case 1:
                return Next::MustUpdate;
            default:
                return Next::Nothing;
        }
    }
    // The length is counted in bytes: six lead to the menu, seven to the notice.
    return answer.notice2.size() >= kShortestNotice ? Next::Notice : Next::Menu;
}

void VxVersionCheck::applyAnswer(const Answer& answer) {
    // An unusable answer leaves the slots and the backup date alone, so a backup that was due
    // stays due.
    if (!answer.usable) return;
    VxFunc::setGInt(GInt::VersionField4, answer.field4);
    VxFunc::setGString(GString::ShareText, answer.share);
    if (answer.hasExtra) {
        VxFunc::setGString(GString::VersionText7, answer.field7);
        VxFunc::setGInt(GInt::VersionField8, answer.field8);
    }
    if (answer.hasField14) VxFunc::setGString(GString::VersionText14, answer.field14);
    // The date is recorded only after a usable answer. Moving the slot to kDone keeps a second
    // call from recording it again.
    if (VxFunc::getGInt(GInt::Backup) == BackupState::kDue) {
        VxFunc::setStringForKey(kLastBackupKey, dateText(VxFunc::getDateVX()));
        VxFunc::setGInt(GInt::Backup, BackupState::kDone);
    }
}
