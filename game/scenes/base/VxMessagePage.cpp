// The message page request, its answer and the paging rule.
#include "game/scenes/base/VxMessagePage.h"

#include "game/core/VxRequest.h"
#include "game/data/RecordField.h"

// Turns a category and page into a request line, the answer into a title, a content and a message
// count, and that count into the state of the two page arrows. The steps share no state: the
// caller keeps the count from read and hands it to pageButtons with the current page.
MessageLine VxMessagePage::requestLine(int category, int page) {
    MessageLine line = VxRequest::commonLine(category, 0);
    line.add(page);
    return line;
}

VxMessagePage::Answer VxMessagePage::read(const HttpAnswer& answer) {
    Answer out;
    if (!answer.ok || answer.fields.size() <= 1) return out;
    out.answered = true;
    // A refusal counts as answered but leaves the content empty and the total 0, so pageButtons
    // hides the arrows for it.
    if (answer.resultCode != 0) {
        out.title = answer.field(1);
        return out;
    }
    const std::string& text = answer.field(2);
    // The stop itself is dropped: "News.Open at 5.30" gives "News" and "Open at 5.30".
    const size_t stop = text.find('.');
    if (stop == std::string::npos) {
        out.title = text;
        out.content = text;
    } else {
        out.title = text.substr(0, stop);
        out.content = text.substr(stop + 1);
    }
    int32_t total = 0;
    if (answer.fields.size() > 3 && RecordField::toInt32(answer.field(3), total) && total > 0) out.total = total;
    return out;
}

VxMessagePage::PageButtons VxMessagePage::pageButtons(int total, int page, bool on) {
    PageButtons out;
    if (total <= 0) return out;
    out.visible = true;
    if (!on) return out;
    out.previous = page != 1;
    // With 11 messages (11 - 1) / 5 is 2, so pages 1 and 2 have a next page and page 3 has none;
    // with 10 it is 1, and page 2 is the last.
    out.next = (total - 1) / kPerPage >= page;
    return out;
}
