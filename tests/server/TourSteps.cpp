// The tour's shared script pieces.
#include "TourSteps.h"

#include "ServerTestSupport.h"

namespace servertest::tour {

namespace {
// A touch at the top centre: it closes or hurries on a dialog without buttons
// and lies on no button of the duel, the stage list or the lobby.
constexpr const char* kTouchAside = "touch 240 300\n";
}  // namespace

std::string toStageList() { return "frames 3\nwait-idle 3000\nframes 2\ntap 101\nframes 2\nexpect-scene 20\n"; }

std::string toHub() { return toStageList() + "tap 9997\nframes 5\nexpect-scene 60\n"; }

std::string foundArmy(const std::string& name) {
    return "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype " + name +
           "\ntap 101\nwait-idle 3000\nframes 2\nexpect-scene 60\n" + synced();
}

std::string synced() {
    return "wait-idle 3000\n" + read() + "expect-text Your army's news is up to date.\ntap 1\nframes 2\n";
}

std::string read() {
    return "frames 300\n";
}

std::string dialog(int tag, const std::string& lookLines) {
    return tapAndWait(tag) + read() + lookLines + "tap 1\nframes 20\n";
}

std::string backTo(int scene) {
    return "back\nframes 5\nwait-idle 3000\nframes 5\nexpect-scene " + std::to_string(scene) + "\n";
}

std::string fight(int rounds) {
    // The strongest skill that can be paid for: once one is chosen the
    // buttons are gone and the weaker ones are not pressed.
    std::string out;
    for (int i = 0; i < rounds; ++i)
        out += std::string("tap-if 1\n") + kTouchAside +
               "frames 20\ntap-if 9984\ntap-if 9983\ntap-if 9982\ntap-if 9981\nframes 40\n";
    return out;
}

std::string untilCommands(int rounds) {
    std::string out;
    for (int i = 0; i < rounds; ++i) out += std::string("tap-if 1\n") + kTouchAside + "frames 20\n";
    return out;
}

}  // namespace servertest::tour
