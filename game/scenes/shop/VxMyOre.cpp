// The owned-ore scene: the eight rows, the explanation kept for the run and
// its one request.
#include "game/scenes/shop/VxMyOre.h"

#include <algorithm>

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/shop/VxHelpText.h"
#include "game/ui/VxDialogs.h"

namespace {

// Name of the first ore kind; createTtfMsg adds 0 to 7 to it, so the eight names must stay
// consecutive.
constexpr int kFirstOreName = 1000;
constexpr int kAmountText = 1045;
constexpr int kBigAmountText = 1046;
constexpr int32_t kLargestPlain = 999999;
constexpr int32_t kBigUnit = 10000;
constexpr int kEquShopText = 1021;
constexpr int kOreShopText = 1022;
constexpr int kBackText = 490;
constexpr int kAmountsTitle = 1025;
constexpr int kExplanationTitle = 1026;
constexpr int kWaitText = 477;

constexpr int kLabelSize = 16;
constexpr int kFontSizeDelta = 3;
constexpr int kExplanationSize = 18;
constexpr float kRowSpacing = 26;
constexpr float kPictureScale = 0.7f;

constexpr ButtonPictures kSmallButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};
const engine::Color3B kTitleColour{255, 0, 0};
const engine::Color3B kNameColour{0, 102, 204};
const engine::Color3B kAmountColour{153, 51, 0};
const engine::Color3B kExplanationColour{51, 153, 153};

}  // namespace

// Whole units of ten thousand, remainder dropped: 999999 is shown in full, 1000000 becomes 100 and
// 1239999 becomes 123.
std::string VxMyOre::amountText(int32_t amount) {
    if (amount > kLargestPlain) return VxFunc::formatEnv(kBigAmountText, amount / kBigUnit);
    return VxFunc::formatEnv(kAmountText, amount);
}

// --- building -------------------------------------------------------------------

int VxMyOre::sceneNumber() const {
    return SceneNum::kMyOre;
}

// Clearing started_ lets the next finished transition load the scene again, and clearing ready_
// keeps the menu restorers from enabling buttons before the amounts are shown.
void VxMyOre::resetFields() {
    amounts_.fill(nullptr);
    started_ = false;
    waiting_ = false;
    ready_ = false;
}

void VxMyOre::initBG() {
    addBackground("mg014.png", false);
    VxFunc::addToSharedTextureCacheVX56("ore.vxp", "ore.png");
}

void VxMyOre::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    // May return null, which is why each button is checked before it is placed.
    auto button = [this](int tag, int text) {
        return addCaptionedButton(menu_, tag, kSmallButton, text, kLabelSize,
                                  engine::menuCallback(this, &VxMyOre::menuCallback));
    };
    engine::MenuItem* equShop = button(kEquShopTag, kEquShopText);
    engine::MenuItem* oreShop = button(kOreShopTag, kOreShopText);
    engine::MenuItem* back = button(kBackTag, kBackText);
    const engine::Vec2 bottomLeft = VxFunc::leftBottomDesion();
    const engine::Vec2 bottomRight = VxFunc::rightBottomDesion();
    if (back) back->setPosition(bottomLeft + engine::Vec2(40, 24));
    if (oreShop) oreShop->setPosition(bottomRight + engine::Vec2(-40, 24));
    if (equShop) equShop->setPosition(bottomRight + engine::Vec2(-100, 24));
    // The buttons stay off until showAll has filled the scene.
    VxFunc::setMenuChildrenEnable(menu_, false);
    addChild(menu_, kMenuZOrder);
}

void VxMyOre::createTtfMsg() {
    const engine::Vec2 topLeft = VxFunc::leftTopDesion();
    // Returns null when no label could be made; callers either test the result or store it in a
    // member that is tested before use.
    auto label = [this](const std::string& text, const engine::Vec2& anchor, const engine::Vec2& at,
                        const engine::Color3B& colour) {
        engine::Label* made = makeLabel(text, kLabelSize, kFontSizeDelta);
        if (!made) return made;
        made->setAnchorPoint(anchor);
        made->setPosition(at);
        made->setColor(colour);
        addChild(made, kMenuZOrder);
        return made;
    };
    if (engine::Label* title = label(VxFunc::getDataEnv(kExplanationTitle), {0, 0.5f}, topLeft + engine::Vec2(12, -16),
                                     kTitleColour))
        title->setTag(kExplanationTitleTag);
    if (engine::Label* title =
            label(VxFunc::getDataEnv(kAmountsTitle), {0, 0.5f}, topLeft + engine::Vec2(12, -142), kTitleColour))
        title->setTag(kAmountsTitleTag);
    for (int i = 0; i < kKinds; ++i) {
        // Two columns of four: kinds 0 to 3 start at 30, kinds 4 to 7 at 250, with rows 26 apart.
        // Kind 5, for example, lands at x + 250 and 166 + 26 = 192 below the top.
        const float x = topLeft.x + (i < 4 ? 30.0f : 250.0f);
        const float y = topLeft.y - 166 - static_cast<float>(i % 4) * kRowSpacing;
        // Picture numbers start at 1 while the index starts at 0, so index 0 shows o001.png.
        // ShopTrade::oreOffers uses the same numbering for its ore kinds.
        if (engine::Sprite* picture = engine::Sprite::create(VxFunc::formatText("o%03d.png", i + 1))) {
            picture->setScale(kPictureScale);
            picture->setPosition(x, y);
            addChild(picture, kMenuZOrder);
        }
        label(VxFunc::getDataEnv(kFirstOreName + i), {0, 0.5f}, {x + 20, y}, kNameColour);
        // Anchored on its right edge so that amounts of different length line up. It stays empty
        // until showAll writes the number.
        amounts_[static_cast<size_t>(i)] = label("", {1, 0.5f}, {x + 200, y}, kAmountColour);
    }
    status_ = label("", {0.5f, 0.5f}, VxFunc::bottomCenterDesion() + engine::Vec2(0, 56), kTitleColour);

    explanation_ = makeLabel("", kExplanationSize, kFontSizeDelta);
    if (!explanation_) return;
    explanation_->setDimensions({kExplanationWidth, 0});
    explanation_->setColor(kExplanationColour);
    // Anchored at its top left and placed at the container's full height, so the text hangs down
    // from the top. showExplanation has to move it again whenever the container height changes.
    explanation_->setAnchorPoint({0, 1});
    engine::Node* container = engine::Node::create();
    container->setContentSize({kExplanationWidth, kExplanationHeight});
    explanation_->setPosition(0, kExplanationHeight);
    container->addChild(explanation_);
    view_ = engine::ScrollView::create({kExplanationWidth, kExplanationHeight}, container);
    if (!view_) return;
    view_->setPosition(topLeft + engine::Vec2(15, -125));
    addChild(view_, kMenuZOrder);
}

