// The team war's report lines and answer.
#include "game/battle/war/WarReport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "game/core/Saturate.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"

namespace {

// Builds the request line for either kind of war from one Outcome and turns the server's answer
// into numbers. Both builders append to the same common head in a fixed order, so a field is known
// by its position alone. readAnswer checks acceptance first, then reads fields by index through
// number, which turns unusable text into 0.
constexpr size_t kMinFields = 2;
// Both limits are compared with >, so the province values need at least 11 fields and the ore
// values at least 14.
constexpr size_t kProvinceValuesAfter = 10;
constexpr size_t kOreAfter = 13;

}  // namespace

MessageLine WarReport::normalLine(const Outcome& outcome) {
    MessageLine line = VxRequest::commonLine(VxFunc::getGString(GString::OpponentKey), outcome.result);
    line.add(VxFunc::getGString(GString::BattleReportKey))
        .add(std::string_view())
        .add(outcome.turns)
        .add(outcome.headCount)
        .add(outcome.expOneBattle);
    return line;
}

MessageLine WarReport::provinceLine(const Outcome& outcome) {
    MessageLine line = VxRequest::commonLine(VxFunc::getGString(GString::OpponentKey), outcome.result);
    // Without a victory the survivors go out as an empty field, which keeps turns and the later
    // fields in place.
    line.add(VxFunc::getGString(GString::BattleReportKey))
        .add(outcome.result == 0 ? outcome.survivors : std::string())
        .add(outcome.turns)
        .add(outcome.headsTaken)
        .add(outcome.expOneBattle)
        .add(outcome.province)
        .add(outcome.headsLost)
        .add(VxFunc::getGInt(GInt::TouchX))
        .add(VxFunc::getGInt(GInt::TouchY));
    return line;
}

int WarReport::number(std::string_view text) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) return 0;
    // On overflow from_chars leaves value untouched, so the sign comes from the text:
    // 99999999999999999999 gives the largest int.
    if (ec == std::errc::result_out_of_range)
        return text[0] == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return clampToInt(value);
}

WarReport::Answer WarReport::readAnswer(const HttpAnswer& answer, bool province, int vipRate) {
    Answer out;
    out.accepted = answer.accepted(kMinFields);
    if (!out.accepted) return out;
    auto field = [&answer](size_t k) { return number(answer.field(k)); };
    // Widened before the product: 1500000000 at rate 2 makes 3000000000, which is then clamped
    // instead of overflowing int.
    out.exp = clampToInt(int64_t{field(2)} * vipRate);
    out.fame = clampToInt(int64_t{field(3)} * vipRate);
    out.points1 = field(4);
    out.points2 = field(5);
    out.points5 = field(6);
    out.extra = field(7);
    if (!province) return out;
    if (answer.fields.size() > kProvinceValuesAfter) {
        out.province1 = field(8);
        out.province2 = field(9);
    }
    if (answer.fields.size() > kOreAfter) {
        const int kind = field(10);
        // An ore kind the game does not know brings nothing.
        if (kind >= 1 && kind <= kOreKinds) {
            out.oreKind = kind;
            out.oreAmount = std::max(field(11), 0);
        }
        // Read even when the ore kind was rejected; a negative number counts as 0.
        out.equExp = std::max(field(12), 0);
    }
    return out;
}
