// The sign-in popup: its calendar, its message and its one button.
#include "game/scenes/base/VxSign.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "game/core/VxFunc.h"
#include "game/ui/ScrollText.h"

namespace {

// Builds the popup from the global sign-in slots: message, colour, present names and earned days.
// init reads them once, so they must be filled before it runs; later changes do not reach an open
// popup. Everything but the headings is placed from the top left corner of the background. onEnter
// plays the growing entrance, and from then on the layer claims touches until OK or Back reports
// to the callback and removes it.
constexpr int kCalendarHeading = 875;
constexpr int kMessageHeading = 876;
constexpr int kOkText = 81;
constexpr int kBackgroundZ = 2;
constexpr int kHeadingZ = 3;
constexpr int kOkMenuZ = 3;
constexpr int kPresentsZ = 7;
constexpr int kMessageZ = 11;
constexpr int kNameZ = 3;
constexpr int kCheckZ = 4;
constexpr float kEntranceSeconds = 0.5f;
const engine::Color3B kHeadingColour{255, 102, 0};
const engine::Color3B kWhite{255, 255, 255};

engine::Label* gameLabel(const std::string& text, int size, int delta) {
    const std::string font = VxFunc::getFontName();
    return engine::Label::create(text, font, static_cast<float>(VxFunc::getFontSizeVX(size, delta)));
}

}  // namespace

VxSign* VxSign::create() {
    return engine::createAutoreleased<VxSign>();
}

engine::Color3B VxSign::messageColour(int kind) {
    switch (kind) {
        case 1:
            return {255, 0, 0};
        case 2:
            return {0, 255, 255};
        default:
            return {0, 102, 204};
    }
}

float VxSign::topMargin(int presents) {
    // 30 presents fill six rows of five and keep the margin of 40; the 31st needs a seventh row,
    // so the grid starts 12 units higher.
    return presents > kManyPresents ? 28 : 40;
}

