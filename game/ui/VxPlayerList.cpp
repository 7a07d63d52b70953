// The player list panel: slots filled from the battle list and the owned-role
// records, one report, then it goes.
#include "game/ui/VxPlayerList.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/data/StringUtil.h"
#include "game/ui/PictureButton.h"

namespace {


// Holds role numbers joined by dashes, one for each slot from the left; layout reads it once, so a
// list changed while the panel is open does not show.
constexpr const char* kBattleListKey = "VxBattleList";
constexpr const char* kSlotPicture = "btn_select.png";
constexpr const char* kSlotPressed = "btn_selectp.png";
constexpr const char* kSlotDisabled = "btn_selectd.png";
constexpr const char* kCancelPicture = "btn_empty4828.png";
constexpr const char* kCancelPressed = "btn_empty4828p.png";
const engine::Color3B kTitleColor(255, 255, 153);
const engine::Color3B kNameColor(51, 153, 204);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kHintColor(255, 204, 0);
constexpr float kEdge = 10;
constexpr float kTitleBand = 28;  // above the row of slots
// What a slot shows sits above its normal, pressed and disabled pictures (z 0 to 2).
constexpr int kOverPictures = 3;

// The shared texture cache is asked first, and the file name is tried only when it gives nothing.
// The result may still be null, so callers test it.
engine::Sprite* pictureSprite(const std::string& picture) {
    if (engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1(picture))
        return engine::Sprite::createWithTexture(texture);
    return engine::Sprite::create(picture);
}

// The font name first: reading it sets the language the size depends on.
engine::Label* label(const std::string& text, int size, const engine::Color3B& color) {
    const std::string font = VxFunc::getFontName();
    engine::Label* l = engine::Label::create(text, font, static_cast<float>(VxFunc::getFontSizeVX(size, 0)));
    if (l) l->setColor(color);
    return l;
}

}  // namespace

VxPlayerList* VxPlayerList::create(const std::string& picture) {
    return engine::createAutoreleasedWith<VxPlayerList>(&VxPlayerList::initWithPicture, picture);
}

VxPlayerList::~VxPlayerList() = default;

