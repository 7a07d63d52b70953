// The manage scene: the led league, its notice and its two lists.
#include "game/scenes/league/VxLgManage.h"

#include <algorithm>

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
#include "game/scenes/league/VxArmyInfoPop.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"

namespace {

// Runs the leader's scene for the own league. After appearing it requests the league's details,
// which fill the four values and the notice box and renew the league globals; if they do not
// arrive, failed_ keeps all menu buttons but home disabled. The list buttons choose kind_ and load
// members or applicants, and a tapped entry opens the army popup. Its result comes back as a node
// tag and adjusts the member count locally. Posting a notice cleans the text, asks for
// confirmation and then sends it.
constexpr int kCaptions[] = {924, 914, 940, 951};  // name, leader, members, funds
constexpr int kNoValueText = 425;
constexpr int kNoticePlaceholder = 926;
constexpr int kMembersText = 945;
constexpr int kApplicantsText = 949;
constexpr int kBadNoticeText = 930;
constexpr int kPostQuestion = 968;
constexpr float kListTop = -152;
constexpr float kColumnWidth = 180;
constexpr float kNoticeY = -98;
constexpr float kListWidth = VxLeagueUi::kMemberRow.width;

}  // namespace

int VxLgManage::sceneNumber() const {
    return SceneNum::kLeague;
}

void VxLgManage::resetFields() {
    // A first value from what is known at the start; the details answer reads it again.
    leads_ = VxLeague::leads();
    failed_ = false;
    kind_ = VxLeague::kMembers;
    members_ = 0;
}

void VxLgManage::addButtons() {
    const struct {
        int tag;
        int text;
    } buttons[] = {{kMembersTag, 945}, {kApplicantsTag, 949}, {kHelpTag, 710}, {kLeagueTag, 950}, {kHomeTag, 490}};
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    float y = -40;
    for (const auto& b : buttons) {
        // Each button is placed below the real height of the one before plus a gap of 6. With
        // heights of 30 the first three stand at -40, -76 and -112. A button that could not be
        // made takes no space.
        if (engine::MenuItem* item = addButton(b.tag, kButton, b.text, 16, corner + engine::Vec2(-8, y), {1, 0.5f}))
            y -= item->getContentSize().height + 6;
    }
    const engine::Vec2 origin = VxFunc::leftTopDesion();
    addButton(kPostTag, kButton, 947, 16, origin + engine::Vec2(262, kNoticeY), {0, 0.5f});
    addList(VxLeagueUi::kPrevTag, VxLeagueUi::kNextTag, origin + engine::Vec2(kListWidth + 32, kListTop - 40),
            origin + engine::Vec2(kListWidth + 32, kListTop - 100),
            origin + engine::Vec2(kListWidth + 32, kListTop - 70));
}

void VxLgManage::addLabels() {
    for (size_t k = 0; k < std::size(kCaptions); ++k) {
        // Two columns, filled row by row: k = 2 gives x = 10, y = -64 and k = 3 gives x = 190, y =
        // -64.
        const float x = 10 + kColumnWidth * static_cast<float>(k % 2);
        const float y = -40 - 24 * static_cast<float>(k / 2);
        engine::Label* caption =
            VxLeagueUi::label(this, VxFunc::getDataEnv(kCaptions[k]), 16, {x, y}, {0, 0.5f}, kCaptionColour);
        const float captionWidth = caption ? caption->getContentSize().width : 0;
        keepValue(VxLeagueUi::label(this, VxFunc::getDataEnv(kNoValueText), 16, {x + captionWidth + 8, y}));
        // The value starts 8 after its caption, so this width ends it 12 before the next column. A
        // caption 50 wide leaves 110, and the value runs from x + 58 to x + 168.
        valueWidths_[k] = kColumnWidth - captionWidth - 20;
    }
    notice_ = VxLeagueUi::box(246, VxLeague::kNoticeLength, VxFunc::getDataEnv(kNoticePlaceholder),
                              engine::EditBoxInputMode::SingleLine);
    if (notice_) {
        notice_->setTag(kNoticeBoxTag);
        notice_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(10, kNoticeY));
        addChild(notice_, kMenuZOrder);
    }
    listCaption_ = VxLeagueUi::label(this, VxFunc::getDataEnv(kMembersText), 16, {10, kListTop + 12}, {0, 0.5f},
                                     kCaptionColour);
    if (listCaption_) listCaption_->setTag(kListCaptionTag);
}

std::string VxLgManage::getListCaption() const {
    return listCaption_ ? listCaption_->getString() : std::string();
}

void VxLgManage::setMenuEnableVx(bool on) {
    if (menu_) {
        // The menu itself follows on alone, even after a failure; otherwise the home button could
        // not be reached.
        menu_->setEnabled(on);
        VxFunc::setMenuChildrenEnable(menu_, on && !failed_);
        if (failed_) {
            // Has to come after setMenuChildrenEnable, which has just disabled home together with
            // the rest.
            if (auto* home = dynamic_cast<engine::MenuItem*>(menu_->getChildByTag(kHomeTag))) home->setEnabled(on);
        }
    }
    if (rows_) rows_->setEnabled(on);
    if (notice_) notice_->setEnabled(on && !failed_);
    VxLeagueUi::setPaging(menu_, pageLabel_, total_, page_, VxLeague::kMembersPerPage, on && !failed_);
}

void VxLgManage::appeared() {
    showWaiting();
    VxRequest::send(VxLeague::kInfoPath, VxLeague::manageLine(), VxLeague::kManageTag, this,
                    &VxLgManage::onHttpRequestCompletedManage);
}

