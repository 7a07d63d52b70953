// The frame of the league popups: title, status, values, close and Back.
#include "game/scenes/league/VxLeaguePopup.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "game/core/VxFunc.h"
#include "game/core/VxSceneLayer.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

// Builds and runs the frame that a league popup's own content sits in. initPopup() has to succeed
// first, because build() adds the menu it creates; build() then lays out the frame, lets
// buildContent() add to it, switches the menus off and calls appeared() after half a second. Taps
// arrive in menuCallback() and the Back key in keyBackClicked(), and both are held while busy_ is
// set or another popup is open.
constexpr int kCloseText = 81;
constexpr int kYesText = 648;
constexpr int kNoText = 649;
constexpr float kEntranceSeconds = 0.5f;
constexpr int kCaptionZOrder = 3;
constexpr ButtonPictures kButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};
const engine::Color3B kCaptionColour{153, 51, 0};
const engine::Color3B kQuestionColour{51, 102, 153};

}  // namespace

// False means the background or the menu could not be made. build() must not run then, as it and
// addButton() use menu_ without a check.
bool VxLeaguePopup::initPopup(const std::string& background, int title) {
    if (!initWithBackground(background)) return false;
    setAlignX(1);
    setAlignY(1);
    title_ = title;
    menu_ = engine::Menu::create();
    if (!menu_) return false;
    menu_->setPosition(0, 0);
    menu_->setTouchPriority(PopMsgLayer::kTouchPriority - 1);
    return true;
}

void VxLeaguePopup::build() {
    const engine::Size size = getContentSize();
    if (engine::Label* title = gameLabel(VxFunc::getDataEnv(title_), 18)) {
        title->setColor({255, 0, 0});
        title->setPosition(size.width / 2, size.height - 16);
        addChild(title, 2);
    }
    status_ = gameLabel("", 14);
    if (status_) {
        status_->setTag(kStatusTag);
        status_->setColor({204, 0, 0});
        status_->setPosition(size.width / 2, 52);
        addChild(status_, 2);
    }
    addChild(menu_, 3);
    addButton(kCloseTag, kCloseText, {size.width - 40, 22});
    buildContent();
    // Has to follow buildContent(), so that the buttons added there are switched off too.
    setMenusEnabled(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kEntranceSeconds),
                                       engine::CallFunc::create([this] { appeared(); })));
}

std::string VxLeaguePopup::getStatus() const {
    return status_ ? status_->getString() : std::string();
}

void VxLeaguePopup::setStatus(const std::string& text) {
    if (!status_) return;
    status_->setString(text);
    // Back to full size first, so a short text does not inherit the scale of a longer one before
    // it.
    status_->setScale(1);
    VxSceneLayer::fitToWidth(status_, getContentSize().width - 20);
}

// On a panel 400 wide, column 1 starts at x 220, and row 2 lies 90 below the top edge.
engine::Label* VxLeaguePopup::addValue(int caption, int column, int row) {
    const float columnWidth = getContentSize().width / 2;
    const float x = 20 + static_cast<float>(column) * columnWidth;
    const float y = getContentSize().height - 46 - 22 * static_cast<float>(row);
    float captionWidth = 0;
    if (engine::Label* c = gameLabel(VxFunc::getDataEnv(caption), 14)) {
        c->setColor(kCaptionColour);
        c->setAnchorPoint({0, 0.5f});
        c->setPosition(x, y);
        addChild(c, 2);
        captionWidth = c->getContentSize().width;
    }
    engine::Label* value = gameLabel(VxFunc::getDataEnv(425), 14);
    // A label that could not be made still takes its place, so indexes and tags stay in step with
    // the texts given to showValues().
    values_.push_back(value);
    if (!value) return nullptr;
    value->setTag(kFirstValueTag + static_cast<int>(values_.size()) - 1);
    value->setColor(kValueColour);
    value->setAnchorPoint({0, 0.5f});
    value->setPosition(x + captionWidth + 8, y);
    addChild(value, 2);
    // The room ends 8 before the column's right edge: with a column of 200 and a caption of 60,
    // the value starts at 88 and may be 104 wide, up to 192.
    valueWidths_.push_back({value, columnWidth - captionWidth - 36});
    return value;
}

// A negative k turns into a huge index and fails the bounds check, so it gives an empty string
// like a missing label.
std::string VxLeaguePopup::getValue(int k) const {
    const size_t i = static_cast<size_t>(k);
    return i < values_.size() && values_[i] ? values_[i]->getString() : std::string();
}

// Surplus texts are ignored, and values without a text keep what they show. Scales are left alone,
// which is why fitValues() is separate.
void VxLeaguePopup::showValues(const std::vector<std::string>& texts) {
    for (size_t k = 0; k < values_.size() && k < texts.size(); ++k) {
        if (values_[k]) values_[k]->setString(texts[k]);
    }
}

void VxLeaguePopup::fitValues() {
    for (const auto& [label, width] : valueWidths_) {
        label->setScale(1);
        VxSceneLayer::fitToWidth(label, width);
    }
}

engine::MenuItem* VxLeaguePopup::addButton(int tag, int text, const engine::Vec2& at) {
    auto* item = engine::MenuItemImage::create(kButton.normal, kButton.pressed, kButton.disabled,
                                               engine::menuCallback(this, &VxLeaguePopup::menuCallback));
    if (!item) return nullptr;
    item->setTag(tag);
    item->setPosition(at);
    if (engine::Label* caption = gameLabel(VxFunc::getDataEnv(text), 14)) {
        const engine::Size box = item->getContentSize();
        caption->setPosition(box.width / 2, box.height / 2);
        VxSceneLayer::fitToWidth(caption, box.width - 6);
        // Above the pressed and the disabled picture (z 1 and 2).
        item->addChild(caption, kCaptionZOrder);
    }
    menu_->addChild(item);
    return item;
}

void VxLeaguePopup::setMenusEnabled(bool on) {
    if (!menu_) return;
    menu_->setEnabled(on);
    VxFunc::setMenuChildrenEnable(menu_, on);
}

void VxLeaguePopup::menuCallback(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == kCloseTag) {
        close();
        return;
    }
    // The close button skips this test because close() makes the same one itself.
    if (!busy_ && !isPopupOpen()) buttonPressed(tag);
}

void VxLeaguePopup::close() {
    if (busy_ || isPopupOpen()) return;
    finish(result_);
}

void VxLeaguePopup::keyBackClicked() {
    close();
}

void VxLeaguePopup::ask(int question, std::function<void()> onYes) {
    PopMsgLayer* popup = VxDialogs::confirm(VxFunc::getDataEnv(question), kYesText, kNoText, PopMsgLayer::Callback{},
                                            DialogLook{kQuestionColour, false, 18, 0});
    if (!popup) return;
    // Stays set after a yes, so the popup can't be closed while onYes's work is under way; whoever
    // handles the outcome has to clear it.
    busy_ = true;
    showPopup(popup, [this, onYes = std::move(onYes)](int tag) {
        if (tag == VxDialogs::kYesTag) {
            onYes();
            return;
        }
        busy_ = false;
        setMenusEnabled(true);
    });
}
