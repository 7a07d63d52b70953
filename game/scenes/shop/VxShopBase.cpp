// The shared shop: building the page, the list, the confirmation, the
// purchase and the help texts.
#include "game/scenes/shop/VxShopBase.h"

#include <array>

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/ui/PictureButton.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

// Drives a shop page in rounds: the menu is switched off, a request or a dialog runs, and its
// callback makes the menu usable again. A list answer fills offers_, which is drawn onto a fixed
// set of buttons. A tapped offer is copied into chosen_, so confirmation, purchase and result text
// all speak of the same one. waiting_ marks a request under way and dialogOpen_ a dialog on show;
// either one blocks a new confirmation and the Back key. A path that stays on the scene ends in
// setMenusUsable(true), which also redraws the page.
constexpr int kPageText = 400;
constexpr int kBackText = 474;
constexpr int kWaitText = 477;
constexpr int kNoAnswerText = 487;
constexpr int kSoldOutText = 1052;
constexpr int kCountText = 874;
constexpr int kBuyText = 641;
constexpr int kCancelText = 51;
constexpr int kOkText = 50;

constexpr int kLabelSize = 16;
constexpr int kUseLineSize = 12;
constexpr int kOfferTextSize = 11;
constexpr int kFontSizeDelta = 3;
constexpr int kCaptionZOrder = 3;
constexpr float kCaptionMargin = 6;
constexpr float kOfferScale = 0.84f;
constexpr float kOfferSpacing = 92;
constexpr float kPictureScale = 0.7f;

const engine::Color3B kStatusColour{255, 0, 0};
const engine::Color3B kBalanceColour{0, 102, 204};
const engine::Color3B kNameColour{255, 255, 255};
const engine::Color3B kPriceColour{255, 204, 102};
constexpr engine::Color3B kAffordColour{51, 102, 204};
constexpr engine::Color3B kShortColour{255, 0, 0};
// Ore names lie in consecutive texts: kind 0 reads text 1001, kind 1 reads 1002. The texts must
// keep the order of the kinds.
constexpr int kFirstOreName = 1001;
constexpr ButtonPictures kSmallButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};

// The names of the ore kinds on sale, in kind order.
std::vector<std::string> oreNames() {
    std::vector<std::string> names;
    for (int j = 0; j < ShopTrade::kOreKindsOnSale; ++j) names.push_back(VxFunc::getDataEnv(kFirstOreName + j));
    return names;
}

}  // namespace

// --- building -------------------------------------------------------------------

int VxShopBase::sceneNumber() const {
    return SceneNum::kShopsAndLobby;
}

// Returns the page, the offers and the request flags to their starting values. With listAsked_
// cleared, the next finished transition asks for a list again; with balanceKnown_ cleared, no
// offer counts as affordable until an answer brings a balance.
void VxShopBase::resetFields() {
    page_ = 1;
    listedPage_ = 1;
    total_ = 0;
    balance_ = 0;
    balanceKnown_ = false;
    offers_.clear();
    chosen_ = ShopOffer{};
    listAsked_ = false;
    waiting_ = false;
    dialogOpen_ = false;
}

void VxShopBase::initBG() {
    addBackground("mg016.png", false);
    // One sheet name stands for a pair of files that differ in their ending, .vxp and .png.
    const std::string sheet = shop_.sheet;
    VxFunc::addToSharedTextureCacheVX56(sheet + ".vxp", sheet + ".png");
}

engine::MenuItem* VxShopBase::makeCaptioned(int tag, int text) {
    return addCaptionedButton(menu_, tag, kSmallButton, text, kLabelSize,
                              engine::menuCallback(this, &VxShopBase::menuCallback));
}

