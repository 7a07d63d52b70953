// The tour's shared script pieces.
#include "TourSteps.h"

#include "ServerTestSupport.h"

namespace servertest::tour {

std::string toHub() {
    return "frames 3\nwait-idle 3000\nframes 2\ntap 101\nframes 2\nexpect-scene 20\ntap 9997\nframes 5\n"
           "expect-scene 60\n";
}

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

}  // namespace servertest::tour
