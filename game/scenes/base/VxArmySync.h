// Keeping the army in step with the server: the sync request line (with the
// daily backup when one is due) and its answer read into plain values that
// the home base then stores.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/GlobalState.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxArmySync {
public:
    static constexpr const char* kTag = "vx_ko_armysync";
    static constexpr int kPathText = 471;
    static constexpr size_t kLeastFields = 12;
    static constexpr int kPoints = 5;  // "ARMY_P1" … "ARMY_P5"

    struct Answer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1, shown whatever the result
        std::array<int32_t, kPoints> points{};
        int32_t level = 0;
        int32_t vipLevel = 0;
        std::string info;  // the army text, every "-" a line break
        std::string leagueLed;
        std::string leagueJoined;
        bool hasOre = false;
        std::array<int32_t, GlobalState::kOreKinds> ore{};
        bool hasEquipment = false;
        std::string catalogue;  // the two equipment lists as they came
        std::string owned;
    };

    // Head, version, tail, the policy flag, the three backup texts (only
    // when a backup is due and the army has a name; due without a name, the
    // backup state becomes "no army"), the serial number and the two flags
    // for what this run still lacks: ore counts and the equipment catalogue.
    static MessageLine requestLine();

    // Accepted with at least 12 fields, every number whole and a level of at
    // least 1: less would turn the army into none. Ore counts only when all
    // eight are whole numbers.
    static Answer read(const HttpAnswer& answer);

    // Points, level, VIP level saved; a due backup marked done today; the
    // army text, league codes, ore counts and equipment lists taken.
    static void apply(const Answer& answer);
};