// Builds a slot once with empty labels; drawOffer later refills it by tag. Returns null when the
// button picture cannot be made, and createMenu then leaves that slot out.
engine::MenuItem* VxShopBase::makeOfferButton(int i) {
    engine::MenuItemImage* item = pictureButton("btn_empty9090.png", "btn_empty9090p.png", "btn_empty9090d.png",
                                                engine::menuCallback(this, &VxShopBase::menuCallback));
    if (!item) return nullptr;
    item->setTag(kFirstOfferTag + i);
    item->setScale(kOfferScale);
    const engine::Vec2 centre = VxFunc::getCenterDesion();
    // Two rows of five columns around the centre. i % 5 - 2 runs from -2 to 2, so button 0 stands
    // 184 left of the centre in the upper row, and button 7 stands in the middle column of the
    // lower row.
    const float x = centre.x + (static_cast<float>(i % 5) - 2) * kOfferSpacing;
    const float y = centre.y + (i < 5 ? 48.0f : -40.0f);
    item->setPosition(x, y);
    const engine::Size size = item->getContentSize();
    // This label is kept invisible: it carries the offer's text on the button without drawing it.
    if (engine::Label* hidden = makeLabel("", kOfferTextSize)) {
        hidden->setVisible(false);
        item->addChild(hidden, kCaptionZOrder, kOfferTextTag);
    }
    struct Line {
        int tag;
        float y;
        engine::Color3B colour;
    };
    for (const Line& line : {Line{kNameTag, size.height - 13, kNameColour}, Line{kPriceTag, 13, kPriceColour},
                             Line{kCountTag, size.height / 2 - 18, kNameColour}}) {
        if (engine::Label* label = makeLabel("", kOfferTextSize, kFontSizeDelta)) {
            label->setColor(line.colour);
            label->setPosition(size.width / 2, line.y);
            item->addChild(label, kCaptionZOrder, line.tag);
        }
    }
    return item;
}

// A button that cannot be made is skipped and the rest of the page still works. That is why later
// code finds buttons by tag and tests the result for null.
void VxShopBase::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    for (int i = 0; i < ShopTrade::kPerPage; ++i) {
        if (engine::MenuItem* item = makeOfferButton(i)) menu_->addChild(item);
    }
    const engine::Vec2 bottomLeft = VxFunc::leftBottomDesion();
    const engine::Vec2 bottomRight = VxFunc::rightBottomDesion();
    if (engine::MenuItem* back = makeCaptioned(kBackTag, kBackText)) back->setPosition(bottomLeft + engine::Vec2(40, 24));
    const engine::Vec2 bottomCentre = VxFunc::bottomCenterDesion();
    // Tag, label and help number of a help button belong together by index k; menuCallback relies
    // on the same order. The offsets are -60, 0 and 60 from the bottom centre.
    for (int k = 0; k < 3; ++k) {
        if (engine::MenuItem* help = makeCaptioned(kHelpTags[k], shop_.helpLabels[static_cast<size_t>(k)]))
            help->setPosition(bottomCentre + engine::Vec2(static_cast<float>(k - 1) * 60, 24));
    }
    auto callback = engine::menuCallback(this, &VxShopBase::menuCallback);
    if (auto* previous = pictureButton("btnpre.png", "btnprep.png", "btnpred.png", callback)) {
        previous->setTag(kPreviousTag);
        previous->setPosition(bottomRight + engine::Vec2(-126, 24));
        menu_->addChild(previous);
    }
    if (auto* next = pictureButton("btnnext.png", "btnnextp.png", "btnnextd.png", callback)) {
        next->setTag(kNextTag);
        next->setPosition(bottomRight + engine::Vec2(-26, 24));
        menu_->addChild(next);
    }
    addChild(menu_, kMenuZOrder);
    // There are no offers yet, so the buttons stay off until the first list answer turns them on.
    setMenusUsable(false);
}

