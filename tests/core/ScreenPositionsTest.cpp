// Screen positions for 3:2, 16:9 and 4:3 screens, and the 24-unit cells of
// the battle field.
#include "support/CoreTestSupport.h"
#include "game/core/VxFunc.h"

namespace {

using coretest::CoreTest;
using engine::Vec2;

// The expected values are rounded to two decimals, so exact comparison would fail.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

// The frame is in pixels, the other sizes in design units. The scale is the smaller of frameW /
// 480 and frameH / 320. For 1920 x 1080 that is 3.375, which makes 568.89 x 320 visible.
struct Screen {
    const char* name;
    float frameW, frameH;
    float visW, visH, originX, originY;
};

class ScreenPositions : public CoreTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenPositions, PlayAreaIsCentredInTheVisibleArea) {
    const Screen s = GetParam();
    setScreen(s.frameW, s.frameH);
    const engine::Rect visible = VxFunc::getVisibleRect();
    EXPECT_NEAR(visible.size.width, s.visW, 0.05);
    EXPECT_NEAR(visible.size.height, s.visH, 0.05);
    const Vec2 o(s.originX, s.originY);
    // Everything below is measured from this centre. The origin has to be added because the
    // visible area need not start at zero: on 16:9 the centre is (284.44, 29.63 + 160).
    const Vec2 c = o + Vec2(s.visW / 2, s.visH / 2);
    expectNear(VxFunc::leftBottom(), o, "leftBottom");
    expectNear(VxFunc::rightTop(), o + Vec2(s.visW, s.visH), "rightTop");
    expectNear(VxFunc::rightBottom(), o + Vec2(s.visW, 0), "rightBottom");
    expectNear(VxFunc::leftTop(), o + Vec2(0, s.visH), "leftTop");
    expectNear(VxFunc::center(), c, "center");
    expectNear(VxFunc::top(), Vec2(c.x, o.y + s.visH), "top");
    expectNear(VxFunc::bottom(), Vec2(c.x, o.y), "bottom");
    expectNear(VxFunc::left(), Vec2(o.x, c.y), "left");
    expectNear(VxFunc::right(), Vec2(o.x + s.visW, c.y), "right");
    expectNear(VxFunc::getCenterDesion(), c, "design centre");
    // The play area is 480 x 320 around the centre on each screen, so its edges lie 240 and 160
    // away however wide the frame is.
    expectNear(VxFunc::getZeroDesion(), c + Vec2(-240, -160), "design zero");
    expectNear(VxFunc::leftBottomDesion(), c + Vec2(-240, -160), "play area lower left");
    expectNear(VxFunc::rightTopDesion(), c + Vec2(240, 160), "play area upper right");
    expectNear(VxFunc::leftTopDesion(), c + Vec2(-240, 160), "play area upper left");
    expectNear(VxFunc::rightBottomDesion(), c + Vec2(240, -160), "play area lower right");
    expectNear(VxFunc::topCenterDesion(), c + Vec2(0, 160), "top centre");
    expectNear(VxFunc::bottomCenterDesion(), c + Vec2(0, -160), "bottom centre");
    expectNear(VxFunc::leftCenterDesion(), c + Vec2(-240, 0), "left centre");
    expectNear(VxFunc::rightCenterDesion(), c + Vec2(240, 0), "right centre");
    // The play area always fits inside the visible area.
    EXPECT_GE(VxFunc::getZeroDesion().x, o.x - 0.01);
    // On 16:9 the play area is exactly as high as the visible area, and both start at 29.63. The
    // small allowance keeps float rounding from failing the check.
    EXPECT_GE(VxFunc::getZeroDesion().y, o.y - 0.01);

    // Cells are counted from the lower left of the visible area, not of the play area: 2 x 24 = 48
    // and 3 x 24 = 72.
    expectNear(VxFunc::cellToPixel(2, 3), o + Vec2(48, 72), "cell (2, 3)");
    // The way back is not rounded: 36 / 24 stays 1.5, so a caller that wants a whole cell has to
    // round.
    expectNear(VxFunc::pixelToCell(o.x + 36, o.y + 12), Vec2(1.5f, 0.5f), "pixel to cell");
    expectNear(VxFunc::pixelToCell(VxFunc::cellToPixel(7, 4).x, VxFunc::cellToPixel(7, 4).y), Vec2(7, 4),
               "round trip");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPositions,
                         ::testing::Values(Screen{"Frame3x2", 960, 640, 480, 320, 0, 0},
                                           Screen{"Frame16x9", 1920, 1080, 568.89f, 320, 0, 29.63f},
                                           Screen{"Frame4x3", 1024, 768, 480, 360, 30, 0}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence "Frame16x9" and not "16:9".
                             return std::string(info.param.name);
                         });

class WindowCentre : public CoreTest {};

TEST_F(WindowCentre, IsHalfTheDesignResolution) {
    setScreen(1920, 1080);
    // On this screen the point equals the centre of the visible area, as the part cut off above
    // and below is the same.
    expectNear(VxFunc::getCenterWin(), Vec2(284.44f, 189.63f), "window centre");
}

}  // namespace
