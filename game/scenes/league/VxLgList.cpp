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
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLgInfo.h"

namespace {

// Lists leagues page by page, either all of them or those matching a search. The buttons set
// mode_, page_ and searched_, then request() builds the message from these three and locks the
// controls until the answer arrives. The answer sets total_, which paging depends on, and turns
// each league into a row keyed by its code. Tapping a row hands that code to the information popup
// through GString::ChosenLeague.
constexpr int kPlaceholder = 482;
constexpr int kSearchCaption = 924;
constexpr int kBadSearchText = 929;
constexpr int kChooseText = 934;
constexpr float kListTop = -64;
// Light enough to read on a row's dark wood.
const engine::Color3B kLineColour{255, 204, 153};

}  // namespace

int VxLgList::sceneNumber() const {
    return SceneNum::kLeagueList;
}

void VxLgList::resetFields() {
    mode_ = kSearchMode;
    searched_.clear();
}

void VxLgList::addButtons() {
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    const struct {
        int tag;
        int text;
        float y;
    } buttons[] = {{kAllTag, 936, -30}, {kSearchModeTag, 480, -70}, {kBackTag, 26, -270}};
    // The anchor {1, 0.5f} aligns the buttons by their right edge, 8 left of the corner, so labels
    // of different width still line up.
    for (const auto& b : buttons) addButton(b.tag, kSmallButton, b.text, 14, corner + engine::Vec2(-8, b.y), {1, 0.5f});
    addButton(kFindTag, kSmallButton, 483, 14, VxFunc::leftTopDesion() + engine::Vec2(260, -40));
    addList(kPrevTag, kNextTag, corner + engine::Vec2(-60, -150), corner + engine::Vec2(-60, -210),
            corner + engine::Vec2(-60, -180));
}

void VxLgList::addLabels() {
    searchCaption_ =
        VxLeagueUi::label(this, VxFunc::getDataEnv(kSearchCaption), 16, {10, -40}, {0, 0.5f}, kCaptionColour);
    search_ = VxLeagueUi::box(120, VxLeague::kSearchLength, VxFunc::getDataEnv(kPlaceholder),
                              engine::EditBoxInputMode::SingleLine);
    if (search_) {
        search_->setTag(kSearchBoxTag);
        search_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(100, -40));
        addChild(search_, kMenuZOrder);
    }
    // Brings the new caption and box in line with mode_ from the start.
    showMode();
}

// Shows the search caption, box and find button in search mode and hides them in the all mode.
// Each may be absent, so each is checked first.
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
    if (search_) search_->setEnabled(on);
    // Comes last so that the decision on the page buttons, which depends on page and total, stands
    // over the switch of all menu children above.
    setPaging(on, VxLeague::kLeaguesPerPage);
}

void VxLgList::onButton(int tag) {
    switch (tag) {
        case kAllTag:
            mode_ = kAllMode;
            page_ = 1;
            showMode();
            request();
            return;
        case kSearchModeTag:
            mode_ = kSearchMode;
            page_ = 1;
            // Entering search mode sends nothing. The total is reset before setMenuEnableVx below,
            // so paging is worked out for the emptied list and not for the one just cleared.
            total_ = 0;
            if (search_) search_->setText("");
            clearRows();
            setStatus("");
            showMode();
            setMenuEnableVx(true);
            return;
        case kFindTag: {
            const std::string typed = search_ ? search_->getText() : std::string();
            // A rejected search returns before searched_ and page_ change, so the list on screen
            // can still be paged with its own search.
            if (typed.empty() || !VxFunc::isCanInput2(typed)) {
                setStatus(VxFunc::getDataEnv(kBadSearchText));
                return;
            }
            // Kept apart from the box: turning a page repeats the search that produced the list,
            // even if the player has edited the box since.
            searched_ = typed;
            page_ = 1;
            request();
            return;
        }
        case kBackTag:
            goTo(SceneId::League);
            return;
        default:
            if (turnPage(tag)) request();
            return;
    }
}

// Reads page_, mode_ and searched_, so callers set them first. The controls stay locked until
// onHttpRequestCompletedList releases them. In the all mode an empty search goes out, even if
// searched_ still holds an earlier one.
void VxLgList::request() {
    setMenuEnableVx(false);
    showWaiting();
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
                // Caps the rows at one page, however many entries the answer brings.
                if (rows.size() == VxLeague::kLeaguesPerPage) break;
                rows.push_back({l.code,
                                {{l.name, {255, 255, 255}},
                                 {VxLeague::membersText(l.members), {204, 204, 204}},
                                 {l.line, kLineColour}}});
            }
            showRows(rows, {10, kListTop}, VxLeagueUi::kLeagueRow);
            break;
        }
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            // The same text fills both places where VxLgInfo passes two different ones, so an
            // unreadable answer reads like a missing one here. This branch leaves total_ as it
            // was.
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kNoAnswerText, kNoAnswerText));
            break;
    }
    setMenuEnableVx(true);
}

void VxLgList::onRow(const std::string& key) {
    // The code and the flag are set before create(), because initInfo copies the flag while the
    // popup is being made.
    VxFunc::setGString(GString::ChosenLeague, key);
    VxLgInfo::m_nUseFlag = 0;
    openPopup(VxLgInfo::create());
}
