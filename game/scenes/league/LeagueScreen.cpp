// The league scenes' common frame: background, menus, status line, the
// questions, popups and scene changes they wait on, and the member pages.
#include "game/scenes/league/LeagueScreen.h"

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/league/VxLeague.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "game/ui/VxPanel.h"

namespace {

// Holds a league scene still while it waits and gives it back afterwards. Taps arrive in
// menuPressed and rowPressed, which pass them to the scene's onButton and onRow unless dialogOpen_
// is set. Questions and popups set that flag and switch the menus off through the scene's
// setMenuEnableVx; requests and scene changes use the menus alone. The list part keeps page_ and
// total_, which the arrows, the member request and its answer share.
constexpr int kYesText = 648;
constexpr int kNoText = 649;
constexpr int kWebPageText = 978;
const engine::Color3B kStatusColour{204, 0, 0};

}  // namespace

bool LeagueScreen::init() {
    if (!VxSceneLayer::init()) return false;
    setMenuEnableVx(startsEnabled());
    return true;
}

void LeagueScreen::initBG() {
    addBackground("mg014.png", false);
}

void LeagueScreen::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    // The scene's buttons come last because addButton puts them on menu_ and returns null while
    // there is none.
    addButtons();
}

void LeagueScreen::createTtfMsg() {
    status_ = VxLeagueUi::label(this, "", 16, statusOffset(), {0, 0.5f}, kStatusColour);
    if (status_) status_->setTag(kStatusTag);
    // The status line already exists here, so a scene may set its text while building its labels.
    addLabels();
}

engine::MenuItem* LeagueScreen::addButton(int tag, const ButtonPictures& pictures, int text, int size,
                                          const engine::Vec2& at, const engine::Vec2& anchor) {
    if (!menu_) return nullptr;
    engine::MenuItem* item =
        addCaptionedButton(menu_, tag, pictures, text, size, engine::menuCallback(this, &LeagueScreen::menuPressed));
    if (!item) return nullptr;
    item->setAnchorPoint(anchor);
    item->setPosition(at);
    return item;
}

std::string LeagueScreen::getStatus() const {
    return status_ ? status_->getString() : std::string();
}

std::string LeagueScreen::getValue(int k) const {
    // A negative k turns into a huge index and fails the range test, so it gives an empty string
    // like any place past the end.
    const size_t i = static_cast<size_t>(k);
    return i < values_.size() && values_[i] ? values_[i]->getString() : std::string();
}

engine::Label* LeagueScreen::keepValue(engine::Label* value) {
    // A null label is kept as well, so that places and tags stay in step: the third value is
    // getValue(2) and has tag 803 even if the second could not be made.
    values_.push_back(value);
    if (value) value->setTag(kFirstValueTag + static_cast<int>(values_.size()) - 1);
    return value;
}

void LeagueScreen::setStatus(const std::string& text) {
    if (!status_) return;
    // The colour is set each time because setHint leaves the same label in ink.
    status_->setColor(kStatusColour);
    status_->setString(text);
    fitToWidth(status_, statusWidth());
}

void LeagueScreen::setHint(const std::string& text) {
    // setStatus paints the line red, so the ink colour has to follow it.
    setStatus(text);
    if (status_) status_->setColor(VxLeagueUi::kInk);
}

void LeagueScreen::showWaiting() {
    setStatus(VxFunc::getDataEnv(kWaitText));
}

void LeagueScreen::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    if (appeared_) return;
    // Set before the call, so that coming in again, even from within appeared(), does not send the
    // first request twice.
    appeared_ = true;
    appeared();
}

void LeagueScreen::menuPressed(engine::Ref* sender) {
    if (dialogOpen_) return;
    onButton(static_cast<engine::Node*>(sender)->getTag());
}

void LeagueScreen::rowPressed(engine::Ref* sender) {
    if (dialogOpen_) return;
    onRow(VxLeagueUi::keyOf(static_cast<engine::Node*>(sender)));
}

bool LeagueScreen::canGoBack() const {
    // The menu is off during a request or a scene change, so Back is ignored then too.
    return !dialogOpen_ && menu_ && menu_->isEnabled();
}

void LeagueScreen::keyBackClicked() {
    // The notice test stands outside canGoBack and so still holds in a scene that overrides it.
    if (!canGoBack() || VxDialogs::isNoticeOpen(this)) return;
    goTo(backTarget());
}

void LeagueScreen::goTo(SceneId id) {
    setMenuEnableVx(false);
    Navigation::replaceScene(id, this, [this] { setMenuEnableVx(true); });
}

