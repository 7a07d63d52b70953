// The league list: its two modes, its pages and the information popup.
#include "game/scenes/league/VxLgList.h"

#include "engine/EditBox.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"
#include "game/scenes/league/VxLgInfo.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kPlaceholder = 482;
constexpr int kSearchCaption = 924;
constexpr int kBadSearchText = 929;
constexpr int kChooseText = 934;
constexpr int kWaitText = 477;
constexpr int kNoAnswerText = 487;
constexpr float kListTop = -64;

constexpr ButtonPictures kButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};
constexpr ButtonPictures kNextButton{"btnnext.png", "btnnextp.png", "btnnextd.png"};
constexpr ButtonPictures kPrevButton{"btnpre.png", "btnprep.png", "btnpred.png"};

}  // namespace

int VxLgList::sceneNumber() const {
    return SceneNum::kLeagueList;
}

void VxLgList::resetFields() {
    mode_ = kSearchMode;
    page_ = 1;
    total_ = 0;
    popupOpen_ = false;
    searched_.clear();
}

bool VxLgList::init() {
    if (!VxSceneLayer::init()) return false;
    showMode();
    setMenuEnableVx(true);
    return true;
}

void VxLgList::initBG() {
    addBackground("mg014.png", false);
}

void VxLgList::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    const auto callback = engine::menuCallback(this, &VxLgList::menuCallback);
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    const struct {
        int tag;
        int text;
        float y;
    } buttons[] = {{kAllTag, 936, -30}, {kSearchModeTag, 480, -70}, {kBackTag, 26, -270}};
    for (const auto& b : buttons) {
        if (engine::MenuItem* item = addCaptionedButton(menu_, b.tag, kButton, b.text, 14, callback)) {
            item->setAnchorPoint({1, 0.5f});
            item->setPosition(corner + engine::Vec2(-8, b.y));
        }
    }
    const engine::Vec2 origin = VxFunc::leftTopDesion();
    if (engine::MenuItem* find = addCaptionedButton(menu_, kFindTag, kButton, 483, 14, callback))
        find->setPosition(origin + engine::Vec2(260, -40));
    if (engine::MenuItem* prev = addCaptionedButton(menu_, kPrevTag, kPrevButton, 0, 0, callback))
        prev->setPosition(corner + engine::Vec2(-60, -150));
    if (engine::MenuItem* next = addCaptionedButton(menu_, kNextTag, kNextButton, 0, 0, callback))
        next->setPosition(corner + engine::Vec2(-60, -210));
    rows_ = engine::Menu::create();
    if (rows_) {
        rows_->setPosition(0, 0);
        addChild(rows_, kMenuZOrder);
    }
}

void VxLgList::createTtfMsg() {
    status_ = VxLeagueUi::label(this, "", 16, {10, -12}, {0, 0.5f}, {204, 0, 0});
    if (status_) status_->setTag(kStatusTag);
    searchCaption_ = VxLeagueUi::label(this, VxFunc::getDataEnv(kSearchCaption), 16, {10, -40}, {0, 0.5f},
                                       {153, 51, 0});
    search_ = VxLeagueUi::box(120, VxLeague::kSearchLength, VxFunc::getDataEnv(kPlaceholder),
                              engine::EditBoxInputMode::SingleLine);
    if (search_) {
        search_->setTag(kSearchBoxTag);
        search_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(100, -40));
        addChild(search_, kMenuZOrder);
    }
    pageLabel_ = VxLeagueUi::label(this, "", 14, {0, 0}, {0.5f, 0.5f});
    if (pageLabel_) {
        pageLabel_->setTag(VxLeagueUi::kPageTag);
        pageLabel_->setPosition(VxFunc::rightTopDesion() + engine::Vec2(-60, -180));
    }
}

std::string VxLgList::getStatus() const {
    return status_ ? status_->getString() : std::string();
}

void VxLgList::setStatus(const std::string& text) {
    if (!status_) return;
    status_->setString(text);
    fitToWidth(status_, 360);
}

