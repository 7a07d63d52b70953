// The lobbies without the screen: what tells the open lobby and the province
// lobby apart (one description of each), the list request line, the answer
// and the army records read into plain values, how a record is shown, the
// hidden text a list button keeps and reads back, and the search input rule.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class LobbyRules {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kSearchKind = 2;
    static constexpr int kLadderKind = 10;
    static constexpr int kLeagueKind = 17;
    static constexpr size_t kNameLength = 5;
    static constexpr size_t kMailLength = 50;

    // A button that lists a kind.
    struct KindButton {
        int tag;
        int text;
        int kind;
    };

    // What one lobby is; everything else is shared.
    struct Design {
        bool province = false;  // the province lobby (province number and its texts)
        bool leagueWar = false;
        const char* tag = "";
        int pathText = 0;
        std::vector<KindButton> kinds;
        int startText = 0;  // the status at start; formatted with the province name in a province
        int backText = 0;   // likewise the back button's label
        int homeText = 0;   // 9999 leads to the hub with this label (0: 9999 is a kind)
        bool ladderCache = false;  // kind 10 is fetched once a run
    };
    static Design openLobby();
    static Design provinceLobby(bool leagueWar);
    // The status after a list came.
    static int listedText(int kind) { return kind == kLeagueKind ? 977 : 473; }
    // Kinds that show the sub-kind row and the info line.
    static bool isSubKind(int kind) { return kind >= 11 && kind <= kLeagueKind; }

    // The list request: page, kind and the two boxes; the province lobby adds
    // the province after the tail.
    static MessageLine listLine(const Design& design, int page, int kind, std::string_view name,
                                std::string_view mail, int province);

    struct ListAnswer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1: the status when not accepted
        int total = 0;        // never below 0
        std::string list;
        std::string info;  // field 4, when the answer has more than 5 fields
    };
    // More than 5 fields with result 0 is a list; result 0 with fewer is
    // Malformed and, as a refusal, shows field 1.
    static ListAnswer readList(const HttpAnswer& answer);

    // One army of a list text (entries "#", fields "_"); a missing field is
    // empty or 0.
    struct Record {
        size_t fieldCount = 0;
        std::string key;
        std::string name;
        int level = 0;                // field 2, the reward multiplier
        std::array<int, 5> figures{};  // fields 3…7
        int cost1 = 0;                // field 8, in point 1
        int cost2 = 0;                // field 9, in point 2
        int vip = 0;                  // field 10
        int state = -1;               // field 11, league rank 0…3
        std::string mark;             // field 12: friend flag, in kind 17 the league code
        std::string text13;
        std::string text14;
        int value15 = 0;
        int value16 = 0;
        int value17 = 0;
        int value18 = 0;
    };
    // The first page's worth of the entries, in order.
    static std::vector<Record> readRecords(std::string_view listText);

    // How a record stands in its button.
    struct Look {
        std::string name;
        engine::Color3B nameColor;
        std::string line;
        engine::Color3B lineColor;
        std::string state;
        engine::Color3B stateColor;
        bool pickable = false;
    };
    static Look lookOf(const Record& record, const Design& design, int kind, std::string_view ownName);

    // The text a list button keeps: fields 0, 2, 8, 9, 3…7, 10, 11, 12 and,
    // in the province lobby, those of 13…16 the record has.
    static std::string hiddenText(const Record& record, const Design& design);
    // What picking reads back from that text.
    struct Pick {
        std::string key;
        int level = 0;
        int cost1 = 0;
        int cost2 = 0;
        std::array<int, 5> figures{};
        int vip = 0;
        int state = 0;
        std::string mark;
        size_t extraFields = 0;  // how many of fields 13…16 came along
        // A league of the league-war list: its record had more than 15 fields.
        bool isLeague() const { return extraFields >= 3; }
    };
    static Pick readHidden(std::string_view text);

    // The search boxes: each filled one passes its rule and fits its box,
    // and at least one is filled.
    static bool searchAllowed(std::string_view name, std::string_view mail);

    // Page buttons and label for a total: next while (total − 1) / 10 ≥ page.
    static bool hasNextPage(int page, int total) { return total > 0 && (total - 1) / kPageSize >= page; }
    static int pageCount(int total) { return total <= 0 ? 0 : (total - 1) / kPageSize + 1; }
};
