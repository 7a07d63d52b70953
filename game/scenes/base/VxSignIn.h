// The daily sign-in: the request line and its answer read into plain values,
// the message composed from its texts; the home base stores them and opens
// the calendar popup when the answer counts signed days.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxSignIn {
public:
    static constexpr const char* kTag = "vx_ko_signin";
    static constexpr int kPathText = 462;
    static constexpr size_t kLeastFields = 8;

    struct Answer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1 on a refusal; the composed message when accepted
        std::array<int32_t, 4> points{};  // "ARMY_P1" … "ARMY_P4"
        bool hasMorePoints = false;       // "ARMY_P5" and "ARMY_P6"
        int32_t p5 = 0;
        int32_t p6 = 0;
        bool hasCalendar = false;
        std::string presents;  // the calendar's present names joined by "#"
        int32_t days = 0;      // presents earned
        bool hasColour = false;
        int32_t colour = 0;
        // The calendar popup shows it; otherwise a dialog does.
        bool opensCalendar() const { return hasCalendar && days > 0; }
    };

    // Head 1–5, version, tail 1–3.
    static MessageLine requestLine();
    // Accepted with fields 2–7 whole numbers and, where the answer is long
    // enough to carry them, whole points 5 and 6, days and colour.
    static Answer read(const HttpAnswer& answer);
    // Points, calendar, days, message and colour stored and saved.
    static void apply(const Answer& answer);
};