void VxShopBase::createTtfMsg() {
    const engine::Vec2 topLeft = VxFunc::leftTopDesion();
    status_ = makeLabel("", kLabelSize, kFontSizeDelta);
    if (status_) {
        // Anchored at its top left corner, so a text of several rows extends downwards. The width
        // leaves 12 free on either side.
        status_->setAnchorPoint({0, 1});
        status_->setDimensions({VxFunc::rightTopDesion().x - topLeft.x - 24, 0});
        status_->setColor(kStatusColour);
        status_->setPosition(topLeft + engine::Vec2(12, -8));
        addChild(status_, kMenuZOrder);
    }
    balanceLine_ = makeLabel("", kLabelSize, kFontSizeDelta);
    if (balanceLine_) {
        balanceLine_->setAnchorPoint({0, 0.5f});
        balanceLine_->setColor(kBalanceColour);
        balanceLine_->setPosition(topLeft + engine::Vec2(12, -58));
        addChild(balanceLine_, kMenuZOrder);
    }
    // Beside the balance, where it stays clear of a status line of two rows.
    useLine_ = shop_.useText ? makeLabel(VxFunc::getDataEnv(shop_.useText), kUseLineSize, kFontSizeDelta) : nullptr;
    if (useLine_) {
        useLine_->setAnchorPoint({1, 0.5f});
        useLine_->setColor(kBalanceColour);
        useLine_->setPosition(VxFunc::rightTopDesion() + engine::Vec2(-12, -58));
        addChild(useLine_, kMenuZOrder);
    }
    pageLine_ = makeLabel("", kLabelSize, kFontSizeDelta);
    if (pageLine_) {
        pageLine_->setTag(kPageTag);
        pageLine_->setColor(kBalanceColour);
        pageLine_->setPosition(VxFunc::rightBottomDesion() + engine::Vec2(-76, 24));
        addChild(pageLine_, kMenuZOrder);
    }
}

// --- the page ---------------------------------------------------------------------

engine::MenuItem* VxShopBase::getOfferButton(int i) const {
    return menu_ ? menu_->getChildByTag<engine::MenuItem>(kFirstOfferTag + i) : nullptr;
}

// With ten offers to a page, button 3 on page 2 of the ore shop shows offers_[13], while the other
// shops use index 3 of the page they hold. Past the end the result is null, which leaves the
// button blank. The pointer goes stale when a new list replaces offers_, so it must not be kept.
const ShopOffer* VxShopBase::offerOnButton(int i) const {
    // The ore shop holds every offer and pages them here; the others hold the server's page.
    const size_t k = static_cast<size_t>(shop_.kind == ShopKind::Ore ? (page_ - 1) * ShopTrade::kPerPage + i : i);
    return k < offers_.size() ? &offers_[k] : nullptr;
}

void VxShopBase::drawOffer(engine::MenuItem* item, const ShopOffer* offer) {
    // The old picture goes first; otherwise refilling would stack pictures, and a slot without an
    // offer would keep the last one.
    item->removeChildByTag(kPictureTag);
    auto text = [item](int tag, const std::string& s) {
        if (auto* label = item->getChildByTag<engine::Label>(tag)) label->setString(s);
    };
    const bool ore = shop_.kind == ShopKind::Ore;
    text(kOfferTextTag, offer ? offer->text : "");
    text(kNameTag, offer ? offer->name : "");
    text(kCountTag, offer && ore ? VxFunc::formatEnv(kCountText, offer->packSize) : "");
    // A price of 0 or less means sold out in the ore shop alone; the other shops offer an item at
    // whatever price it has. An empty slot is not for sale either, which disables its button
    // below.
    const bool forSale = offer && (!ore || offer->price > 0);
    text(kPriceTag, !offer ? "" : forSale ? VxFunc::formatEnv(shop_.priceText, offer->price)
                                           : VxFunc::getDataEnv(kSoldOutText));
    const engine::Size size = item->getContentSize();
    for (int tag : {kNameTag, kPriceTag, kCountTag}) {
        if (auto* label = item->getChildByTag<engine::Label>(tag)) {
            // Back to full size before fitting, so that a label shrunk for a long name does not
            // stay small for the next, shorter one.
            label->setScale(1);
            fitToWidth(label, size.width - 2 * kCaptionMargin);
        }
    }
    if (offer) {
        if (engine::Sprite* picture = engine::Sprite::create(offer->picture)) {
            picture->setScale(kPictureScale);
            picture->setPosition(size.width / 2, size.height / 2 + 2);
            // One step below the captions, so the picture does not cover them.
            item->addChild(picture, kCaptionZOrder - 1, kPictureTag);
        }
    }
    item->setEnabled(forSale);
}

