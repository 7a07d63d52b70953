// Any answer line through the lobby's list reader and its army records, and
// any text through the search rule: no crash, a list only from an accepted
// answer, never more than a page of records, and every record's hidden text
// reads back as the record it came from.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/net/FieldSplit.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/lobby/LobbyRules.h"

namespace {

void checkRecords(const std::string& text) {
    const auto records = LobbyRules::readRecords(text);
    FUZZ_CHECK(records.size() <= static_cast<size_t>(LobbyRules::kPageSize));
    for (const LobbyRules::Design& design : {LobbyRules::openLobby(), LobbyRules::provinceLobby(true)}) {
        for (const LobbyRules::Record& r : records) {
            const LobbyRules::Pick p = LobbyRules::readHidden(LobbyRules::hiddenText(r, design));
            FUZZ_CHECK(p.key == r.key && p.level == r.level && p.cost1 == r.cost1 && p.cost2 == r.cost2);
            FUZZ_CHECK(p.figures == r.figures && p.vip == r.vip && p.mark == r.mark);
            FUZZ_CHECK(p.isLeague() == (design.province && r.fieldCount > 15));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    HttpAnswer answer;
    answer.fields = FieldSplit::split(line, '^');
    answer.ok = !answer.fields.empty();
    answer.resultCode = answer.ok && answer.fields[0] == "0" ? 0 : 1;

    const LobbyRules::ListAnswer list = LobbyRules::readList(answer);
    FUZZ_CHECK(list.total >= 0);
    if (list.outcome == AnswerOutcome::Accepted)
        FUZZ_CHECK(answer.fields.size() > 5 && answer.resultCode == 0);
    else
        FUZZ_CHECK(list.total == 0 && list.list.empty());
    checkRecords(list.list);
    checkRecords(line);

    const size_t cut = line.find('\n');
    const std::string name = line.substr(0, cut);
    const std::string mail = cut == std::string::npos ? std::string() : line.substr(cut + 1);
    if (LobbyRules::searchAllowed(name, mail)) {
        FUZZ_CHECK(!name.empty() || !mail.empty());
        // Nothing that would shift the request's or the records' fields.
        FUZZ_CHECK(name.find_first_of("^#_") == std::string::npos && mail.find_first_of("^#") == std::string::npos);
    }
    return 0;
}
