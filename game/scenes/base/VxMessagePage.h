// One page of the server's messages for the information scene: the request
// line, the answer read into a title, a content and the message count, and
// which page buttons that count allows.
#pragma once

#include <string>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"

class VxMessagePage {
public:
    static constexpr const char* kTag = "vx_ko_getmsg";
    static constexpr int kPathText = 509;
    static constexpr int kPerPage = 5;

    struct Answer {
        bool answered = false;  // false: nothing readable came back
        std::string title;
        std::string content;
        int total = 0;  // messages in the category, 0 when not told
    };

    // Head 1–5, version, category, 0, tail 1–3, page.
    static MessageLine requestLine(int category, int page);
    // No answer or one field: not answered. A refusal: its text as the
    // title. Otherwise the page's text up to its first full stop is the
    // title and the rest the content (a text without one is both).
    static Answer read(const HttpAnswer& answer);

    struct PageButtons {
        bool visible = false;
        bool previous = false;  // enabled
        bool next = false;
    };
    // Hidden without messages; while the menus are off both are disabled.
    static PageButtons pageButtons(int total, int page, bool on);
};
