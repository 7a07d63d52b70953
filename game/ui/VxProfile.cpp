// The profile panel: lines made on demand, placed and grown in when shown.
#include "game/ui/VxProfile.h"

#include "engine/Actions.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "game/core/VxFunc.h"

namespace {

// Line heights around the panel's centre, lines 1 to 4, and the height each
// line may take: four lines one under the other inside the frame.
constexpr float kLineOffsets[VxProfile::kLines] = {24, 4, -13, -29};
constexpr float kLineHeights[VxProfile::kLines] = {26, 17, 17, 17};
constexpr int kTitleSize = 20;
constexpr int kLineSize = 14;
// What the frame takes on either side.
constexpr float kFrame = 8;
constexpr float kSmallestText = 9;

// Null when neither the shared cache nor the file name gives a picture; initWithPicture then
// fails.
engine::Sprite* pictureSprite(const std::string& picture) {
    if (engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1(picture))
        return engine::Sprite::createWithTexture(texture);
    return engine::Sprite::create(picture);
}

}  // namespace

VxProfile* VxProfile::create(const std::string& picture) {
    return engine::createAutoreleasedWith<VxProfile>(&VxProfile::initWithPicture, picture);
}

VxProfile::~VxProfile() = default;

// Both parts must exist at first, but setMenu and setBackground may later replace them with null,
// which is why layout tests them again.
bool VxProfile::initWithPicture(const std::string& picture) {
    if (!engine::Layer::init()) return false;
    menu_ = engine::Menu::create();
    background_ = pictureSprite(picture);
    return menu_ && background_;
}

void VxProfile::setTextColor(int line, uint8_t r, uint8_t g, uint8_t b) {
    if (validLine(line)) colors_[slot(line)] = engine::Color3B(r, g, b);
}

// Makes a new label each time. Before the panel is shown the label is only stored and layout
// places it; afterwards it takes its place at once.
void VxProfile::setContentText(int line, const std::string& text) {
    if (!validLine(line)) return;
    const std::string font = VxFunc::getFontName();  // first: it sets the language the size depends on
    const int size = VxFunc::getFontSizeVX(line == 1 ? kTitleSize : kLineSize, 0);
    engine::Label* label = engine::Label::create(text, font, static_cast<float>(size));
    if (label) label->setColor(colors_[slot(line)]);
    // The label replaced here may still be on the panel. Being a child keeps it alive, so the
    // plain pointer in shown_ stays good until placeLine removes it.
    labels_[slot(line)] = label;
    if (laidOut_) placeLine(line);
}

// Kept apart from the ordinary label of the same line. When a line has both, placeLine shows this
// one.
void VxProfile::setContentTextBM(int line, const std::string& text) {
    if (!validLine(line)) return;
    engine::BitmapLabel* label = engine::BitmapLabel::create(text, kBitmapFont);
    if (label) label->setColor(colors_[slot(line)]);
    labelsBM_[slot(line)] = label;
    if (laidOut_) placeLine(line);
}

// Changes the existing label and makes none, so its colour stays.
void VxProfile::editText(int line, const std::string& text) {
    if (!validLine(line) || !labels_[slot(line)]) return;
    labels_[slot(line)]->setString(text);
    if (laidOut_) placeLine(line);  // the size that fits the new text
}

// No new placing is needed: placeLine fits only ordinary labels to a box, and this one stays
// centred on the same point.
void VxProfile::editTextBM(int line, const std::string& text) {
    if (validLine(line) && labelsBM_[slot(line)]) labelsBM_[slot(line)]->setString(text);
}

engine::Label* VxProfile::getLabel(int line) const {
    return validLine(line) ? labels_[slot(line)].get() : nullptr;
}

void VxProfile::setLabel(int line, engine::Label* label) {
    if (!validLine(line)) return;
    labels_[slot(line)] = label;
    if (laidOut_) placeLine(line);
}

engine::BitmapLabel* VxProfile::getLabelBM(int line) const {
    return validLine(line) ? labelsBM_[slot(line)].get() : nullptr;
}

// Null takes the bitmap-font label away, and the line's ordinary label, if there is one, shows
// again.
void VxProfile::setLabelBM(int line, engine::BitmapLabel* label) {
    if (!validLine(line)) return;
    labelsBM_[slot(line)] = label;
    if (laidOut_) placeLine(line);
}

// Before the panel is shown; it places what it has then.
void VxProfile::setBackground(engine::Sprite* background) {
    background_ = background;
}
void VxProfile::setMenu(engine::Menu* menu) {
    menu_ = menu;
}

engine::Vec2 VxProfile::getPanelCenter() const {
    const engine::Size size = getContentSize();
    return convertToWorldSpace({size.width / 2, size.height / 2});
}

// Laid out on the first entry only; entering again keeps the lines and does not repeat the growing
// in.
void VxProfile::onEnter() {
    if (!laidOut_) layout();
    engine::Layer::onEnter();
}

void VxProfile::layout() {
    laidOut_ = true;
    const engine::Size own = getContentSize();
    // A size the opener set is kept. Zero or the full window size counts as not set, and the
    // picture's size is used instead.
    if (own.isZero() || own == engine::Director::getInstance()->getWinSize())
        setContentSize(background_ ? background_->getContentSize() : engine::Size());
    const float w = getContentSize().width;
    const float h = getContentSize().height;

    float cx = VxFunc::left().x + w / 2;
    if (alignX_ == 1) cx = VxFunc::center().x;
    if (alignX_ == 2) cx = VxFunc::right().x - w / 2;
    float cy = VxFunc::top().y - h / 2;
    if (alignY_ == 1) cy = VxFunc::center().y;
    if (alignY_ == 2) cy = VxFunc::bottom().y + h / 2;
    // The layer's corner goes where the centre lands, so it grows from its centre.
    setPosition(cx - w / 2, cy - h / 2);

    // A menu or background that already has a parent is left where it is, since a node can have
    // only one.
    if (menu_ && !menu_->getParent()) addChild(menu_.get(), 2);
    if (background_ && !background_->getParent()) {
        background_->setPosition(w / 2, h / 2);
        addChild(background_.get(), 0);
    }
    // Places whatever was set before showing; lines without a label stay empty.
    for (int line = 1; line <= kLines; ++line) placeLine(line);

    setScale(0);
    runAction(engine::ScaleTo::create(0.5f, 1));
}

// Called again after each change to a line, so it must also cope with a label that is already in
// place.
void VxProfile::placeLine(int line) {
    const size_t i = slot(line);
    engine::Node* label = labelsBM_[i] ? static_cast<engine::Node*>(labelsBM_[i].get()) : labels_[i].get();
    // Only a different label is removed, and only while it is still this panel's child, so an
    // edited label stays put.
    if (shown_[i] && shown_[i] != label && shown_[i]->getParent() == this) removeChild(shown_[i]);
    shown_[i] = label;
    if (!label) return;
    const engine::Size size = getContentSize();
    // A long name shrinks to stay on its one line, inside the frame.
    if (auto* text = dynamic_cast<engine::Label*>(label)) {
        // A panel 160 wide leaves 160 - 2 * 8 = 144 for the text. Bitmap-font labels fail the cast
        // and keep their own size.
        text->setDimensions({size.width - 2 * kFrame, kLineHeights[i]});
        text->setHorizontalAlignment(engine::TextHAlignment::Center);
        text->setVerticalAlignment(engine::TextVAlignment::Center);
        text->setShrinkToFit(kSmallestText);
    }
    label->setPosition(size.width / 2, size.height / 2 + kLineOffsets[i]);
    if (!label->getParent()) addChild(label, 1);
}