bool VxSign::init() {
    if (!engine::Layer::init()) return false;
    const engine::Vec2 centre = VxFunc::getCenterDesion();
    engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1("mg002.png");
    background_ = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    // The layout falls back on this size when the picture cannot be loaded, so the message,
    // presents and button still get sensible places.
    engine::Size size{480, 320};
    if (background_) {
        background_->setPosition(centre);
        addChild(background_, kBackgroundZ);
        size = background_->getContentSize();
    }
    // Half a width left and half a height up from the centre. As y grows upwards, offsets from
    // this corner down into the popup have a negative y.
    const engine::Vec2 topLeft = centre + engine::Vec2(-size.width / 2, size.height / 2);

    const engine::Vec2 top = VxFunc::topCenterDesion();
    const std::pair<int, float> headings[] = {{kCalendarHeading, -118}, {kMessageHeading, 118}};
    for (const auto& [text, dx] : headings) {
        if (engine::Label* heading = gameLabel(VxFunc::getDataEnv(text), 20, 3)) {
            heading->setColor(kHeadingColour);
            heading->setPosition(top + engine::Vec2(dx, -15));
            addChild(heading, kHeadingZ);
        }
    }

    message_ = ScrollText::create({kMessageWidth, kMessageHeight}, 16, messageColour(VxFunc::getGInt(GInt::SignInColour)),
                                  kMessageTag);
    if (message_) {
        // The slot's text marks its line breaks with '^'; they become real ones before the text is
        // shown.
        ScrollText::show(message_,
                         VxFunc::replaceChar(VxFunc::getGString(GString::SignInMessage), '^', '\n'),
                         static_cast<float>(VxFunc::getFontSizeVX(16, 3)));
        // Subtracting the full height leads to the bottom edge, so the message is placed 55 above
        // it and 245 from the left.
        message_->setPosition(topLeft + engine::Vec2(245, 55 - size.height));
        addChild(message_, kMessageZ);
    }

    buildPresents(topLeft);

    auto* ok = engine::MenuItemImage::create("btn_10045.png", "btn_10045p.png", "btn_10045d.png",
                                             engine::menuCallback(this, &VxSign::okCallback));
    okMenu_ = engine::Menu::create();
    if (ok && okMenu_) {
        ok->setTag(kOkTag);
        // The anchor is the button's bottom right corner, so the position below keeps that corner
        // 60 from the right edge and 1 above the bottom, whatever the size of the button picture.
        ok->setAnchorPoint({1, 0});
        ok->setPosition(topLeft + engine::Vec2(size.width - 60, 1 - size.height));
        if (engine::Label* caption = gameLabel(VxFunc::getDataEnv(kOkText), 18, 3)) {
            caption->setColor(kWhite);
            const engine::Size button = ok->getContentSize();
            caption->setPosition(button.width / 2, button.height / 2);
            ok->addChild(caption, kHeadingZ);
        }
        okMenu_->addChild(ok);
        okMenu_->setPosition(0, 0);
        addChild(okMenu_, kOkMenuZ);
    }

    // The layer listens at the priority menus use and swallows what onTouchBegan claims, which is
    // every touch, so none goes on to listeners of a later priority underneath.
    setTouchPriority(engine::Menu::kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Splits the stored names at '#' and lays them out as a grid of menu items, five to a row, with a
// check mark on the first ones up to the number of days earned.
void VxSign::buildPresents(const engine::Vec2& topLeft) {
    presents_ = engine::Menu::create();
    if (!presents_) return;
    presents_->setPosition(0, 0);
    addChild(presents_, kPresentsZ);
    const std::string list = VxFunc::getGString(GString::SignInPresents);
    std::vector<std::string> names;
    // Each turn takes the text up to the next '#' or to the end. "A##B" gives three names, the
    // middle one empty, and an empty name still takes a cell, which keeps later presents on their
    // day.
    for (size_t start = 0;;) {
        const size_t end = list.find('#', start);
        names.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Splitting an empty string yields one empty name, which would show as a single blank present.
    if (list.empty()) names.clear();
    const int count = static_cast<int>(names.size());
    const float margin = topMargin(count);
    const int earned = VxFunc::getGInt(GInt::SignInDays);
    for (int i = 0; i < count; ++i) {
        // Pressing a present does nothing.
        auto* item = engine::MenuItemImage::create("btn4040blue.png", "btn4040blue.png", "btn4040blue.png",
                                                   [](engine::Ref*) {});
        // Places and tags come from i and not from the number of items added, so a button that
        // cannot be made leaves a gap and does not shift the others.
        if (!item) continue;
        item->setTag(kFirstPresentTag + i);
        const engine::Size size = item->getContentSize();
        item->setAnchorPoint({0, 1});
        // Column is i % 5 and row is i / 5. If the button is 40 by 40 and the margin 40, present 7
        // is in column 2 of row 1: 2 * 40 + 23 = 103 to the right and 40 + 40 = 80 down.
        item->setPosition(topLeft + engine::Vec2(static_cast<float>(i % kPerRow) * size.width + 23,
                                                 -(margin + static_cast<float>(i / kPerRow) * size.height)));
        // i counts from 0, so 3 earned days check presents 0, 1 and 2. A count above the number of
        // presents checks them all, and 0 checks none.
        if (i < earned) {
            if (engine::Sprite* check = engine::Sprite::create("duihao.png")) {
                check->setScale(0.8f);
                check->setPosition(size.width / 2 + 11, size.height / 2 - 12);
                check->setTag(kCheckTag);
                // The check mark is added before the name but has the higher z order, so it is
                // drawn over the text.
                item->addChild(check, kCheckZ);
            }
        }
        if (engine::Label* name = gameLabel(names[static_cast<size_t>(i)], 14, 1)) {
            name->setColor(kWhite);
            name->setDimensions({size.width * 11 / 12, 0});
            name->setHorizontalAlignment(engine::TextHAlignment::Center);
            name->setPosition(size.width / 2, size.height / 2);
            name->setTag(kNameTag);
            item->addChild(name, kNameZ);
        }
        presents_->addChild(item);
    }
}

void VxSign::onEnter() {
    engine::Layer::onEnter();
    // A layer can enter more than once. The entrance is not replayed when it has finished, nor
    // started a second time while its actions are still there.
    if (entranceFinished_ || getNumberOfRunningActions() > 0) return;
    setScale(0);
    runAction(engine::Sequence::create(engine::ScaleTo::create(kEntranceSeconds, 1),
                                       engine::CallFunc::create([this] { entranceFinished_ = true; })));
}

bool VxSign::onTouchBegan(const engine::Touch& /*touch*/) {
    // Everything under the popup waits until it goes.
    return true;
}

void VxSign::okCallback(engine::Ref* sender) {
    // The callback may remove the popup itself, so this reference keeps the object alive until
    // removeFromParent below has run.
    engine::RefPtr<VxSign> keep(this);
    // A copy is called, so that a callback which sets a new one through setCallbackFunc does not
    // destroy the function that is still running.
    const Callback callback = callback_;
    if (callback) callback(static_cast<engine::Node*>(sender));
    removeFromParent();
}

void VxSign::keyBackClicked() {
    // The owner hears of it too (with no button): its menu waits for the popup.
    engine::RefPtr<VxSign> keep(this);
    const Callback callback = callback_;
    if (callback) callback(nullptr);
    removeFromParent();
}
