// Common ground of the duel scene tests: the build's data pack, a new army of
// the three starting generals, the duel opened as the team selection opens
// it, frames at 1/60 s with the game clock, and a player that goes through the
// scripted driver (real taps on the dialogs' and the skill buttons' tags).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/CoreTestSupport.h"
#include "host/desktop/ScriptDriver.h"

namespace engine {
class MemoryHttpTransport;
}  // namespace engine
class Player;
class VxTeamBattle;

namespace dueltest {

class DuelSceneTest : public coretest::CoreTest {
public:
    // The duel layer on screen, or null once it has been left.
    static VxTeamBattle* battle();
    static int state();
    // A visible, enabled menu item with the tag is on screen.
    static bool canTap(int tag);
    // A dialog is up and has finished coming in.
    static bool dialogReady();

protected:
    static constexpr int kFrames = 60 * 60 * 10;  // ten minutes of play at most

    void SetUp() override;
    void TearDown() override;

    // Rows 91, 24 and 26 as a new save makes them, at the level given, all
    // three in the battle list; army name "Shu".
    void makeArmy(int level);
    // Mode, stage and battle kind as the team selection sets them, then the
    // duel as the running scene (one frame run).
    VxTeamBattle* openBattle(int stage, bool online = false);
    void frames(int n);
    // A driver line; the test fails on a line that fails.
    void run(const std::string& line);
    // Plays on until done() holds: the notices' button is tapped, a dialog
    // without buttons is touched, and when the commands are up the strongest
    // skill the role can pay for is tapped. False when done() never held
    // within the frames.
    bool playUntil(const std::function<bool()>& done, int maxFrames = kFrames);
    // Plays until the duel has been left.
    bool playToEnd(int maxFrames = kFrames);
    // Runs frames until done() holds, touching nothing.
    bool waitUntil(const std::function<bool()>& done, int maxFrames = kFrames);

    // Every role of a side of the running duel.
    static void forEachRole(bool player, const std::function<void(Player&)>& change);

    engine::MemoryHttpTransport* http = nullptr;
    std::unique_ptr<host::ScriptDriver> driver;
    // Texts on screen when a notice was tapped, in order.
    std::vector<std::string> notices;
};

}  // namespace dueltest
