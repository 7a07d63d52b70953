// Common ground of the team-selection and property-layer tests: the build's
// data pack, owned roles made from its roles table, the in-memory HTTP
// transport with answers written as the server writes them, frames at 1/60 s
// and the scripted driver in-process for real taps.
#pragma once

#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "engine/Log.h"
#include "engine/MemoryHttpTransport.h"
#include "game/net/HttpAnswer.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine
class SelectScene;

namespace selecttest {

// The answer as the client decodes a server's line; an empty line is no answer at all.
HttpAnswer answerOf(const std::string& line);
// The answer body the server sends for a "^"-joined line.
std::string answerBody(const std::string& line);

class PackTest : public coretest::CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Owned roles 1, 2, … made from these rows of the roles table.
    static void ownRoles(const std::vector<int>& rows);
    // Runs team selection with the use kind, then the frames (answers to
    // what it sent at the start come in the first one).
    static SelectScene* openSelect(int kind, int frameCount = 1);
    // A plain running scene whose layer holds what a test puts on it.
    static engine::Layer* openLayer();
    static void frames(int n);
    // Runs driver lines ("tap 7001", "back", ...); false with the error in driverError.
    bool drive(const std::string& script);
    // A real tap on the menu item with that tag, without running a frame
    // afterwards (so a request sent by it is still on its way).
    static bool tapNow(int tag);
    // The answer body the server sends for a "^"-joined line.
    static std::string body(const std::string& line);
    void answer(const std::string& tag, const std::string& line);
    void fail(const std::string& tag);
    // The answer line, or a failed transfer when there is none.
    void answerOrFail(const std::string& tag, const char* line) { line ? answer(tag, line) : fail(tag); }
    // The decoded lines sent so far with that tag, oldest first.
    std::vector<std::string> sentLines(const std::string& tag) const;
    std::string lastLine(const std::string& tag) const;
    static std::string env(int n);
    // The account and identity every request head carries, fixed for golden lines.
    static void setAccount();

    engine::MemoryHttpTransport* http = nullptr;
    std::string driverError;
    // Every text used as a format must get the arguments the pack's format
    // table gives it: a mismatch is logged, and fails the test.
    engine::LogCapture logs;
};

}  // namespace selecttest
