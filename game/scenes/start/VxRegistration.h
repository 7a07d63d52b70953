// Registering a new army on the server: the request line from the name the
// player typed and the save, and the answer read into plain values that the
// scene then stores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

class VxRegistration {
public:
    static constexpr const char* kTag = "vx_ko_createarmy";
    static constexpr int kPathText = 449;
    static constexpr size_t kLeastFields = 14;
    static constexpr int kPoints = 9;  // "ARMY_P1" … "ARMY_P9"

    struct Answer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // field 1, shown whatever the result
        std::string name;
        int32_t level = 0;
        int32_t vipLevel = 0;
        std::array<int32_t, kPoints> points{};
    };

    // The 13 fields: the save's e-mail and password, the new name, channel,
    // install identifier, version, the tail, the record numbers of the
    // owned roles with old IDs 21 and 43, the roles text and the device.
    static MessageLine requestLine(std::string_view armyName);

    // Accepted only with a name the save can hold, a level of at least 1 and
    // every number a whole decimal number: anything less would leave an army
    // on the device that the other screens take for none.
    static Answer read(const HttpAnswer& answer);

    // Stores the army's name, levels and points and saves the environment;
    // the next version check backs the save up and the home base syncs again.
    static void apply(const Answer& answer);
};
