// The tactics layer: five options, the save request, and a close that waits
// for the save.
#include "game/scenes/war/VxTactics.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/war/ProvinceRules.h"

namespace {

constexpr int kTitleText = 884;
constexpr int kOkText = 50;
constexpr int kCancelText = 51;
constexpr int kSavingText = 905;
constexpr int kNoAnswerText = 224;
constexpr int kFontSizeDelta = 3;
constexpr float kRowGap = 32;
const engine::Color3B kTitleColour{255, 102, 0};
const engine::Color3B kChosen{51, 153, 204};
const engine::Color3B kRed{255, 0, 0};

// Gives the layer's texts one font and one way of scaling their size. Callers check the result for
// null.
engine::Label* label(const std::string& text, int size) {
    return engine::Label::create(text, VxFunc::getFontName(),
                                 static_cast<float>(VxFunc::getFontSizeVX(size, kFontSizeDelta)));
}

}  // namespace

VxTactics* VxTactics::create() {
    return engine::createAutoreleased<VxTactics>();
}

// Builds the layer around the size of its picture, or 300 x 240 when the picture is missing, so
// the options can still be used. It fails only when the base layer or the menu cannot be made;
// other parts are skipped if they fail.
bool VxTactics::init() {
    if (!engine::Layer::init()) return false;
    engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1("mg020.png");
    engine::Sprite* back = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    const engine::Size size = back ? back->getContentSize() : engine::Size(300, 240);
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    // Makes the anchor count for the position, so that the layer's middle, not its corner, stands
    // at the centre of the screen.
    setIgnoreAnchorPointForPosition(false);
    setPosition(VxFunc::getCenterDesion());
    if (back) {
        back->setPosition(size.width / 2, size.height / 2);
        addChild(back, 0);
    }
    if (engine::Label* title = label(VxFunc::getDataEnv(kTitleText), 18)) {
        title->setColor(kTitleColour);
        title->setPosition(size.width / 2, size.height - 18);
        addChild(title, 1);
    }
    m_message = label("", 14);
    if (m_message) {
        m_message->setColor(kRed);
        m_message->setPosition(size.width / 2, size.height - 40);
        // The message stays hidden until showMessage, and getMessage reports a hidden one as
        // empty.
        m_message->setVisible(false);
        addChild(m_message, 1);
    }
    m_menu = engine::Menu::create();
    if (!m_menu) return false;
    m_menu->setPosition(0, 0);
    addChild(m_menu, 2);
    const auto callback = engine::menuCallback(this, &VxTactics::pressed);
    // Each tactic gets a circle and a text under two tags, 7700 + t and 7600 + t, with the same
    // callback. At height 240 the first row stands at 240 - 66 = 174 and the fifth at 174 - 4 * 32
    // = 46, above the two buttons at 24.
    for (int t = 0; t < ProvinceRules::kTactics; ++t) {
        const float y = size.height - 66 - kRowGap * static_cast<float>(t);
        if (auto* circle = engine::MenuItemImage::create("btn_circle.png", "btn_circlep.png", "btn_circled.png", callback)) {
            circle->setTag(kCircleTag + t);
            circle->setPosition(34, y);
            m_menu->addChild(circle);
        }
        if (engine::Label* text = label(VxFunc::getDataEnv(ProvinceRules::kTacticOptionText + t), 16)) {
            if (auto* item = engine::MenuItemLabel::create(text, callback)) {
                item->setTag(kTextTag + t);
                item->setAnchorPoint({0, 0.5f});
                item->setPosition(56, y);
                m_menu->addChild(item);
            }
        }
    }
    const struct {
        int tag;
        int text;
        float x;
    } buttons[] = {{kOkTag, kOkText, size.width / 2 - 50}, {kCancelTag, kCancelText, size.width / 2 + 50}};
    for (const auto& b : buttons) {
        auto* item = engine::MenuItemImage::create("btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png",
                                                   callback);
        if (!item) continue;
        item->setTag(b.tag);
        item->setPosition(b.x, 24);
        if (engine::Label* caption = label(VxFunc::getDataEnv(b.text), 16)) {
            caption->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
            item->addChild(caption, 3);
        }
        m_menu->addChild(item);
    }
    // Marks the tactic in force; this comes last because select works on the items made above. A
    // value out of range marks nothing and leaves m_nSelected at -1, which save treats as no
    // change.
    select(VxFunc::getGInt(GInt::TacticsOrOre));
    setKeypadEnabled(true);
    return true;
}

void VxTactics::onEnter() {
    // The touch settings and the opening animation are applied once, even if the layer enters the
    // scene again.
    if (!m_bShown) {
        m_bShown = true;
        setTouchPriority(kTouchPriority);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        setScale(0);
        runAction(engine::ScaleTo::create(0.5f, 1));
    }
    engine::Layer::onEnter();
}

