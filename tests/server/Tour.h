// The tour of every screen: legs of the headless game against the real server,
// each run at the three window sizes. A leg's script calls `look` on every
// screen it reaches: the layout is checked there, and at the first size a
// picture is taken into the folder OSTREVALE_SCREENS names (make screenshots).
#pragma once

#include <string>
#include <vector>

#include "GameAgainstServer.h"

namespace servertest {

class TourLeg : public GameAgainstServer, public ::testing::WithParamInterface<std::string> {
protected:
    // The window size of this run, "WxH".
    const std::string& size() const { return GetParam(); }
    // "check-layout", then "screenshot DIR/NAME.png" when pictures are wanted on this run.
    std::string look(const std::string& name) const;
    // "touch X Y" for a point of the 480 x 320 play area, which stands centred
    // in this size's design area.
    std::string touch(float x, float y) const;
    // play() at this run's window size.
    testsupport::ProgramRun walk(const std::string& device, const std::string& script,
                                 const std::vector<std::string>& extra = {}) const;
};

// The sizes every leg runs at; the first is the one pictured.
const std::vector<std::string>& tourSizes();

}  // namespace servertest

// Instantiates a leg fixture at the three sizes, the test names ending on the size.
#define OV_TOUR_SIZES(Fixture)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Sizes, Fixture, ::testing::ValuesIn(::servertest::tourSizes()),    \
                             [](const ::testing::TestParamInfo<std::string>& info) { return "w" + info.param; })
