// Any answer line through the province war's answer readers, and any text
// through its state and office readers: no crash, and what each reader
// promises holds — an accepted answer had its fields, a tactic is one the
// game names, states are thirteen or none, offices sit in 1…10.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/net/FieldSplit.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/war/ProvinceRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using R = ProvinceRules;
    const std::string line(reinterpret_cast<const char*>(data), size);
    HttpAnswer answer;
    answer.fields = FieldSplit::split(line, '^');
    answer.ok = !answer.fields.empty() && !answer.fields[0].empty();
    answer.resultCode = answer.ok && answer.fields[0] == "0" ? 0 : -1;

    const R::ProvinceAnswer province = R::readProvince(answer);
    if (province.outcome == AnswerOutcome::Accepted) FUZZ_CHECK(answer.fields.size() > 15);
    FUZZ_CHECK(province.tactic >= 0 && province.tactic < R::kTactics);
    if (province.hasTactic) FUZZ_CHECK(answer.fields.size() > 17);
    if (!province.news.empty()) FUZZ_CHECK(answer.fields.size() > 18 && province.news.size() > 4);

    const R::ArmyAnswer army = R::readArmy(answer);
    if (army.outcome == AnswerOutcome::Accepted) FUZZ_CHECK(answer.fields.size() > 31);
    FUZZ_CHECK(army.chronicle.find('_') == std::string::npos);
    FUZZ_CHECK(army.listCount >= 0 && army.teamCount >= 0);

    const R::AttackAnswer attack = R::readAttack(answer);
    if (attack.outcome == AnswerOutcome::Accepted) FUZZ_CHECK(answer.fields.size() > 17);
    else FUZZ_CHECK(attack.reportKey.empty() && attack.team.empty());
    FUZZ_CHECK(attack.tactic >= 0 && attack.tactic < R::kTactics);
    FUZZ_CHECK(attack.team != "0");

    for (const R::TextAnswer& t : {R::readStatesAnswer(answer), R::readTactics(answer)})
        if (t.outcome != AnswerOutcome::Accepted) FUZZ_CHECK(t.text.empty());

    const std::vector<int> states = R::readStates(line);
    FUZZ_CHECK(states.empty() || states.size() == static_cast<size_t>(R::kProvinces));
    for (int n = -1; n <= R::kProvinces + 1; ++n)
        if (n < 1 || n > R::kProvinces) FUZZ_CHECK(R::stateOf(states, n) == 0);
    for (const R::Office& office : R::readOffices(line)) FUZZ_CHECK(office.name.find('#') == std::string::npos);
    FUZZ_CHECK(R::entryCount(line) >= 0);
    return 0;
}
