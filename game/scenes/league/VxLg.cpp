// The league home: its panel, its member list and its buttons.
#include "game/scenes/league/VxLg.h"

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/league/VxArmyInfoPop.h"
#include "game/scenes/league/VxLeague.h"

namespace {

// Runs the league home, from the first request to the actions behind its buttons. resetFields()
// takes leads_ and member_ from the stored state, and the buttons and placeholder values are laid
// out from that. appeared() then asks the server, and its answer fills the values, corrects
// member_, replaces the Leave or Find button and turns the menus back on. From there a button
// changes the scene, loads a page of members or, after a question, sends the request to leave.
constexpr int kNoValueText = 425;
constexpr int kLeaveFailedText = 224;
constexpr int kLeaveQuestion = 958;
constexpr int kNoLeagueHint = 1660;
// The order is shared with the values array in onHttpRequestCompletedHome(), which fills the
// labels by index.
constexpr int kCaptions[] = {821, 909, 914, 919, 918};  // army, league, leader, rank, notice
constexpr float kValueWidth = 280;
constexpr float kListTop = -150;
constexpr float kListWidth = VxLeagueUi::kMemberRow.width;

}  // namespace

int VxLg::sceneNumber() const {
    return SceneNum::kLeague;
}

// addButtons() chooses its buttons by these two flags, so they have to be set before it runs.
void VxLg::resetFields() {
    leads_ = VxLeague::leads();
    member_ = VxLeague::belongs();
}

// Leave and Find exclude each other, as do Manage and Create, so four buttons are shown. Leave or
// Find comes first and so takes the slot at y -40, which onHttpRequestCompletedHome() relies on
// when it replaces that button.
void VxLg::addButtons() {
    const struct {
        int tag;
        int text;
        bool shown;
    } buttons[] = {
        {kLeaveTag, 910, member_},   {kFindTag, 911, !member_},   {kManageTag, 913, leads_},
        {kCreateTag, 912, !leads_},  {kMembersTag, 948, true},    {kHomeTag, 490, true},
    };
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    float y = -40;
    for (const auto& b : buttons) {
        if (!b.shown) continue;
        if (engine::MenuItem* item = addButton(b.tag, kButton, b.text, 16, corner + engine::Vec2(-8, y), {1, 0.5f}))
            y -= item->getContentSize().height + 6;
    }
    const engine::Vec2 origin = VxFunc::leftTopDesion();
    // These are the tags setPaging() looks for by default, and setMenuEnableVx() passes no others.
    addList(VxLeagueUi::kPrevTag, VxLeagueUi::kNextTag, origin + engine::Vec2(kListWidth + 32, kListTop - 40),
            origin + engine::Vec2(kListWidth + 32, kListTop - 100),
            origin + engine::Vec2(kListWidth + 32, kListTop - 70));
}

void VxLg::addLabels() {
    for (size_t k = 0; k < std::size(kCaptions); ++k) {
        const float y = -36 - 20 * static_cast<float>(k);
        VxLeagueUi::label(this, VxFunc::getDataEnv(kCaptions[k]), 16, {10, y}, {0, 0.5f}, kCaptionColour);
        keepValue(VxLeagueUi::label(this, "", 16, {80, y}));
    }
    // Runs after the loop because it writes the placeholder into labels that must already be in
    // values_.
    showDetails(false);
}

// Only false has an effect. The real values are written by the home answer itself.
void VxLg::showDetails(bool shown) {
    if (shown) return;
    for (engine::Label* value : values_) {
        if (value) value->setString(VxFunc::getDataEnv(kNoValueText));
    }
}

void VxLg::setMenuEnableVx(bool on) {
    if (menu_) {
        menu_->setEnabled(on);
        VxFunc::setMenuChildrenEnable(menu_, on);
    }
    if (rows_) rows_->setEnabled(on);
    // Comes last so that its choice for the arrows stands over the general switch above. Without a
    // league there are no members to page through, so the arrows stay off.
    VxLeagueUi::setPaging(menu_, pageLabel_, total_, page_, VxLeague::kMembersPerPage, on && member_);
}

void VxLg::appeared() {
    showWaiting();
    VxRequest::send(VxLeague::kInfoPath, VxLeague::homeLine(), VxLeague::kHomeTag, this,
                    &VxLg::onHttpRequestCompletedHome);
}

