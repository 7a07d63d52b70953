// VxFunc: screen positions. The 480 x 320 play area sits centred in the
// visible part of the design area; the battle field is a grid of 24-unit cells
// counted from the visible origin.
#include "engine/Director.h"
#include "game/core/VxFunc.h"

namespace {

// Half the width and height of the play area, because its edges are reached as offsets from its
// centre.
constexpr float kHalfPlayWidth = 240;
constexpr float kHalfPlayHeight = 160;
constexpr float kCell = 24;

// Every getter goes through here or calls it itself, so no position is read before initStatic has
// run.
const GlobalState& ready() {
    VxFunc::initStatic();
    return VxFunc::state();
}

engine::Vec2 designCenterPlus(float dx, float dy) {
    return ready().designCenter + engine::Vec2(dx, dy);
}

// The fractions run from 0 at the left or lower edge to 1 at the right or upper edge. With origin
// (40, 0) and size 560 x 320, (0.5, 1) gives (320, 320).
engine::Vec2 visiblePoint(float fx, float fy) {
    const engine::Rect& r = ready().visibleRect;
    return {r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy};
}

}  // namespace

// Each step builds on the one before: the visible area gives the design centre, and the centre
// gives the design zero. With origin (40, 0) and size 560 x 320, the centre is (320, 160) and the
// zero (80, 0).
void VxFunc::initScreenPositions() {
    GlobalState& g = state();
    const engine::Director* director = engine::Director::getInstance();
    g.visibleRect = director->getVisibleRect();
    // Taken from the window size alone, without the visible origin, so it need not equal
    // designCenter.
    g.winCenter = engine::Vec2(director->getWinSize().width / 2, director->getWinSize().height / 2);
    g.designCenter =
        g.visibleRect.origin + engine::Vec2(g.visibleRect.size.width / 2, g.visibleRect.size.height / 2);
    g.designZero = g.designCenter + engine::Vec2(-kHalfPlayWidth, -kHalfPlayHeight);
}

engine::Vec2 VxFunc::getCenterDesion() {
    return ready().designCenter;
}
// The lower-left corner of the play area, the same point that leftBottomDesion works out from the
// centre.
engine::Vec2 VxFunc::getZeroDesion() {
    return ready().designZero;
}
engine::Vec2 VxFunc::getCenterWin() {
    return ready().winCenter;
}
engine::Vec2 VxFunc::topCenterDesion() {
    return designCenterPlus(0, kHalfPlayHeight);
}
engine::Vec2 VxFunc::bottomCenterDesion() {
    return designCenterPlus(0, -kHalfPlayHeight);
}
engine::Vec2 VxFunc::leftCenterDesion() {
    return designCenterPlus(-kHalfPlayWidth, 0);
}
engine::Vec2 VxFunc::rightCenterDesion() {
    return designCenterPlus(kHalfPlayWidth, 0);
}
// Upward is positive, so the top edge adds half the height and the bottom edge subtracts it.
engine::Vec2 VxFunc::leftTopDesion() {
    return designCenterPlus(-kHalfPlayWidth, kHalfPlayHeight);
}
engine::Vec2 VxFunc::rightTopDesion() {
    return designCenterPlus(kHalfPlayWidth, kHalfPlayHeight);
}
engine::Vec2 VxFunc::leftBottomDesion() {
    return designCenterPlus(-kHalfPlayWidth, -kHalfPlayHeight);
}
engine::Vec2 VxFunc::rightBottomDesion() {
    return designCenterPlus(kHalfPlayWidth, -kHalfPlayHeight);
}

// From here on the points lie on the edges of the visible area, not of the play area, and move
// with the shape of the window.
engine::Vec2 VxFunc::leftBottom() {
    return visiblePoint(0, 0);
}
engine::Vec2 VxFunc::rightBottom() {
    return visiblePoint(1, 0);
}
engine::Vec2 VxFunc::leftTop() {
    return visiblePoint(0, 1);
}
engine::Vec2 VxFunc::rightTop() {
    return visiblePoint(1, 1);
}
// The same point as getCenterDesion, since the play area is centred in the visible area.
engine::Vec2 VxFunc::center() {
    return visiblePoint(0.5f, 0.5f);
}
engine::Vec2 VxFunc::bottom() {
    return visiblePoint(0.5f, 0);
}
engine::Vec2 VxFunc::top() {
    return visiblePoint(0.5f, 1);
}
engine::Vec2 VxFunc::left() {
    return visiblePoint(0, 0.5f);
}
engine::Vec2 VxFunc::right() {
    return visiblePoint(1, 0.5f);
}
engine::Rect VxFunc::getVisibleRect() {
    return ready().visibleRect;
}

// Gives the lower-left corner of the cell, not its middle: with the origin at (40, 0), cell (2, 3)
// is at (88, 72).
engine::Vec2 VxFunc::cellToPixel(int cx, int cy) {
    return ready().visibleRect.origin +
           engine::Vec2(kCell * static_cast<float>(cx), kCell * static_cast<float>(cy));
}

// The inverse of cellToPixel, left unrounded: with the origin at (40, 0), the point (100, 72)
// gives (2.5, 3), and the caller decides how to round it.
engine::Vec2 VxFunc::pixelToCell(float x, float y) {
    const engine::Vec2 origin = ready().visibleRect.origin;
    return {(x - origin.x) / kCell, (y - origin.y) / kCell};
}
