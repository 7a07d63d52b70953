// Any answer line through the team selection's answer readers, and any text
// through its list reader: no crash, and what each reader promises holds — an
// accepted answer carries its fields, a list holds only owned, unrepeated
// role numbers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/net/FieldSplit.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/select/SelectRules.h"

namespace {

using Outcome = SelectRules::Outcome;

// Reads one text under one role count, checks each number in the list, then joins the list and
// reads it again. The second reading must drop and reorder nothing.
void checkList(const std::string& text, int roleCount, bool anyLength) {
    const std::vector<int> list = SelectRules::readList(text, roleCount, anyLength);
    std::set<int> seen;
    for (int n : list) {
        FUZZ_CHECK(n >= 1 && n <= roleCount);
        // insert gives false in second for a number already seen, so a repeat fails here.
        FUZZ_CHECK(seen.insert(n).second);
    }
    if (!anyLength) FUZZ_CHECK(list.size() <= SelectRules::kSlots);
    // A cleaned list reads back as itself.
    FUZZ_CHECK(SelectRules::readList(SelectRules::joinList(list), roleCount, anyLength) == list);
    // readNumbers is given no role count, so numbers above roleCount are fine here and only zero
    // or less fails.
    for (int n : SelectRules::readNumbers(text)) FUZZ_CHECK(n > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    HttpAnswer answer;
    answer.fields = FieldSplit::split(line, '^');
    // Only a first field of exactly "0" passes; a line starting with "00" gets result code -1.
    answer.ok = !answer.fields.empty() && answer.fields[0] == "0";
    answer.resultCode = answer.ok ? 0 : -1;

    const SelectRules::FriendAnswer status = SelectRules::readFriendStatus(answer);
    if (status.outcome == Outcome::Accepted) FUZZ_CHECK(answer.fields.size() >= 3);
    // Both readers return the same type and share one rule: a reply that was not accepted must
    // leave flag at 0.
    for (const auto& reply : {status, SelectRules::readSetFriend(answer)}) {
        FUZZ_CHECK(reply.flag == 0 || reply.flag == 1);
        if (reply.outcome != Outcome::Accepted) FUZZ_CHECK(reply.flag == 0);
    }
    const SelectRules::DuelAnswer duel = SelectRules::readDuelStart(answer);
    if (duel.outcome == Outcome::Accepted) {
        FUZZ_CHECK(answer.fields.size() >= 9 && duel.texts.size() == 6);
        // A line of 9 to 11 fields may be accepted, but then it must not claim the extra part.
        FUZZ_CHECK(!duel.hasExtra || answer.fields.size() >= 12);
    } else {
        FUZZ_CHECK(duel.team.empty() && duel.texts.empty() && !duel.hasExtra);
    }
    for (int kind : {1, 2, 3, 4, 6, 11, 31, 131}) {
        for (bool reward : {false, true}) {
            const SelectRules::SaveAnswer saved = SelectRules::readSaveList(answer, kind, reward);
            if (saved.outcome != Outcome::Accepted) FUZZ_CHECK(saved.exp == 0 && saved.fame == 0);
        }
    }
    // With no roles only an empty list can pass the range check; with 3 roles a 4 in the text must
    // have been dropped.
    for (int roleCount : {0, 1, 3, 12, 332}) {
        checkList(line, roleCount, false);
        checkList(line, roleCount, true);
    }
    return 0;
}
