// VxFunc: the experience-consistency record — the running totals, their
// stored and signed form, and the reconciliation with the roles at start.
#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "game/core/VxFunc.h"
#include "game/data/VxKami.h"
#include "game/net/FieldSplit.h"
#include "game/net/MessageLine.h"

namespace {

constexpr const char* kCaningVersion = "2";
// The count covers the version, the five figures and the signature: figuresLine writes the first
// six fields and saveCaningValue appends the seventh.
constexpr size_t kCaningFields = 7;

// The signed part of the line: version and the five stored figures.
std::string figuresLine(const VxExpRecord& r) {
    // The order of the fields is the stored format. readSigned reads them back by position, so a
    // figure added or moved here needs the same change there, in kCaningFields and in the version.
    MessageLine line;
    line.add(kCaningVersion)
        .add(static_cast<long long>(r.totalExp))
        .add(static_cast<long long>(r.totalExpPlus))
        .add(static_cast<long long>(r.totalAb))
        .add(static_cast<long long>(r.totalAbPlus))
        .add(static_cast<long long>(r.maxExp));
    return line.str();
}

bool toInt64(std::string_view text, int64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not part of the number, so "12x" fails the
    // end test, and a number too large for 64 bits fails through ec.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The stored figures of a line that passes its check.
bool readSigned(std::string_view line, VxExpRecord& stored) {
    const auto fields = FieldSplit::split(line, '^');
    if (fields.size() != kCaningFields || fields[0] != kCaningVersion) return false;
    // The last '^' divides the signed text from its signature. The split has already found seven
    // fields, so there is one to find.
    const size_t proofAt = line.rfind('^');
    if (fields[kCaningFields - 1] != VxKami::sign(line.substr(0, proofAt))) return false;
    // A bad number stops the chain and leaves the record partly filled, so the figures may be used
    // only when this returns true.
    return toInt64(fields[1], stored.totalExp) && toInt64(fields[2], stored.totalExpPlus) &&
           toInt64(fields[3], stored.totalAb) && toInt64(fields[4], stored.totalAbPlus) &&
           toInt64(fields[5], stored.maxExp);
}

}  // namespace

void VxFunc::saveCaningValue() {
    const std::string line = figuresLine(state().exp);
    setStringForKey(kCaningKey, encodeStoredString(line + '^' + VxKami::sign(line)));
}

// Starts from a default record, takes over the stored figures that pass their check, and recounts
// the two role totals before comparing them with the stored ones.
VxFunc::CaningState VxFunc::readCaningValue() {
    VxExpRecord& r = state().exp;
    r = VxExpRecord{};
    const std::string stored = getStringForKey(kCaningKey);
    CaningState result = CaningState::Missing;
    VxExpRecord figures;
    if (!stored.empty()) {
        result = readSigned(decodeStoredString(stored), figures) ? CaningState::Intact : CaningState::Edited;
    }
    if (result == CaningState::Intact) {
        // A negative figure is raised to 0. The totals for experience and Ab are not copied here,
        // because the reconciliation counts them afresh from the roles.
        r.totalExpPlus = std::max<int64_t>(figures.totalExpPlus, 0);
        r.totalAbPlus = std::max<int64_t>(figures.totalAbPlus, 0);
        r.maxExp = std::max<int64_t>(figures.maxExp, 0);
    }
    reconcileCaningValue();
    // This must come after the reconciliation: with 500 stored and roles that now add up to 480,
    // the result is RolesChanged and 480 is kept.
    if (result == CaningState::Intact && (r.totalExp != figures.totalExp || r.totalAb != figures.totalAb)) {
        result = CaningState::RolesChanged;
        engine::log("experience record: the roles changed outside play");
    } else if (result == CaningState::Edited) {
        engine::log("experience record: the stored figures failed their check and count as nothing");
    }
    // Saved on every outcome, so the result describes this one read and the caller learns of it
    // only from the return value.
    saveCaningValue();
    return result;
}

void VxFunc::resetCaningValue() {
    state().exp = VxExpRecord{};
    reconcileCaningValue();
    saveCaningValue();
}

// Recounts totalExp and totalAb from the owned roles and leaves the other three figures alone, so
// both callers set those first.
void VxFunc::reconcileCaningValue() {
    VxExpRecord& r = state().exp;
    const int32_t owned = koVxEvn.getIntegerForKey("VxKorro_PlayerNum");
    // The sign is tested before the cast, since a negative count would become a huge size_t. With
    // 3 owned and 10 loaded roles, the first 3 are summed.
    const size_t n = owned <= 0 ? 0 : std::min(static_cast<size_t>(owned), G_aRoleData.size());
    r.totalExp = 0;
    r.totalAb = 0;
    for (size_t i = 0; i < n; ++i) {
        r.totalExp += G_aRoleData[i]->getValueByName("m_nExp");
        r.totalAb += G_aRoleData[i]->getRoleAbTotal();
    }
}