void VxLgManage::onHttpRequestCompletedManage(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Detail league = VxLeague::readDetail(VxRequest::decodeAnswer(response));
    switch (league.outcome) {
        case AnswerOutcome::Accepted: {
            setStatus("");
            // The globals are renewed on any accepted answer, before leads() is asked again. The
            // new leads_ decides from here on whether the list buttons react.
            VxFunc::setGString(GString::LeagueId1, league.code);
            VxFunc::setGString(GString::LeagueName, league.name);
            VxFunc::setGString(GString::LeagueNotice, league.notice);
            leads_ = VxLeague::leads();
            members_ = std::max(league.members, 0);
            if (league.exists()) {
                // In the order of kCaptions, with league.text as the leader. The loop below
                // indexes this array and valueWidths_ by the size of values_, so values_ must not
                // hold more than four labels. If the league does not exist, the labels keep the
                // no-value text from addLabels.
                const std::string values[] = {league.name, league.text, std::to_string(members_),
                                              std::to_string(league.funds)};
                for (size_t k = 0; k < values_.size(); ++k) {
                    if (!values_[k]) continue;
                    values_[k]->setString(values[k]);
                    fitToWidth(values_[k], valueWidths_[k]);
                }
            }
            if (notice_) notice_->setText(league.notice);
            break;
        }
        case AnswerOutcome::Refused:
            // Set before setMenuEnableVx(true) below, which then leaves only home enabled in the
            // menu. Nothing but resetFields clears the flag again.
            failed_ = true;
            setStatus(league.message);
            break;
        case AnswerOutcome::Malformed:
            failed_ = true;
            setStatus(VxFunc::getDataEnv(kUnreadableText));
            break;
        case AnswerOutcome::NoAnswer:
            failed_ = true;
            setStatus(VxFunc::getDataEnv(kNoAnswerText));
            break;
    }
    setMenuEnableVx(true);
}

void VxLgManage::onButton(int tag) {
    switch (tag) {
        case kPostTag:
            post();
            return;
        case kMembersTag:
        case kApplicantsTag: {
            const bool members = tag == kMembersTag;
            // Without leadership the press is ignored, and kind_, page_ and the caption stay
            // unchanged.
            if (!leads_) return;
            kind_ = members ? VxLeague::kMembers : VxLeague::kApplicants;
            page_ = 1;
            if (listCaption_) listCaption_->setString(VxFunc::getDataEnv(members ? kMembersText : kApplicantsText));
            requestList();
            return;
        }
        case kHelpTag:
            openWebPage();
            return;
        case kLeagueTag:
            goTo(SceneId::League);
            return;
        case kHomeTag:
            goTo(SceneId::BaseArea);
            return;
        default:
            // A page turn reuses kind_, so it stays in the list chosen last.
            if (turnPage(tag)) requestList();
            return;
    }
}

void VxLgManage::post() {
    // cleanText writes its result into cleanNotice_, and the box takes that text whether or not it
    // was accepted. The player therefore sees the exact wording before confirming. A missing box
    // counts as empty text.
    if (!VxLeague::cleanText(notice_ ? notice_->getText() : "", cleanNotice_)) {
        if (notice_) notice_->setText(cleanNotice_);
        setStatus(VxFunc::getDataEnv(kBadNoticeText));
        return;
    }
    if (notice_) notice_->setText(cleanNotice_);
    // The request leaves from the callback, after post() has returned. The text is a member for
    // that reason, and because the answer handler needs it once more.
    ask(VxFunc::getDataEnv(kPostQuestion), [this] {
        showWaiting();
        VxRequest::send(VxLeague::kEditPath, VxLeague::editLine(cleanNotice_), VxLeague::kEditTag, this,
                        &VxLgManage::onHttpRequestCompletedEdit);
    });
}

void VxLgManage::onHttpRequestCompletedEdit(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readEdited(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            // The stored notice changes only once the edit is accepted; on a failure the global
            // keeps the old one while the box still shows the new text.
            VxFunc::setGString(GString::LeagueNotice, cleanNotice_);
            setStatus(answer.message);
            break;
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kUnreadableText, kNoAnswerText));
            break;
    }
    setMenuEnableVx(true);
}

void VxLgManage::requestList() {
    // Used by the list buttons and by page turns, so kind_ has to be set before the call.
    requestMembers(kind_, VxLeague::ownCode(), kListTop);
}

void VxLgManage::onRow(const std::string& key) {
    VxFunc::setGString(GString::OpponentKey, key);
    // Passes on the two known kinds and turns anything else into the plain view. Key and kind are
    // both stored before the popup is created.
    const int kind = kind_ == VxLeague::kApplicants || kind_ == VxLeague::kMembers ? kind_ : VxLeague::kPlainView;
    VxFunc::setGInt(GInt::LeagueMemberKind, kind);
    openPopup(VxArmyInfoPop::create(), [this](engine::Node* node) { onPopupClosed(node); });
}

// Takes the popup's result from the node's tag. A null node or a negative tag means no decision,
// and the list stays. Any other result clears the list, which may no longer be true, without
// requesting a new one; the player has to ask for it again.
void VxLgManage::onPopupClosed(engine::Node* node) {
    const int result = node ? node->getTag() : -1;
    if (result < 0) return;
    if (result == VxLeague::kAccept) ++members_;
    // The floor keeps the count from going negative: removing at 0 leaves 0.
    if (result == VxLeague::kRemove) members_ = std::max(members_ - 1, 0);
    // Index 2 is the member count in kCaptions.
    if (values_[2]) values_[2]->setString(std::to_string(members_));
    if (listCaption_) listCaption_->setString("");
    total_ = 0;
    clearRows();
}
