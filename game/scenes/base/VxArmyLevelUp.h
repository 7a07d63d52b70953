// Raising the army a level: what the army must hold first (checked here
// before anything is sent, the server checks again), the request line and
// its answer read into plain values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxArmyLevelUp {
public:
    static constexpr const char* kTag = "vx_ko_levelup";
    static constexpr int kPathText = 468;
    static constexpr size_t kLeastFields = 5;
    // No level-up from this level on.
    static constexpr int kTopLevel = 9;

    // The question to ask, or what is missing: text 464 (point 5 short),
    // 465 (point 1 or 2 short) or 466 (the offer), already formatted.
    struct Offer {
        int text = 0;
        std::string message;
        bool canRaise() const;
    };
    static Offer offer(int level, int64_t p1, int64_t p2, int64_t p5);
    // The offer for the army in the save.
    static Offer offerForSave();

    struct Answer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1: shown on a refusal
        int32_t p1 = 0;
        int32_t p2 = 0;
        int32_t level = 0;
    };

    // Head 1–5, version, tail 1–3.
    static MessageLine requestLine();
    // Accepted with fields 2–4 whole numbers and a level of at least 1.
    static Answer read(const HttpAnswer& answer);
    // Points 1 and 2 and the level saved.
    static void apply(const Answer& answer);
};