void VxShopBase::drawPage() {
    for (int i = 0; i < ShopTrade::kPerPage; ++i) {
        if (engine::MenuItem* item = getOfferButton(i)) drawOffer(item, offerOnButton(i));
    }
    // Without offers the line is empty, rather than showing a page number of an empty list.
    if (pageLine_)
        pageLine_->setString(total_ < 1 ? std::string()
                                        : VxFunc::formatEnv(kPageText, page_, ShopTrade::lastPage(total_)));
    if (!menu_) return;
    if (auto* next = menu_->getChildByTag<engine::MenuItem>(kNextTag))
        next->setEnabled(ShopTrade::hasNextPage(total_, page_));
    if (auto* previous = menu_->getChildByTag<engine::MenuItem>(kPreviousTag)) previous->setEnabled(page_ != 1);
}

// Drawing has to follow the general switching on: drawPage then disables empty or sold-out offers
// and the page buttons that lead nowhere. In the other order those would become pressable.
void VxShopBase::setMenusUsable(bool on) {
    VxFunc::setMenuChildrenEnable(menu_, on);
    if (on) drawPage();
}

// An unknown balance gives an empty line, so the starting 0 is not shown as if the server had sent
// it.
void VxShopBase::showBalance() {
    if (balanceLine_)
        balanceLine_->setString(balanceKnown_ ? VxFunc::formatEnv(shop_.balanceText, balance_) : std::string());
}

// --- the menu --------------------------------------------------------------------

void VxShopBase::menuCallback(engine::Ref* sender) {
    // The tag tells which button was pressed. Offer tags count up from kFirstOfferTag, so 6004 is
    // button 3.
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag >= kFirstOfferTag && tag < kFirstOfferTag + ShopTrade::kPerPage) {
        openConfirm(tag - kFirstOfferTag);
        return;
    }
    for (size_t k = 0; k < 3; ++k) {
        if (tag != kHelpTags[k]) continue;
        const int number = shop_.helpNumbers[k];
        if (number == kOreSceneButton) {
            // Switched off before the scene change, so a second tap cannot start another one. The
            // function handed to Navigation makes the menu usable again if it is called.
            VxFunc::setMenuChildrenEnable(menu_, false);
            Navigation::replaceScene(SceneId::MyOre, this, [this] { setMenusUsable(true); });
        } else {
            requestHelp(number);
        }
        return;
    }
    switch (tag) {
        case kNextTag:
        case kPreviousTag:
            // No range check here: drawPage keeps Previous disabled on page 1 and Next disabled
            // when no page follows. The ore shop already holds its whole list and just redraws;
            // the others ask the server, and onListAnswer takes page_ back if that fails.
            page_ += tag == kNextTag ? 1 : -1;
            if (shop_.kind == ShopKind::Ore) {
                drawPage();
            } else {
                requestList();
            }
            break;
        case kBackTag:
            leave();
            break;
        default:
            break;
    }
}

// Shared by the Back button and the Back key.
void VxShopBase::leave() {
    VxFunc::setMenuChildrenEnable(menu_, false);
    Navigation::replaceScene(SceneId::BaseArea, this, [this] { setMenusUsable(true); });
}

void VxShopBase::keyBackClicked() {
    // A purchase on its way is seen through; a dialog takes Back itself.
    if (waiting_ || dialogOpen_ || VxDialogs::isNoticeOpen(this)) return;
    leave();
}

// --- the list ---------------------------------------------------------------------

void VxShopBase::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    // The first list is asked for once after a reset, even if the transition finishes again; later
    // requests come from turning pages.
    if (listAsked_) return;
    listAsked_ = true;
    requestList();
}

