// The province war without its screens: the province states, the stored
// province lists, how big values are shown, the heads and price of an
// attack, the request lines of the battle centre, the province scene, the
// tactics layer and the army information, and their answers read into plain
// values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class ProvinceRules {
public:
    static constexpr int kProvinces = 13;
    static constexpr int kTactics = 5;
    static constexpr int kOffices = 10;
    // A province name is env text kNameText + n.
    static constexpr int kNameText = 720;
    static constexpr int kDescriptionText = 744;
    static constexpr int kTacticNameText = 895;
    static constexpr int kTacticOptionText = 885;
    // An office key this short opens nothing.
    static constexpr size_t kLeastKey = 6;

    static constexpr const char* kStatesTag = "vx_ko_zhoulist";
    static constexpr int kStatesPath = 742;
    static constexpr const char* kProvinceTag = "vx_ko_zhouInfo";
    static constexpr int kProvincePath = 792;
    static constexpr const char* kTacticsTag = "vx_ko_tactics";
    static constexpr int kTacticsPath = 906;
    static constexpr const char* kArmyTag = "vx_armyInfo";
    static constexpr int kArmyPath = 830;
    static constexpr const char* kAttackTag = "vx_ko_roleinfozhou";
    static constexpr int kAttackPath = 841;

    // --- the province states -------------------------------------------------------

    // The 13 states of a "_"-joined text (0 closed, 2 league war, other open);
    // empty when the text holds fewer than 13 pieces.
    static std::vector<int> readStates(std::string_view text);
    // The state of province n (1…13), 0 for anything not in the list.
    static int stateOf(const std::vector<int>& states, int n);
    static std::string provinceName(int n);

    // --- the stored lists -------------------------------------------------------------

    static std::string defenceKey(int n) { return "VX_ZHOU_DEF_" + std::to_string(n); }
    static std::string attackKey(int n) { return "VX_ZHOU_ATT_" + std::to_string(n); }
    // The owned roles of a stored list, cleaned as the selection layer does.
    static std::vector<int> storedList(const std::string& key);
    // Level / 10 + 1 summed over the owned roles of the list.
    static int headsOf(const std::vector<int>& list);

    // --- showing values ---------------------------------------------------------------

    // The value with its text, or divided by 10000 with the big text when it
    // lies above high (or below low).
    static std::string shown(int value, int text, int bigText, int64_t high, int64_t low = INT64_MIN);
    // A bare "%d", or the big text beyond the limits.
    static std::string shownPlain(int value, int bigText, int64_t high, int64_t low);
    // Every "^" (or the given character) a line break.
    static std::string lineBreaks(std::string_view text, char mark = '^');

    struct Office {
        std::string key;
        std::string name;
    };
    // The office holders of a "#"-joined list of key_name_office; offices
    // outside 1…10 and broken entries are left out.
    static std::array<Office, kOffices> readOffices(std::string_view text);

    // --- request lines ----------------------------------------------------------------

    static MessageLine statesLine();
    static MessageLine provinceLine(int n, bool askNews);
    static MessageLine tacticsLine(int n, int tactic);
    static MessageLine armyLine(std::string_view key, int n);
    static MessageLine attackLine(std::string_view key, int n, const std::vector<int>& list, int heads,
                                  int price1, int price2);

    // --- answers ----------------------------------------------------------------------

    struct TextAnswer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1
        std::string text;     // field 2 when accepted
    };
    // The province states (field 2).
    static TextAnswer readStatesAnswer(const HttpAnswer& answer);
    // The tactic save: accepted on result 0.
    static TextAnswer readTactics(const HttpAnswer& answer);

    // The province values V2…V10, V12, V14, V15.
    enum Value { V2, V3, V4, V5, V6, V7, V8, V9, V10, V12, V14, V15, kValues };
    struct ProvinceAnswer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        std::array<int, kValues> values{};
        std::string offices;  // empty: keep the list of the run
        bool hasTactic = false;
        int tactic = 0;
        std::string news;  // empty: keep the news of the run
    };
    static ProvinceAnswer readProvince(const HttpAnswer& answer);

    struct ArmyAnswer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        std::array<int, 16> numbers{};  // fields 2…17
        std::string line;               // field 18
        std::string chronicle;          // field 19, "_" already line breaks
        int listCount = 0;              // entries of field 20
        std::string team;               // field 21
        int teamCount = 0;
        int price1 = 0;  // fields 22, 23
        int price2 = 0;
        std::string name;  // field 24
        int rank = 0;      // field 25
        int leagueRank = 0;
        int value29 = 0;
        bool truce = false;
        int number(int field) const { return field >= 2 && field <= 17 ? numbers[static_cast<size_t>(field - 2)] : 0; }
    };
    static ArmyAnswer readArmy(const HttpAnswer& answer);

    struct AttackAnswer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        std::string team;                  // field 2; "0" read as empty
        std::array<std::string, 6> texts;  // fields 3…8
        int vipLevel = 0;
        std::string extra;      // field 10
        std::string reportKey;  // field 11
        std::array<int, 5> battle{};  // fields 12…16: defence rate, grades, attack and defence bonus
        int tactic = 0;               // field 17, 0…4
    };
    static AttackAnswer readAttack(const HttpAnswer& answer);

    // Counts "#"-joined entries; 0 for an empty text.
    static int entryCount(std::string_view text);
};
