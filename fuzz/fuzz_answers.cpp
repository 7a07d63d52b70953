// Any answer line, split at "^" as the game splits a decoded body, through the
// answer readers of the title, the team war and the tools list: no crash, and
// what each reader promises of its result holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/battle/war/WarReport.h"
#include "game/net/FieldSplit.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/start/VxVersionCheck.h"
#include "game/ui/VxProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    HttpAnswer answer;
    answer.fields = FieldSplit::split(line, '^');
    answer.ok = !answer.fields.empty() && answer.fields[0] == "0";
    answer.resultCode = answer.ok ? 0 : -1;

    const VxVersionCheck::Answer version = VxVersionCheck::parseAnswer(answer.fields);
    FUZZ_CHECK(version.usable == (answer.fields.size() >= 7));
    if (!version.usable) FUZZ_CHECK(version.version == 0 && version.notice1.empty() && version.notice2.empty());
    FUZZ_CHECK(!version.hasField14 || version.hasExtra);
    VxVersionCheck::nextStep(version);

    for (bool province : {false, true}) {
        const WarReport::Answer war = WarReport::readAnswer(answer, province, 2);
        FUZZ_CHECK(war.accepted == answer.accepted(2));
        if (!war.accepted) FUZZ_CHECK(war.exp == 0 && war.fame == 0);
        FUZZ_CHECK(war.oreKind >= 0 && war.oreKind <= 8);
    }

    const VxProperty::ToolsAnswer tools = VxProperty::readMyTools(answer);
    FUZZ_CHECK(!(tools.ok && tools.refused));
    const VxProperty::UseAnswer use = VxProperty::readUseTool(answer);
    FUZZ_CHECK(use.outcome == VxProperty::kUseDone || use.outcome == VxProperty::kUseRefused ||
               use.outcome == VxProperty::kUseNoAnswer);

    // The tools list itself: every entry it keeps writes back as one entry.
    for (const VxProperty::ToolEntry& entry : VxProperty::readToolList(line)) {
        FUZZ_CHECK(entry.fields[6].find('#') == std::string::npos);
        const auto again = VxProperty::readToolList(entry.text());
        FUZZ_CHECK(again.size() == 1);
        FUZZ_CHECK(again[0].fields == entry.fields && again[0].count == entry.count);
        entry.shortDescription();
    }
    return 0;
}