engine::MenuItem* VxTactics::getItem(int tag) const {
    return m_menu ? m_menu->getChildByTag<engine::MenuItem>(tag) : nullptr;
}

std::string VxTactics::getMessage() const {
    return m_message && m_message->isVisible() ? m_message->getString() : std::string();
}

void VxTactics::showMessage(const std::string& text) {
    if (!m_message) return;
    m_message->setString(text);
    m_message->setVisible(true);
}

// Any choice hides an earlier message, even one that changes nothing. The chosen circle is the
// disabled one: its disabled picture is the mark, and the other circles are enabled in turn.
void VxTactics::select(int tactic) {
    if (m_message) m_message->setVisible(false);
    if (tactic < 0 || tactic >= ProvinceRules::kTactics || tactic == m_nSelected) return;
    for (int t = 0; t < ProvinceRules::kTactics; ++t) {
        if (engine::MenuItem* text = getItem(kTextTag + t)) text->setColor(t == tactic ? kChosen : VxFunc::getMainColor());
        if (engine::MenuItem* circle = getItem(kCircleTag + t)) circle->setEnabled(t != tactic);
    }
    m_nSelected = tactic;
}

// Enabling the whole menu would also enable the chosen circle and so wipe its mark, hence the last
// step.
void VxTactics::setButtonsEnabled(bool on) {
    VxFunc::setMenuChildrenEnable(m_menu, on);
    if (!on) return;
    // The chosen circle stays marked.
    if (engine::MenuItem* circle = getItem(kCircleTag + m_nSelected)) circle->setEnabled(false);
}

void VxTactics::pressed(engine::Ref* sender) {
    // Presses are ignored during a save and once the layer has reported its result.
    if (m_bSaving || m_bClosed) return;
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == kCancelTag) {
        vxExit(kNoChange);
    } else if (tag == kOkTag) {
        save();
    } else if (tag >= kCircleTag && tag < kCircleTag + ProvinceRules::kTactics) {
        select(tag - kCircleTag);
    } else if (tag >= kTextTag && tag < kTextTag + ProvinceRules::kTactics) {
        select(tag - kTextTag);
    }
}

// Counts as Cancel, except during a save, when it is ignored.
void VxTactics::keyBackClicked() {
    if (!m_bSaving) vxExit(kNoChange);
}

void VxTactics::save() {
    // An unchanged or missing choice closes at once without a request. The comparison works
    // because choosing does not touch the global value; the province scene writes it after the
    // layer has reported a saved tactic.
    if (m_nSelected == VxFunc::getGInt(GInt::TacticsOrOre) || m_nSelected < 0) {
        vxExit(kNoChange);
        return;
    }
    setButtonsEnabled(false);
    // Set before sending, so that pressed, keyBackClicked and vxExit hold back until onSaved
    // clears it.
    m_bSaving = true;
    showMessage(VxFunc::getDataEnv(kSavingText));
    VxRequest::send(ProvinceRules::kTacticsPath,
                    ProvinceRules::tacticsLine(VxFunc::getGInt(GInt::Province), m_nSelected),
                    ProvinceRules::kTacticsTag, this, &VxTactics::onSaved);
}

void VxTactics::onSaved(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const ProvinceRules::TextAnswer answer = ProvinceRules::readTactics(VxRequest::decodeAnswer(response));
    // Must be cleared before vxExit, which returns without closing while a save is marked as
    // running.
    m_bSaving = false;
    if (answer.outcome == AnswerOutcome::Accepted) {
        vxExit(m_nSelected);
        return;
    }
    // After a refusal or a missing answer the layer stays open with the choice kept, so OK sends
    // it again and Cancel drops it.
    showMessage(answer.outcome == AnswerOutcome::Refused ? answer.message : VxFunc::getDataEnv(kNoAnswerText));
    setButtonsEnabled(true);
}

// Reports the result as the tag of a temporary node and then removes the layer: 3 for a saved
// tactic 3, -1 for no change.
void VxTactics::vxExit(int result) {
    if (m_bClosed || m_bSaving) return;
    // Set before the callback runs, so a second call from within it cannot report twice.
    m_bClosed = true;
    // Holds the layer until the method ends, even if the callback or the removal gives up the last
    // other reference.
    engine::RefPtr<VxTactics> keep(this);
    if (m_callback) {
        engine::Node* node = engine::Node::create();
        node->setTag(result);
        // The copy keeps the function alive while it runs, should m_callback be replaced
        // meanwhile.
        const Callback callback = m_callback;
        callback(node);
    }
    removeFromParent();
}
