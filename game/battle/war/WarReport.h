// The team war's battle report: the two request lines (a normal war and a
// province war) and the reading of the server's answer, without the scene.
#pragma once

#include <string>
#include <string_view>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"

class WarReport {
public:
    static constexpr const char* kTag = "vx_ko_battlereport";
    static constexpr int kNormalPath = 505;
    static constexpr int kProvincePath = 842;
    static constexpr int kOreKinds = 8;

    // What the war tells the server.
    struct Outcome {
        int result = 2;  // 0 victory, 2 defeat
        int turns = 0;
        int headCount = 0;   // all enemies (normal war)
        int headsTaken = 0;  // fallen enemies (province war)
        int headsLost = 0;
        long expOneBattle = 0;
        int province = 0;
        std::string survivors;  // old IDs of the living player roles joined by "_", on victory
    };

    // The server's rewards. Missing or unreadable numbers read as 0.
    struct Answer {
        bool accepted = false;  // result code 0 with at least 2 fields
        int exp = 0;            // times the VIP rate
        int fame = 0;           // times the VIP rate
        int points1 = 0;
        int points2 = 0;
        int points5 = 0;
        int extra = 0;
        int province1 = 0;  // province war, more than 10 fields
        int province2 = 0;
        int oreKind = 0;  // province war, more than 13 fields; 1..8 or 0 when none
        int oreAmount = 0;
        int equExp = 0;
    };

    // The normal war's line: common head, opponent, result, tail, the
    // battle report key, an empty field, turns, head count, the battle's experience.
    static MessageLine normalLine(const Outcome& outcome);
    // The province war's line: as above with the survivors, heads taken,
    // then province, heads lost and the last dialog touch.
    static MessageLine provinceLine(const Outcome& outcome);

    static Answer readAnswer(const HttpAnswer& answer, bool province, int vipRate);
    // A whole decimal integer, or 0 for any other text (clamped to 32 bits).
    static int number(std::string_view text);
};