// Fails when the picture or either menu is missing. Later code uses all three without testing
// them, so this check has to stay ahead of any use.
bool VxPlayerList::initWithPicture(const std::string& picture) {
    if (!engine::Layer::init()) return false;
    background_ = pictureSprite(picture);
    slotMenu_ = engine::Menu::create();
    cancelMenu_ = engine::Menu::create();
    if (!background_ || !slotMenu_ || !cancelMenu_) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// The grade picks one of three pictures per role: picture number 7 gives hd0701_01.png at level 9,
// hd0702_01.png at levels 10 to 29 and hd0703_01.png from 30 on.
std::string VxPlayerList::headPicture(int bmp, int level) {
    const int grade = level < 10 ? 1 : level < 30 ? 2 : 3;
    char name[32];
    std::snprintf(name, sizeof name, "hd%02d%02d_01.png", bmp, grade);
    return name;
}

// Looked up by tag and not by position, because buildSlot skips a slot whose button could not be
// made and later positions would shift.
engine::MenuItem* VxPlayerList::getSlot(int i) const {
    return slotMenu_->getChildByTag<engine::MenuItem>(kSlotTag + i);
}

// Building waits for the first entry, so the alignment and the excluded role can still be set
// after create. The flag keeps a second entry from building everything again.
void VxPlayerList::onEnter() {
    if (!laidOut_) layout();
    engine::Layer::onEnter();
}

void VxPlayerList::layout() {
    laidOut_ = true;
    const engine::Size size = background_->getContentSize();
    const float w = size.width;
    const float h = size.height;
    setContentSize(size);
    // The left and top places are computed first and replaced for 1 or 2. A panel 200 wide with
    // alignment 2 gets its centre 100 left of the right edge, so its corner lands 200 left of it.
    float cx = VxFunc::left().x + w / 2;
    if (alignX_ == 1) cx = VxFunc::center().x;
    if (alignX_ == 2) cx = VxFunc::right().x - w / 2;
    float cy = VxFunc::top().y - h / 2;
    if (alignY_ == 1) cy = VxFunc::center().y;
    if (alignY_ == 2) cy = VxFunc::bottom().y + h / 2;
    // The layer's corner goes where the centre lands, so it grows from its centre.
    setPosition(cx - w / 2, cy - h / 2);
    background_->setPosition(w / 2, h / 2);
    addChild(background_.get(), 0);

    if (engine::Label* title = label(VxFunc::getDataEnv(kTitleText), 16, kTitleColor)) {
        // Anchored at its top left corner, so the text runs right and down from this point
        // whatever its length.
        title->setAnchorPoint({0, 1});
        title->setPosition(kEdge, h - 6);
        addChild(title, 1);
    }

    // With both menus at the origin, button positions are simply panel coordinates.
    slotMenu_->setPosition(0, 0);
    addChild(slotMenu_.get(), 2);
    cancelMenu_->setPosition(0, 0);
    addChild(cancelMenu_.get(), 2);

    // Without this button the panel can still be left: keyBackClicked reports the same tag.
    if (engine::MenuItemImage* cancel = pictureButton(kCancelPicture, kCancelPressed, "",
                                               engine::menuCallback(this, &VxPlayerList::cancelCallback))) {
        cancel->setTag(kCancelTag);
        const engine::Size cs = cancel->getContentSize();
        cancel->setPosition(w - kEdge - cs.width / 2, 6 + cs.height / 2);
        if (engine::Label* caption = label(VxFunc::getDataEnv(kCancelText), 16, kWhite)) {
            caption->setPosition(cs.width / 2, cs.height / 2);
            cancel->addChild(caption, 1);
        }
        cancelMenu_->addChild(cancel);
    }

    // With "3-1-5", slots 0 to 2 get roles 3, 1 and 5, while slots 3 and 4 get number 0, which
    // buildSlot treats as empty. Entries past the fifth are ignored.
    const std::vector<std::string> list =
        StringUtil::sharedStrUtil()->split(koVxEvn.getStringForKey(kBattleListKey), '-');
    for (int i = 0; i < kSlots; ++i) {
        const int roleNumber =
            static_cast<size_t>(i) < list.size() ? VxFunc::toInt(list[static_cast<size_t>(i)]) : 0;
        buildSlot(i, roleNumber, w, h);
    }

    setScale(0);
    runAction(engine::ScaleTo::create(0.5f, 1));
}

// Places one slot button and fills it from the role's record. The button goes in before the role
// is checked, so an empty slot still shows, disabled, and the row keeps its spacing.
void VxPlayerList::buildSlot(int i, int roleNumber, float w, float h) {
    engine::MenuItemImage* slot = pictureButton(kSlotPicture, kSlotPressed, kSlotDisabled,
                                         engine::menuCallback(this, &VxPlayerList::slotCallback));
    if (!slot) return;
    slot->setTag(kSlotTag + i);
    const engine::Size ss = slot->getContentSize();
    // The width left over is shared among six gaps. A panel 460 wide with slots of 80 gives (460 -
    // 400) / 6 = 10, so slot 0 is centred at 50 and slot 1 at 140. The floor of 2 keeps slots from
    // overlapping in a narrow panel.
    const float gap = std::max((w - kSlots * ss.width) / (kSlots + 1), 2.0f);
    slot->setPosition(gap + ss.width / 2 + static_cast<float>(i) * (ss.width + gap),
                      h - kTitleBand - ss.height / 2);
    slotMenu_->addChild(slot);

    // Role numbers are 1-based, so role 3 is entry 2. The range is tested before the entry is
    // read, and a null entry counts as not owned.
    const bool owned = roleNumber >= 1 && static_cast<size_t>(roleNumber) <= G_aRoleData.size() &&
                       G_aRoleData[static_cast<size_t>(roleNumber - 1)];
    if (!owned) {
        slot->setEnabled(false);
        return;
    }
    const VxRoleData& role = *G_aRoleData[static_cast<size_t>(roleNumber - 1)];
    const int level = role.getValueByName("m_nLevel");
    const int hp = role.getRunValue(VxRoleData::kRunHp);
    const float mid = ss.width / 2;
    if (engine::Sprite* head = pictureSprite(headPicture(role.getValueByName("m_nBmp"), level))) {
        head->setPosition(mid, ss.height - 26);
        slot->addChild(head, kOverPictures, kHeadTag);
    }
    if (engine::Label* name = label(role.getName(), 12, kNameColor)) {
        // Inside the slot's frame; a long name shrinks instead of touching it.
        name->setDimensions(engine::Size(ss.width - 8, 16));
        name->setHorizontalAlignment(engine::TextHAlignment::Center);
        name->setVerticalAlignment(engine::TextVAlignment::Center);
        name->setShrinkToFit(7);
        name->setPosition(mid, 36);
        slot->addChild(name, kOverPictures);
    }
    // Name, level and hit points are stacked from the slot's bottom edge, at heights 36, 21 and
    // 10.
    if (engine::Label* lv = label(VxFunc::formatEnv(kLevelText, level), 10, kWhite)) {
        lv->setPosition(mid, 21);
        slot->addChild(lv, kOverPictures);
    }
    if (engine::Label* hpLine =
            label(std::to_string(hp) + "/" + std::to_string(role.getRunValue(VxRoleData::kRunMaxHp)), 10, kWhite)) {
        hpLine->setPosition(mid, 10);
        slot->addChild(hpLine, kOverPictures);
    }
    // Why a role cannot be picked, over its head: it is the one fighting, or it has no strength left.
    const int hint = roleNumber == excludeRole_ ? kFightingText : (hp < 1 ? kExhaustedText : 0);
    // Being the fighting role wins over having no hit points, so a role that is both shows the
    // fighting text.
    if (hint != 0) {
        if (engine::Label* why = label(VxFunc::getDataEnv(hint), 10, kHintColor)) {
            why->setPosition(mid, ss.height - 10);
            slot->addChild(why, kOverPictures + 1, kHintTag);
        }
    }
    // Depends on the reason and not on its label, so the slot stays disabled even if the label
    // could not be made.
    slot->setEnabled(hint == 0);
}

bool VxPlayerList::onTouchBegan(const engine::Touch& /*touch*/) {
    // Modal: what is under the panel gets nothing while it is open.
    return true;
}

// Both menus are switched off before the report, so no other button answers while the opener
// handles the pick. The sender is the slot button itself, and its tag, 6000 + slot, is the answer.
void VxPlayerList::slotCallback(engine::Ref* sender) {
    VxFunc::setMenuChildrenEnable(slotMenu_.get(), false);
    VxFunc::setMenuChildrenEnable(cancelMenu_.get(), false);
    finish(static_cast<engine::Node*>(sender));
}

void VxPlayerList::cancelCallback(engine::Ref* sender) {
    finish(static_cast<engine::Node*>(sender));
}

// No button was pressed, so a bare node carries the cancel tag; by tag, the opener sees the same
// answer as from the cancel button.
void VxPlayerList::keyBackClicked() {
    engine::Node* node = engine::Node::create();
    node->setTag(kCancelTag);
    finish(node);
}

// Every way out ends here. The flag is set before the callback runs, so a second tap or a Back
// press during it reports nothing.
void VxPlayerList::finish(engine::Node* result) {
    if (reported_) return;
    reported_ = true;
    // The callback may drop the opener's hold on the panel, and the removal below may drop the
    // last one; this reference keeps the object alive until the method returns.
    engine::RefPtr<VxPlayerList> keep(this);
    if (callback_) {
        // Called through a copy, so the opener may set another callback from inside this one
        // without destroying the function that is running.
        const Callback callback = callback_;
        callback(result);
    }
    removeFromParent();
}
