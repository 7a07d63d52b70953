// The tour's shared pieces of the title, the stages and the duels.
#include "TourPlay.h"

namespace servertest::tour {

namespace {
// A touch at the top centre: it closes or hurries on a dialog without buttons
// and lies on no button of the duel, the stage list or the lobby.
constexpr const char* kTouchAside = "touch 240 300\n";
}  // namespace

std::string toStageList() { return "frames 3\nwait-idle 3000\nframes 2\ntap 101\nframes 2\nexpect-scene 20\n"; }

std::string read() { return "frames 300\n"; }

std::string fight(int rounds) {
    std::string out;
    // The strongest skill that can be paid for: once one is chosen the
    // buttons are gone and the weaker ones are not pressed.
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
