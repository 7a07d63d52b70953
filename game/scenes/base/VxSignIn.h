// The daily sign-in: the request line and its answer read into plain values;
// the home base stores them and opens the calendar popup when the answer
// counts signed days.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
        std::string message;  // field 1: shown on a refusal
        std::array<int32_t, 4> points{};  // "ARMY_P1" … "ARMY_P4"
        int32_t monthDays = 0;            // fields 6 and 7, for the message
        int32_t present = 0;
        std::vector<std::string> lines;  // further lines of the message
        bool hasMorePoints = false;      // "ARMY_P5" and "ARMY_P6"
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
    // The message of an accepted sign-in: text 463 with fields 6 and 7, then
    // each further line.
    static std::string signedMessage(const Answer& answer);
    // Points, calendar, days, message and colour stored and saved.
    static void apply(const Answer& answer);
};