void VxLg::onHttpRequestCompletedHome(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Detail answer = VxLeague::readDetail(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            // Set only on an accepted answer; after a failure the stored membership still decides
            // which button is shown below.
            member_ = answer.exists();
            setStatus("");
            if (member_) {
                VxFunc::setGString(GString::LeagueId2, answer.code);
                const std::string values[] = {koVxEvn.getStringForKey("ARMY_NAME"), answer.name, answer.text,
                                              VxLeague::rankText(answer.rank, VxLeague::kNoRankText),
                                              answer.notice};
                // The array has one entry for each caption, so values_ must not hold more labels
                // than there are captions.
                for (size_t k = 0; k < values_.size(); ++k) {
                    if (!values_[k]) continue;
                    values_[k]->setString(values[k]);
                    fitToWidth(values_[k], kValueWidth);
                }
                if (values_[3]) values_[3]->setColor(VxLeague::rankColour(answer.rank, VxLeagueUi::kInk));
            } else {
                // Without a clan the home says what to do next, under the army's own name.
                showDetails(false);
                if (values_[0]) values_[0]->setString(koVxEvn.getStringForKey("ARMY_NAME"));
                setHint(VxFunc::getDataEnv(kNoLeagueHint));
            }
            break;
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kUnreadableText, kNoAnswerText));
            break;
    }
    // The buttons follow what the server says the army is.
    for (int tag : {kLeaveTag, kFindTag}) {
        if (engine::Node* item = menu_ ? menu_->getChildByTag(tag) : nullptr) item->removeFromParent();
    }
    addButton(member_ ? kLeaveTag : kFindTag, kButton, member_ ? 910 : 911, 16,
              VxFunc::rightTopDesion() + engine::Vec2(-8, -40), {1, 0.5f});
    // Reached after failures too, so the screen stays usable, and placed after addButton() so that
    // the new button is included.
    setMenuEnableVx(true);
}

void VxLg::onButton(int tag) {
    switch (tag) {
        case kLeaveTag:
            ask(VxFunc::getDataEnv(kLeaveQuestion), [this] {
                showWaiting();
                VxRequest::send(VxLeague::kMemberPath, VxLeague::leaveLine(), VxLeague::kMemberTag, this,
                                &VxLg::onHttpRequestCompletedLeave);
            });
            return;
        case kFindTag:
            goTo(SceneId::LeagueList);
            return;
        case kManageTag:
            goTo(SceneId::LeagueManage);
            return;
        case kCreateTag:
            goTo(SceneId::CreateLeague);
            return;
        case kMembersTag:
            if (!member_) return;
            // Members always opens the first page, whatever page was shown before.
            page_ = 1;
            requestMembers();
            return;
        case kHomeTag:
            goTo(SceneId::BaseArea);
            return;
        default:
            // Any other tag may be a page arrow; members are requested only when turnPage()
            // reports true.
            if (turnPage(tag)) requestMembers();
            return;
    }
}

void VxLg::requestMembers() {
    // The class name is needed here: this method hides the base class's version, so an unqualified
    // call with arguments would not compile.
    LeagueScreen::requestMembers(VxLeague::kMembers, VxLeague::memberCode(), kListTop);
}

void VxLg::onRow(const std::string& key) {
    // The key and the view kind go into the global state before the popup is made, as create() is
    // given neither.
    VxFunc::setGString(GString::OpponentKey, key);
    VxFunc::setGInt(GInt::LeagueMemberKind, VxLeague::kPlainView);
    openPopup(VxArmyInfoPop::create());
}

void VxLg::onHttpRequestCompletedLeave(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readReply(VxRequest::decodeAnswer(response));
    if (answer.outcome == AnswerOutcome::Accepted) {
        VxFunc::state().baseAreaTimeLast = 0;
        goTo(SceneId::BaseArea);
        return;
    }
    // A refusal shows the server's own message; an unreadable and a missing answer share one text.
    // The menus come back on so the player can try again.
    setStatus(answer.outcome == AnswerOutcome::Refused ? answer.message : VxFunc::getDataEnv(kLeaveFailedText));
    setMenuEnableVx(true);
}