void VxLgList::showMode() {
    const bool searching = mode_ == kSearchMode;
    if (search_) search_->setVisible(searching);
    if (searchCaption_) searchCaption_->setVisible(searching);
    if (engine::Node* find = menu_ ? menu_->getChildByTag(kFindTag) : nullptr) find->setVisible(searching);
}

void VxLgList::setMenuEnableVx(bool on) {
    if (menu_) {
        menu_->setEnabled(on);
        VxFunc::setMenuChildrenEnable(menu_, on);
    }
    if (rows_) rows_->setEnabled(on);
    if (search_) search_->setEnabled(on);
    VxLeagueUi::setPaging(menu_, pageLabel_, total_, page_, VxLeague::kLeaguesPerPage, on, kPrevTag, kNextTag);
}

void VxLgList::menuCallback(engine::Ref* sender) {
    if (popupOpen_) return;
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kAllTag:
            mode_ = kAllMode;
            page_ = 1;
            showMode();
            request();
            return;
        case kSearchModeTag:
            mode_ = kSearchMode;
            page_ = 1;
            total_ = 0;
            if (search_) search_->setText("");
            VxLeagueUi::fillRows(rows_, {}, {10, kListTop}, VxLeagueUi::kLeagueRow, {});
            setStatus("");
            showMode();
            setMenuEnableVx(true);
            return;
        case kFindTag: {
            const std::string typed = search_ ? search_->getText() : std::string();
            if (typed.empty() || !VxFunc::isCanInput2(typed)) {
                setStatus(VxFunc::getDataEnv(kBadSearchText));
                return;
            }
            searched_ = typed;
            page_ = 1;
            request();
            return;
        }
        case kPrevTag:
            if (page_ > 1) --page_;
            request();
            return;
        case kNextTag:
            ++page_;
            request();
            return;
        case kBackTag:
            leave();
            return;
        default:
            return;
    }
}

void VxLgList::request() {
    setMenuEnableVx(false);
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kLeagueListPath,
                    VxLeague::leagueListLine(page_, mode_, mode_ == kSearchMode ? searched_ : std::string()),
                    VxLeague::kLeagueListTag, this, &VxLgList::onHttpRequestCompletedList);
}

void VxLgList::onHttpRequestCompletedList(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Page answer = VxLeague::readPage(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted: {
            total_ = answer.total;
            setStatus(VxFunc::getDataEnv(kChooseText));
            std::vector<VxLeagueUi::Row> rows;
            for (const VxLeague::League& l : VxLeague::leagues(answer.entries)) {
                if (rows.size() == VxLeague::kLeaguesPerPage) break;
                rows.push_back({l.code,
                                {{l.name, {255, 255, 255}},
                                 {VxLeague::membersText(l.members), {204, 204, 204}},
                                 {l.line, {153, 51, 0}}}});
            }
            VxLeagueUi::fillRows(rows_, rows, {10, kListTop}, VxLeagueUi::kLeagueRow,
                                 engine::menuCallback(this, &VxLgList::rowCallback));
            break;
        }
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kNoAnswerText, kNoAnswerText));
            break;
    }
    setMenuEnableVx(true);
}

void VxLgList::rowCallback(engine::Ref* sender) {
    if (popupOpen_) return;
    VxFunc::setGString(GString::ChosenLeague, VxLeagueUi::keyOf(static_cast<engine::Node*>(sender)));
    VxLgInfo::m_nUseFlag = 0;
    VxLgInfo* popup = VxLgInfo::create();
    if (!popup) return;
    popupOpen_ = true;
    setMenuEnableVx(false);
    popup->setCallbackFunc(this, &VxLgList::onPopupClosed);
    addChild(popup, kPopupZOrder);
}

void VxLgList::onPopupClosed(engine::Node* /*node*/) {
    popupOpen_ = false;
    setMenuEnableVx(true);
}

void VxLgList::leave() {
    setMenuEnableVx(false);
    Navigation::replaceScene(SceneId::League, this, [this] { setMenuEnableVx(true); });
}

void VxLgList::keyBackClicked() {
    if (popupOpen_ || !menu_ || !menu_->isEnabled() || VxDialogs::isNoticeOpen(this)) return;
    leave();
}