// Uses page_ as already changed by the caller. The ore request carries no page, since its answer
// covers the whole range.
void VxShopBase::requestList() {
    waiting_ = true;
    VxFunc::setMenuChildrenEnable(menu_, false);
    if (status_) status_->setString(VxFunc::getDataEnv(kWaitText));
    const MessageLine line = shop_.kind == ShopKind::Ore ? ShopTrade::oreListLine() : ShopTrade::pageLine(page_);
    VxRequest::send(shop_.listPath, line, shop_.listTag, this, &VxShopBase::onListAnswer);
}

void VxShopBase::onListAnswer(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    waiting_ = false;
    ShopTrade::ListAnswer answer = ShopTrade::readList(shop_.kind, VxRequest::decodeAnswer(response));
    if (answer.outcome == AnswerOutcome::Accepted) {
        balance_ = answer.balance;
        balanceKnown_ = true;
        total_ = answer.total;
        // Ore offers are put together here from the base prices and the local names; for the other
        // shops the answer's own list is taken over.
        offers_ = shop_.kind == ShopKind::Ore ? ShopTrade::oreOffers(answer.basePrices, oreNames())
                                              : std::move(answer.offers);
        if (shop_.balanceIsOre) VxFunc::G_setOreNum(0, balance_);
        if (status_) status_->setString(VxFunc::getDataEnv(shop_.hintText));
        showBalance();
        // Moves along only when a list was accepted. If Next turns page 2 into 3 and the request
        // is refused, page_ falls back to 2, matching the offers still on the buttons.
        listedPage_ = page_;
    } else {
        // The offers on show stay, with the page they belong to.
        page_ = listedPage_;
        if (status_)
            status_->setString(answer.outcome == AnswerOutcome::Refused ? answer.message
                                                                        : VxFunc::getDataEnv(kNoAnswerText));
        // Clears the label alone; balance_ and balanceKnown_ stay, so showBalance can bring the
        // last known value back.
        if (balanceLine_) balanceLine_->setString("");
    }
    setMenusUsable(true);
}

// --- buying -----------------------------------------------------------------------

std::string VxShopBase::confirmText(const ShopOffer& offer, bool affordable) const {
    // Both texts receive the same four values in the same order: name, description, price,
    // balance. A changed text has to fit that order.
    return VxFunc::formatEnv(affordable ? shop_.affordText : shop_.shortText, offer.name, offer.description,
                             offer.price, balance_);
}

std::string VxShopBase::resultText(const ShopOffer& /*offer*/, const ShopTrade::BuyAnswer& answer) const {
    return VxFunc::formatEnv(shop_.resultText, answer.name);
}

void VxShopBase::openConfirm(int i) {
    const ShopOffer* offer = offerOnButton(i);
    if (!offer || waiting_ || dialogOpen_) return;
    // A copy, because the purchase answer still needs the offer after the pointer into offers_ may
    // have lost its validity.
    chosen_ = *offer;
    // Has to happen before the request is built: buyLine takes no offer and depends on what is
    // stored here.
    rememberChoice(chosen_);
    VxFunc::setMenuChildrenEnable(menu_, false);
    // A price equal to the balance is affordable; an unknown balance counts as too little.
    const bool affordable = balanceKnown_ && chosen_.price <= balance_;
    // Replaced after formatting, so a '^' inside the offer's name or description becomes a line
    // break too.
    const std::string text = VxFunc::replaceChar(confirmText(chosen_, affordable), '^', '\n');
    const std::array<DialogAnswer, 2> both{{{kBuyText, kBuyTag}, {kCancelText, 0}}};
    // Buy stands first in the array, so dropping one entry leaves Cancel as the single answer when
    // the balance falls short.
    const std::span<const DialogAnswer> answers =
        affordable ? std::span<const DialogAnswer>(both) : std::span<const DialogAnswer>(both).subspan(1);
    PopMsgLayer* dialog = VxDialogs::message(text, answers, [this](engine::Node* node) { onConfirm(node); },
                                             DialogLook{affordable ? kAffordColour : kShortColour, true, 16, 0},
                                             PopMsgLayer::kUseCallback);
    dialogOpen_ = VxDialogs::show(this, dialog);
    // Without a dialog no answer would come to switch the menu on again, so it is done at once.
    if (!dialogOpen_) setMenusUsable(true);
}

