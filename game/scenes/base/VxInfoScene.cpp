// The information scene: its categories, its pages and the page request.
#include "game/scenes/base/VxInfoScene.h"

#include <array>

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/base/VxMessagePage.h"
#include "game/ui/ScrollText.h"
#include "game/ui/VxDialogs.h"

namespace {

// Numbers of texts that VxFunc::getDataEnv looks up, except kBackText, which goes to the button
// helper as a caption.
constexpr int kFirstTitle = 644;
constexpr int kFirstContent = 645;
constexpr int kWaitText = 477;
constexpr int kUnreadableText = 508;
constexpr int kBackText = 474;
constexpr int kWebPageText = 703;
constexpr int kTitleZOrder = 5;
constexpr int kContentZOrder = 11;
// The title keeps clear of the page buttons at the top right.
constexpr float kTitleWidth = 360;

const engine::Color3B kTitleColour{255, 0, 0};
const engine::Color3B kContentColour{51, 153, 153};

constexpr ButtonPictures kBackButton{"btn_10045.png", "btn_10045p.png", "btn_10045d.png"};
constexpr ButtonPictures kCategoryButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};
constexpr ButtonPictures kNextButton{"btnnext.png", "btnnextp.png", "btnnextd.png"};
constexpr ButtonPictures kPrevButton{"btnpre.png", "btnprep.png", "btnpred.png"};

// One button of the bottom row. createMenu places and captions it from this entry, and categoryOf
// turns its tag into the kind that the page request carries.
struct Category {
    int tag;
    int text;
    int kind;   // 0: the web page
    float gap;  // added to the button's x beyond its place in the row
};
// The order here is the order on screen, since createMenu multiplies the button width by the
// index. The gap grows by 5 per button but jumps from 25 to 155 after the third, which leaves 130
// free in the middle, where Back stands at the bottom centre. Moving an entry means working out
// the gaps again.
constexpr std::array<Category, 6> kCategories{{
    {VxInfoScene::kNewsTag, 639, 15, 15},
    {VxInfoScene::kMailTag, 1059, 27, 20},
    {VxInfoScene::kGiftsTag, 1060, 24, 25},
    {VxInfoScene::kRulesTag, 1061, 16, 155},
    {VxInfoScene::kWarsTag, 1062, 23, 160},
    {VxInfoScene::kWebTag, 647, 0, 165},
}};

}  // namespace

// A tag missing from the table gives 0, the same as the web page's own kind, so the result alone
// can't tell the two apart.
int VxInfoScene::categoryOf(int tag) {
    for (const Category& c : kCategories) {
        if (c.tag == tag) return c.kind;
    }
    return 0;
}

int VxInfoScene::sceneNumber() const {
    return SceneNum::kShopsAndLobby;
}

void VxInfoScene::resetFields() {
    category_ = kFirstCategory;
    page_ = 1;
    total_ = 0;
}

bool VxInfoScene::init() {
    if (!VxSceneLayer::init()) return false;
    // The first page is requested only after the base init has succeeded, using the category and
    // page that the fields hold by then.
    getHttpMsg();
    return true;
}

void VxInfoScene::initBG() {
    addBackground("mg014.png", false);
}

// Every button of the scene reports to the one menuCallback, which tells them apart by tag alone,
// so each tag must be unique in the menu.
engine::MenuItem* VxInfoScene::makeButton(int tag, const ButtonPictures& pictures, int text, int size) {
    return addCaptionedButton(menu_, tag, pictures, text, size,
                              engine::menuCallback(this, &VxInfoScene::menuCallback));
}

void VxInfoScene::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    if (engine::MenuItem* back = makeButton(kBackTag, kBackButton, kBackText, 18)) {
        back->setAnchorPoint({0.5f, 0});
        back->setPosition(VxFunc::bottomCenterDesion() + engine::Vec2(0, 11));
    }
    const engine::Vec2 origin = VxFunc::getZeroDesion();
    for (size_t i = 0; i < kCategories.size(); ++i) {
        const Category& c = kCategories[i];
        engine::MenuItem* item = makeButton(c.tag, kCategoryButton, c.text, 16);
        if (!item) continue;
        const engine::Size size = item->getContentSize();
        // The x is half a width plus i whole widths, plus the gap. With buttons 100 wide, the
        // first lands at 50 + 15 = 65 and the fourth at 350 + 155 = 505.
        item->setPosition(origin + engine::Vec2((2 * static_cast<float>(i) + 1) * size.width / 2 + c.gap,
                                                size.height / 2 + 10));
    }
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    if (engine::MenuItem* next = makeButton(kNextTag, kNextButton, 0, 0)) {
        next->setAnchorPoint({1, 1});
        next->setPosition(corner + engine::Vec2(-8, -8));
        // Nested because the previous button takes its place from the next button: 8 to the left
        // of it at the same height.
        if (engine::MenuItem* prev = makeButton(kPrevTag, kPrevButton, 0, 0)) {
            prev->setAnchorPoint({1, 1});
            prev->setPosition(next->getPosition() - engine::Vec2(next->getContentSize().width + 8, 0));
        }
    }
}

