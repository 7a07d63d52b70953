// The army sync request and its answer.
#include "game/scenes/base/VxArmySync.h"

#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/net/FieldSplit.h"
#include "game/data/RecordField.h"
#include "game/scenes/start/VxVersionCheck.h"

namespace {

// Builds the army sync request, reads the reply into an Answer and stores it. The backup state
// stays due until apply marks it done, so a backup whose sync failed is sent again with the next
// one. read changes no global state; apply writes the save, the run's texts, the ore counts and
// the equipment lists.
constexpr size_t kOreField = 12;
constexpr size_t kCatalogueField = 13;
constexpr size_t kOwnedField = 14;

}  // namespace

MessageLine VxArmySync::requestLine() {
    std::string envText, rolesText, device;
    if (VxFunc::getGInt(GInt::Backup) == BackupState::kDue) {
        if (koVxEvn.getStringForKey("ARMY_NAME").empty()) {
            // Moving the state on keeps apply from recording a backup that was never sent.
            VxFunc::setGInt(GInt::Backup, BackupState::kNoArmy);
        } else {
            envText = VxFunc::getVirDataTxt();
            rolesText = VxFunc::getAllRoleDataTxt();
            device = VxFunc::getGString(GString::DeviceInfo);
        }
    }
    MessageLine line;
    VxRequest::addTail(VxRequest::addVersion(VxRequest::addHead(line)));
    // The backup texts are added even when empty, so the sequence of values is the same with and
    // without a backup.
    line.add(VxFunc::getGInt(GInt::PolicyAgreed))
        .add(envText)
        .add(rolesText)
        .add(device)
        .add(VxFunc::getGString(GString::SerialNo))
        .add(VxFunc::G_getOreNum(0) == -1 ? 1 : 0)
        .add(VxFunc::getGInt(GInt::EquListReceived) == 0 ? 1 : 0);
    return line;
}

VxArmySync::Answer VxArmySync::read(const HttpAnswer& answer) {
    Answer out;
    if (!startReading(answer, kLeastFields, out)) return out;
    Answer read = out;
    // Field 2 goes to ARMY_P1, and so on up to field 6 for ARMY_P5.
    for (int k = 0; k < kPoints; ++k) {
        if (!RecordField::toInt32(answer.field(static_cast<size_t>(2 + k)), read.points[static_cast<size_t>(k)]))
            return out;
    }
    if (!RecordField::toInt32(answer.field(7), read.level) || read.level < 1) return out;
    if (!RecordField::toInt32(answer.field(8), read.vipLevel)) return out;
    read.info = VxFunc::replaceChar(answer.field(9), '-', '\n');
    read.leagueLed = answer.field(10);
    read.leagueJoined = answer.field(11);
    if (answer.fields.size() > kOreField) {
        const std::vector<std::string> parts = FieldSplit::split(answer.field(kOreField), '_');
        // Too few parts or one that is not a number drops the ore counts only; the rest of the
        // reply still counts. Parts beyond the array's size are ignored.
        bool whole = parts.size() >= read.ore.size();
        for (size_t k = 0; whole && k < read.ore.size(); ++k) whole = RecordField::toInt32(parts[k], read.ore[k]);
        read.hasOre = whole;
        if (!whole) read.ore = {};
    }
    // Both lists or neither: a reply of 14 fields ends with the catalogue, so this test fails and
    // it is not taken.
    if (answer.fields.size() > kOwnedField) {
        read.hasEquipment = true;
        read.catalogue = answer.field(kCatalogueField);
        read.owned = answer.field(kOwnedField);
    }
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

void VxArmySync::apply(const Answer& answer) {
    if (answer.outcome != AnswerOutcome::Accepted) return;
    for (int k = 0; k < kPoints; ++k)
        koVxEvn.setIntegerForKey("ARMY_P" + std::to_string(k + 1), answer.points[static_cast<size_t>(k)]);
    koVxEvn.setIntegerForKey("ARMY_LV", answer.level);
    // VxKorro_VPNO is written only when the VIP level changes, so a different value there survives
    // a sync that brings the same level.
    if (answer.vipLevel != koVxEvn.getIntegerForKey("ARMY_VIPLV")) {
        koVxEvn.setIntegerForKey("ARMY_VIPLV", answer.vipLevel);
        koVxEvn.setIntegerForKey("VxKorro_VPNO", answer.vipLevel);
    }
    koVxEvn.saveEnvData();
    if (VxFunc::getGInt(GInt::Backup) == BackupState::kDue) {
        VxFunc::setStringForKey(VxVersionCheck::kLastBackupKey, VxVersionCheck::dateText(VxFunc::getDateVX()));
        VxFunc::setGInt(GInt::Backup, BackupState::kDone);
    }
    VxFunc::setGString(GString::ArmySummary, answer.info);
    VxFunc::setGString(GString::LeagueId1, answer.leagueLed);
    VxFunc::setGString(GString::LeagueId2, answer.leagueJoined);
    if (answer.hasOre) {
        for (size_t k = 0; k < answer.ore.size(); ++k) VxFunc::G_setOreNum(static_cast<int>(k), answer.ore[k]);
    }
    if (answer.hasEquipment) VxFunc::readEquListFromSync(answer.catalogue, answer.owned);
}
