// The composition panel: a dark box with the composing text in the edit box's font.
#include "sdl/SdlImeOverlay.h"

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Renderer.h"

namespace engine::sdl {

// Keeps one label in step with the composing text and the edit box's font, places a padded panel
// against the box in design units, then paints panel, text and underline in that order so each
// lies over the last. If the label cannot be created, the call ends before the panel changes and
// the next call tries again.
void SdlImeOverlay::draw(Backend& backend, const std::string& composition, EditBox& box) {
    const Label* boxLabel = box.getLabel();
    const std::string font = boxLabel ? boxLabel->getFontName() : std::string();
    const float size = boxLabel ? boxLabel->getFontSize() : 16.0f;
    if (!label_) {
        label_ = Label::create(composition, font, size);
        if (!label_) return;
        label_->setAnchorPoint({0, 0});
    } else {
        if (label_->getFontName() != font) label_->setFontName(font);
        if (label_->getFontSize() != size) label_->setFontSize(size);
        if (label_->getString() != composition) label_->setString(composition);
    }

    Director* director = Director::getInstance();
    const Rect boxRect = box.getNodeToWorldTransform().apply(Rect({0, 0}, box.getContentSize()));
    const Size text = label_->getContentSize();
    const float pad = 2;
    // A box bottom at 100 and text 20 high give 100 - 20 - 4 = 76, so the panel spans 76 to 100
    // and touches the box.
    Vec2 origin(boxRect.getMinX(), boxRect.getMinY() - text.height - 2 * pad);
    if (origin.y < director->getVisibleOrigin().y) origin.y = boxRect.getMaxY();
    panel_ = Rect(origin, Size(text.width + 2 * pad, text.height + 2 * pad));

    Renderer renderer(backend, director->getDesignToWindowTransform());
    const AffineTransform world = AffineTransform::identity();
    renderer.drawSolidRect(panel_, world, Color4B(0, 0, 0, 220));
    label_->setPosition(origin + Vec2(pad, pad));
    label_->visit(renderer, world, 255);
    renderer.drawSolidRect(Rect(origin.x + pad, origin.y + pad, text.width, 1), world,
                           Color4B(255, 255, 255, 255));
}

}  // namespace engine::sdl