void VxShopBase::onConfirm(engine::Node* node) {
    // The pressed button comes first, then the close; Back brings the close alone.
    if (!dialogOpen_ || !node) return;
    // Cleared before acting, so the close that follows a pressed button stops at the check above.
    // Otherwise it would switch the menu on while the purchase is still under way.
    dialogOpen_ = false;
    if (node->getTag() == kBuyTag) {
        requestBuy();
    } else {
        setMenusUsable(true);
    }
}

// The menu is already off since openConfirm and stays off until onBuyAnswer.
void VxShopBase::requestBuy() {
    waiting_ = true;
    if (status_) status_->setString(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(shop_.buyPath, buyLine(), shop_.buyTag, this, &VxShopBase::onBuyAnswer);
}

void VxShopBase::onBuyAnswer(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    waiting_ = false;
    const ShopTrade::BuyAnswer answer = ShopTrade::readBuy(shop_.kind, VxRequest::decodeAnswer(response));
    if (answer.outcome != AnswerOutcome::Accepted) {
        if (status_)
            status_->setString(answer.outcome == AnswerOutcome::Refused ? answer.message
                                                                        : VxFunc::getDataEnv(kNoAnswerText));
        if (balanceLine_) balanceLine_->setString("");
        // A purchase the answer does not show may still have happened: the
        // home base asks the server again at the next visit.
        if (answer.outcome == AnswerOutcome::Malformed) VxFunc::state().baseAreaTimeLast = 0;
        setMenusUsable(true);
        return;
    }
    // The new balance is taken from the answer, not worked out from the price.
    balance_ = answer.balance;
    balanceKnown_ = true;
    if (status_) status_->setString(resultText(chosen_, answer));
    showBalance();
    // The menu is touched only if the scene is still the current one; after false it has been
    // left, and redrawing it would be out of place.
    if (applyPurchase(chosen_, answer)) setMenusUsable(true);
}

// --- help -------------------------------------------------------------------------

void VxShopBase::requestHelp(int number) {
    waiting_ = true;
    VxFunc::setMenuChildrenEnable(menu_, false);
    VxRequest::send(VxHelpText::kPathText, VxHelpText::requestLine(number), VxHelpText::kTag, this,
                    &VxShopBase::onHelpAnswer);
}

void VxShopBase::onHelpAnswer(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    waiting_ = false;
    const std::string text =
        VxFunc::replaceChar(VxHelpText::shown(VxHelpText::read(VxRequest::decodeAnswer(response))), '^', '\n');
    const std::array<DialogAnswer, 1> ok{{{kOkText, VxDialogs::kOkTag}}};
    PopMsgLayer* dialog = VxDialogs::message(text, ok, [this](engine::Node* node) { onHelpClosed(node); },
                                             DialogLook{kAffordColour, true, 16, 0}, PopMsgLayer::kUseCallback);
    // With the dialog on show the menu remains off, and onHelpClosed switches it on.
    dialogOpen_ = VxDialogs::show(this, dialog);
    if (!dialogOpen_) setMenusUsable(true);
}

// Closing may be reported more than once; the first call clears the flag and later ones return
// early. The hint and the balance are written again, which also replaces a message and a blanked
// balance left by a failed request.
void VxShopBase::onHelpClosed(engine::Node* node) {
    if (!dialogOpen_ || !node) return;
    dialogOpen_ = false;
    if (status_) status_->setString(VxFunc::getDataEnv(shop_.hintText));
    showBalance();
    setMenusUsable(true);
}
