// Any answer line, split at "^" as the game splits a decoded body, through the
// four answer readers of the owned-equipment list: no crash, and each result
// is one of its three replies with what that reply promises.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/net/FieldSplit.h"
#include "game/net/HttpAnswer.h"
#include "game/ui/VxMyEquList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    using Reply = VxMyEquList::Reply;
    for (int code : {0, 7, -1}) {
        HttpAnswer answer;
        answer.fields = FieldSplit::split(line, '^');
        answer.ok = code >= 0;
        answer.resultCode = code;

        const VxMyEquList::QuoteAnswer quote = VxMyEquList::readQuote(answer);
        FUZZ_CHECK(quote.reply != Reply::Done || (code == 0 && answer.fields.size() >= 5));
        FUZZ_CHECK(quote.reply != Reply::Refused || code > 0);
        FUZZ_CHECK(quote.quote.received == (quote.reply == Reply::Done));
        if (quote.reply != Reply::Done) FUZZ_CHECK(quote.quote.exp == 0);

        const VxMyEquList::LevelUpAnswer up = VxMyEquList::readLevelUp(answer);
        FUZZ_CHECK(up.reply == Reply::NoAnswer || answer.fields.size() >= 2);
        FUZZ_CHECK(!up.hasOre || up.reply == Reply::Done);
        if (!up.hasOre)
            for (int amount : up.ore) FUZZ_CHECK(amount == 0);

        const VxMyEquList::MessageAnswer change = VxMyEquList::readChange(answer);
        FUZZ_CHECK((change.reply == Reply::Done) == (code == 0));
        FUZZ_CHECK(change.reply != Reply::Done || change.message.empty());

        const VxMyEquList::MessageAnswer help = VxMyEquList::readHelp(answer);
        FUZZ_CHECK(help.reply != Reply::Done || answer.fields.size() >= 3);
        FUZZ_CHECK(help.reply != Reply::NoAnswer || help.message.empty());
    }
    return 0;
}