void VxInfoScene::createTtfMsg() {
    title_ = makeLabel(VxFunc::getDataEnv(kFirstTitle), 18, 1);
    if (title_) {
        title_->setColor(kTitleColour);
        title_->setAnchorPoint({0, 1});
        title_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(10, -10));
        fitToWidth(title_, kTitleWidth);
        addChild(title_, kTitleZOrder);
    }
    content_ = ScrollText::create({kContentWidth, kContentHeight}, kContentFontSize, kContentColour, kContentTag);
    if (content_) {
        content_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(10, -255));
        ScrollText::show(content_, VxFunc::getDataEnv(kFirstContent),
                         static_cast<float>(VxFunc::getFontSizeVX(static_cast<int>(kContentFontSize), 1)));
        addChild(content_, kContentZOrder);
    }
}

std::string VxInfoScene::getContent() const {
    // The text is read back from the label inside the scroll view; without a label the result is
    // empty.
    engine::Label* label = ScrollText::labelOf(content_);
    return label ? label->getString() : std::string();
}

// The one switch for the whole menu. It works out each button's state afresh from the army level,
// total_ and page_, so those fields must be up to date before the call.
void VxInfoScene::setMenuEnableVx(bool on) {
    if (!menu_) return;
    // This flag also marks the scene as busy: keyBackClicked reads it and ignores the key while it
    // is off.
    menu_->setEnabled(on);
    // Mail and gifts are the army's own: without one they stay off.
    const bool army = VxFunc::getVipLevel() > 0;
    for (engine::Node* child : menu_->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (!item) continue;
        const int tag = item->getTag();
        // The page buttons follow the page count, not the army, and are set below.
        if (tag == kPrevTag || tag == kNextTag) continue;
        item->setEnabled(on && (army || (tag != kMailTag && tag != kGiftsTag)));
    }
    const VxMessagePage::PageButtons pages = VxMessagePage::pageButtons(total_, page_, on);
    if (engine::Node* node = menu_->getChildByTag(kPrevTag)) {
        auto* prev = static_cast<engine::MenuItem*>(node);
        prev->setVisible(pages.visible);
        prev->setEnabled(pages.previous);
    }
    if (engine::Node* node = menu_->getChildByTag(kNextTag)) {
        auto* next = static_cast<engine::MenuItem*>(node);
        next->setVisible(pages.visible);
        next->setEnabled(pages.next);
    }
}

void VxInfoScene::menuCallback(engine::Ref* sender) {
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    switch (tag) {
        case kBackTag:
            leave();
            return;
        case kWebTag: {
            const std::string page = VxFunc::getDataEnv(kWebPageText);
            VxFunc::openUrlVX(page);
            // The menu goes off only if a report was really shown, because only its callback turns
            // the menu on again.
            if (VxDialogs::showHostReport(this, page, [this] { setMenuEnableVx(true); })) setMenuEnableVx(false);
            return;
        }
        case kPrevTag:
            // The page never drops below 1; a press on page 1 just requests that page again.
            if (page_ > 1) --page_;
            break;
        case kNextTag:
            // No upper limit is checked here. It rests on pageButtons, which decides from total_
            // and page_ whether this button is enabled.
            ++page_;
            break;
        // Any other tag counts as a category and starts at its first page: Mail pressed on page 4
        // of the news gives kind 27, page 1. Pressing the current category again reloads its first
        // page.
        default:
            category_ = categoryOf(tag);
            page_ = 1;
            break;
    }
    getHttpMsg();
}

void VxInfoScene::leave() {
    // Off before the scene change is asked for, so a second press can't start another; the
    // callback handed over turns the menu on again.
    setMenuEnableVx(false);
    Navigation::replaceScene(SceneId::BaseArea, this, [this] { setMenuEnableVx(true); });
}

void VxInfoScene::keyBackClicked() {
    // Not while a page is on its way, nor under a notice (Back closes that).
    if (!menu_ || !menu_->isEnabled() || VxDialogs::isNoticeOpen(this)) return;
    leave();
}

// Requests the page named by category_ and page_, so callers set both first. The menu stays off
// until onHttpRequestCompletedMsg runs, which keeps a second request from being started by a
// button meanwhile.
void VxInfoScene::getHttpMsg() {
    // Cleared before the menu call, which hands total_ to pageButtons; otherwise the page buttons
    // would still follow the previous answer.
    total_ = 0;
    setMenuEnableVx(false);
    if (title_) {
        title_->setString(VxFunc::getDataEnv(kWaitText));
        fitToWidth(title_, kTitleWidth);
    }
    // Empties the old page so that it doesn't stand under the waiting title.
    ScrollText::show(content_, "", kContentFontSize);
    VxRequest::send(VxMessagePage::kPathText, VxMessagePage::requestLine(category_, page_), VxMessagePage::kTag,
                    this, &VxInfoScene::onHttpRequestCompletedMsg);
}

void VxInfoScene::onHttpRequestCompletedMsg(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxMessagePage::Answer answer = VxMessagePage::read(VxRequest::decodeAnswer(response));
    // Stored before the menu comes back on, as the page buttons are worked out from it.
    total_ = answer.total;
    if (title_) {
        title_->setString(answer.answered ? answer.title : VxFunc::getDataEnv(kUnreadableText));
        // Fitted again after each change of text, since a new title may be longer than the last.
        fitToWidth(title_, kTitleWidth);
    }
    ScrollText::show(content_, answer.content,
                     static_cast<float>(VxFunc::getFontSizeVX(static_cast<int>(kContentFontSize), 1)));
    // Reached for an unreadable answer too, so the player can still leave or choose another
    // category.
    setMenuEnableVx(true);
}
