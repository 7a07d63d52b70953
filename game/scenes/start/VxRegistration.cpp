// The registration request and its answer.
#include "game/scenes/start/VxRegistration.h"

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/data/RecordField.h"

namespace {

// The roles whose record numbers the server is told.
constexpr int kFirstReportedRole = 21;
constexpr int kSecondReportedRole = 43;

// Counts from 1 as the save's keys do: 1 gives "ARMY_P1".
std::string pointKey(int k) {
    return "ARMY_P" + std::to_string(k);
}

}  // namespace

// The server gets the fields by position, so the order of these calls is the format. Name and
// account make 3, channel and identifier 2, version 1, the tail 3 and the last four calls 4: 13 in
// all.
MessageLine VxRegistration::requestLine(std::string_view armyName) {
    MessageLine line;
    line.add(koVxEvn.getStringForKey("ARMY_EMAIL")).add(koVxEvn.getStringForKey("ARMY_PASS")).add(armyName);
    VxRequest::addChannelAndId(line);
    VxRequest::addTail(VxRequest::addVersion(line));
    line.add(VxFunc::getNewID(kFirstReportedRole))
        .add(VxFunc::getNewID(kSecondReportedRole))
        .add(VxFunc::getAllRoleDataTxt())
        .add(VxFunc::getGString(GString::DeviceInfo));
    return line;
}

VxRegistration::Answer VxRegistration::read(const HttpAnswer& answer) {
    Answer out;
    if (!startReading(answer, kLeastFields, out)) return out;
    const std::string& name = answer.field(2);
    if (name.empty() || !VxFunc::isCanInput2(name)) return out;
    // Numbers are parsed into a copy. When a later field fails, out is returned as startReading
    // left it, without a half-filled army or an Accepted outcome.
    Answer read = out;
    read.name = name;
    if (!RecordField::toInt32(answer.field(3), read.level) || read.level < 1) return out;
    if (!RecordField::toInt32(answer.field(4), read.vipLevel)) return out;
    for (int k = 0; k < kPoints; ++k) {
        // The points are fields 5 to 13, and the last, 5 + 8, is why kLeastFields is 14. Changing
        // kPoints means changing both.
        if (!RecordField::toInt32(answer.field(static_cast<size_t>(5 + k)),
                                  read.points[static_cast<size_t>(k)]))
            return out;
    }
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

void VxRegistration::apply(const Answer& answer) {
    // Any other outcome leaves the save untouched, as its name and numbers are only defaults.
    if (answer.outcome != AnswerOutcome::Accepted) return;
    koVxEvn.setStringForKey("ARMY_NAME", answer.name);
    koVxEvn.setIntegerForKey("ARMY_LV", answer.level);
    koVxEvn.setIntegerForKey("ARMY_VIPLV", answer.vipLevel);
    for (int k = 0; k < kPoints; ++k)
        koVxEvn.setIntegerForKey(pointKey(k + 1), answer.points[static_cast<size_t>(k)]);
    koVxEvn.saveEnvData();
    VxFunc::setGInt(GInt::Backup, BackupState::kDue);
    VxFunc::state().baseAreaTimeLast = 0;
}