void LeagueScreen::ask(const std::string& question, std::function<void()> onYes) {
    PopMsgLayer* dialog = VxDialogs::confirm(
        question, kYesText, kNoText,
        [this, onYes = std::move(onYes)](engine::Node* node) {
            // The button first, then the closing itself: only the first counts.
            if (!dialogOpen_) return;
            // Cleared before onYes runs, because onYes may open a popup or another question that
            // sets the flag again.
            dialogOpen_ = false;
            // A closing without a button arrives as null and counts as no.
            if (!node || node->getTag() != VxDialogs::kYesTag) {
                setMenuEnableVx(true);
                return;
            }
            // The menus are still off here; onYes has to see that they come back, as goTo and
            // requestMembers do.
            onYes();
        },
        VxDialogs::kQuestion, PopMsgLayer::kUseCallback);
    // The flag follows whether the dialog was really shown. If it was not, no answer would ever
    // come to clear it, and the menus stay as they were.
    dialogOpen_ = VxDialogs::show(this, dialog);
    if (dialogOpen_) setMenuEnableVx(false);
}

// One popup at a time: popupClosed_ holds a single function, and a second call replaces it. A null
// popup changes nothing, and onClosed is not called.
void LeagueScreen::openPopup(VxPanel* popup, std::function<void(engine::Node*)> onClosed) {
    if (!popup) return;
    dialogOpen_ = true;
    setMenuEnableVx(false);
    popupClosed_ = std::move(onClosed);
    popup->setCallbackFunc([this](engine::Node* node) {
        dialogOpen_ = false;
        if (popupClosed_) popupClosed_(node);
        setMenuEnableVx(true);
    });
    addChild(popup, kPopupZOrder);
}

void LeagueScreen::openWebPage() {
    const std::string page = VxFunc::getDataEnv(kWebPageText);
    VxFunc::openUrlVX(page);
    // The menus go off only when a report is on screen, since its closing is what switches them on
    // again.
    if (VxDialogs::showHostReport(this, page, [this] { setMenuEnableVx(true); })) setMenuEnableVx(false);
}

// --- the list ------------------------------------------------------------------------

void LeagueScreen::addList(int prevTag, int nextTag, const engine::Vec2& prevAt, const engine::Vec2& nextAt,
                           const engine::Vec2& pageAt) {
    // Kept because turnPage recognises the arrows by these tags and setPaging passes them on.
    prevTag_ = prevTag;
    nextTag_ = nextTag;
    addButton(prevTag, kPrevButton, 0, 0, prevAt);
    addButton(nextTag, kNextButton, 0, 0, nextAt);
    rows_ = engine::Menu::create();
    if (rows_) {
        rows_->setPosition(0, 0);
        addChild(rows_, kMenuZOrder);
    }
    pageLabel_ = VxLeagueUi::label(this, "", 14, {0, 0}, {0.5f, 0.5f});
    if (pageLabel_) {
        pageLabel_->setTag(VxLeagueUi::kPageTag);
        // Replaces the place label() gave it, as pageAt is a design position like those of the
        // arrows.
        pageLabel_->setPosition(pageAt);
    }
}

void LeagueScreen::showRows(const std::vector<VxLeagueUi::Row>& rows, const engine::Vec2& offset,
                            const engine::Size& row) {
    VxLeagueUi::fillRows(rows_, rows, offset, row, engine::menuCallback(this, &LeagueScreen::rowPressed));
}

void LeagueScreen::clearRows() {
    VxLeagueUi::fillRows(rows_, {}, {}, {}, {});
}

void LeagueScreen::setPaging(bool on, int perPage) {
    if (rows_) rows_->setEnabled(on);
    VxLeagueUi::setPaging(menu_, pageLabel_, total_, page_, perPage, on, prevTag_, nextTag_);
}

// True means that the tag was an arrow, not that the page changed: previous on page 1 returns true
// and stays there. Next is not checked against total_ here, so its range depends on how setPaging
// leaves the arrow. The caller still has to request the new page.
bool LeagueScreen::turnPage(int tag) {
    if (tag == prevTag_) {
        if (page_ > 1) --page_;
        return true;
    }
    if (tag == nextTag_) {
        ++page_;
        return true;
    }
    return false;
}

void LeagueScreen::requestMembers(int kind, const std::string& code, float top) {
    // The answer comes later, in onHttpRequestCompletedMembers, which needs the top to place the
    // rows.
    listTop_ = top;
    setMenuEnableVx(false);
    showWaiting();
    // The request carries the current page_, so turnPage or a reset to page 1 must come before
    // this call.
    VxRequest::send(VxLeague::kArmyListPath, VxLeague::armyListLine(page_, kind, code), VxLeague::kArmyListTag, this,
                    &LeagueScreen::onHttpRequestCompletedMembers);
}

void LeagueScreen::onHttpRequestCompletedMembers(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Page answer = VxLeague::readPage(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            // Stored before the menus come back below, since setPaging works from total_.
            total_ = answer.total;
            setStatus("");
            showRows(VxLeagueUi::memberRows(answer.entries), {10, listTop_}, VxLeagueUi::kMemberRow);
            break;
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            // A failure replaces just the status text; the rows and total_ of the last good page
            // stay.
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kNoAnswerText, kNoAnswerText));
            break;
    }
    // Reached for every outcome, so a failed request does not leave the scene with its menus off.
    setMenuEnableVx(true);
}