// --- showing ----------------------------------------------------------------------

void VxMyOre::showExplanation(const std::string& text) {
    if (!explanation_ || !view_) return;
    int size = kExplanationSize;
    // Back to the full size first, since an earlier call may have left the label at a smaller one.
    explanation_->setFontSize(static_cast<float>(VxFunc::getFontSizeVX(size, kFontSizeDelta)));
    explanation_->setString(text + "\n\n");
    // A text that does not lay out at one size may at a smaller one.
    while (explanation_->getContentSize().height <= 0 && size > 2) {
        // Steps down from 18 and stops at 2 at the latest, so a text that never gets a height
        // cannot keep the loop running.
        size -= 1;
        explanation_->setFontSize(static_cast<float>(VxFunc::getFontSizeVX(size, kFontSizeDelta)));
    }
    // The container is never shorter than the view. A text 60 high still gets 95, so it sits at
    // the top of the view; one 240 high gets 240 and can be scrolled.
    const float height = std::max(explanation_->getContentSize().height, kExplanationHeight);
    view_->setContainerSize({kExplanationWidth, height});
    explanation_->setPosition(0, height);
    // The start of a long text is at the top of the view.
    view_->setContentOffset(view_->minContainerOffset());
}

// The one place that makes the scene usable, reached either directly with a kept explanation or
// after a fresh one has arrived. It reads the text from OreMessage, so that has to be set before
// the call.
void VxMyOre::showAll() {
    for (int i = 0; i < kKinds; ++i) {
        if (engine::Label* amount = amounts_[static_cast<size_t>(i)]) amount->setString(amountText(VxFunc::G_getOreNum(i)));
    }
    showExplanation(VxFunc::getGString(GString::OreMessage));
    ready_ = true;
    VxFunc::setMenuChildrenEnable(menu_, true);
}

void VxMyOre::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    // Loads once per reset, even if the transition callback comes again.
    if (started_) return;
    started_ = true;
    // The explanation is kept in global state, so a later visit shows it at once and sends no
    // request.
    if (VxFunc::getGString(GString::OreMessage).empty()) {
        requestExplanation();
    } else {
        showAll();
    }
}

// Shows the wait text and leaves both the amounts empty and the menu off; onExplanationAnswer
// carries on from there.
void VxMyOre::requestExplanation() {
    waiting_ = true;
    if (status_) status_->setString(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxHelpText::kPathText, VxHelpText::requestLine(kExplanationNumber), VxHelpText::kTag, this,
                    &VxMyOre::onExplanationAnswer);
}

void VxMyOre::onExplanationAnswer(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    waiting_ = false;
    const VxHelpText::Answer answer = VxHelpText::read(VxRequest::decodeAnswer(response));
    // Nothing is stored on this path, so OreMessage stays empty and the next visit asks again. The
    // menu stays off too, and the way out is the back key, which calls leave without going through
    // a button.
    if (answer.outcome != AnswerOutcome::Accepted) {
        // Only Back leads on from here.
        if (status_) status_->setString(VxHelpText::shown(answer));
        return;
    }
    // Stored before showAll, which takes the text from here and not from the answer.
    VxFunc::setGString(GString::OreMessage, answer.text);
    if (status_) status_->setString("");
    showAll();
}

// --- the menu --------------------------------------------------------------------

void VxMyOre::menuCallback(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // Any tag other than the two shop tags leads to the base area, so a new button needs its own
    // case here.
    const SceneId next = tag == kEquShopTag ? SceneId::EquShop : tag == kOreShopTag ? SceneId::OreShop : SceneId::BaseArea;
    // Off before the scene change so that a second tap cannot start another one. The callback
    // restores the state in ready_ and does not simply switch the menu on.
    VxFunc::setMenuChildrenEnable(menu_, false);
    Navigation::replaceScene(next, this, [this] { VxFunc::setMenuChildrenEnable(menu_, ready_); });
}

// Can run before the explanation has arrived, as the back key works while the menu is off.
// Restoring to ready_ then keeps the shop buttons disabled.
void VxMyOre::leave() {
    VxFunc::setMenuChildrenEnable(menu_, false);
    Navigation::replaceScene(SceneId::BaseArea, this, [this] { VxFunc::setMenuChildrenEnable(menu_, ready_); });
}

void VxMyOre::keyBackClicked() {
    // An open notice keeps the key from leaving the scene underneath it.
    if (VxDialogs::isNoticeOpen(this)) return;
    leave();
}
