// The league information popup and the application to join.
#include "game/scenes/league/VxLgInfo.h"

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"

namespace {

// Shows one league in a popup and lets the player apply to join it. Once the popup has appeared it
// requests the league's details; the answer fills the value labels made in buildContent and stores
// the league code in GString::ChosenLeague. The order of kCaptions fixes the index of each value
// label. In the full mode the apply button sends a second request, whose reply changes the status
// line and leaves the values as they are.
constexpr int kTitle = 939;
constexpr int kApplyText = 943;
constexpr int kHelpText = 710;
constexpr int kWebPageText = 978;
constexpr int kLevelText = 102;
constexpr int kNoValueText = 425;
constexpr int kWaitText = 477;
constexpr int kUnreadableText = 508;
constexpr int kNoAnswerText = 487;
constexpr int kApplyFailedText = 224;
constexpr int kCaptions[] = {941, 940, 914, 919, 918};  // name, members, leader, rank, notice

}  // namespace

int VxLgInfo::m_nUseFlag = 0;

VxLgInfo* VxLgInfo::create() {
    return engine::createAutoreleasedWith<VxLgInfo>(&VxLgInfo::initInfo);
}

bool VxLgInfo::initInfo() {
    if (!initPopup("popbackbig.png", kTitle)) return false;
    // Copied at creation, so an opener that changes the static later does not alter a popup that
    // already exists.
    useFlag_ = m_nUseFlag;
    return true;
}

void VxLgInfo::buildContent() {
    for (size_t k = 0; k < std::size(kCaptions); ++k) {
        addValue(kCaptions[k], 0, static_cast<int>(k));
    }
    level_ = gameLabel("", 14);
    if (level_) {
        level_->setTag(kLevelTag);
        level_->setVisible(false);
        addChild(level_);
    }
    if (useFlag_ == 0) {
        addButton(kApplyTag, kApplyText, {60, 22});
        addButton(kHelpTag, kHelpText, {130, 22});
    } else if (engine::Node* close = menu_->getChildByTag(kCloseTag)) {
        // View only adds neither apply nor help, so the close button moves to the middle of the
        // width and keeps its height.
        close->setPosition(getContentSize().width / 2, close->getPosition().y);
    }
}

void VxLgInfo::appeared() {
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kInfoPath, VxLeague::infoLine(), VxLeague::kInfoTag, this,
                    &VxLgInfo::onHttpRequestCompletedInfo);
}

void VxLgInfo::onHttpRequestCompletedInfo(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Detail league = VxLeague::readDetail(VxRequest::decodeAnswer(response));
    switch (league.outcome) {
        case AnswerOutcome::Accepted:
            setStatus("");
            // Stored for any accepted answer, also when exists() is false and the labels get the
            // no-value text.
            VxFunc::setGString(GString::ChosenLeague, league.code);
            if (league.exists()) {
                // Same order as kCaptions. The rank is the fourth entry, which is why its colour
                // goes to values_[3].
                showValues({league.name, std::to_string(league.members), league.text,
                            VxLeague::rankText(league.rank, VxLeague::kNoRankText), league.notice});
                if (values_[3]) values_[3]->setColor(VxLeague::rankColour(league.rank, kValueColour));
                if (level_) level_->setString(VxFunc::formatEnv(kLevelText, league.level));
            } else {
                for (engine::Label* value : values_) {
                    if (value) value->setString(VxFunc::getDataEnv(kNoValueText));
                }
            }
            break;
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(league.outcome, league.message, kUnreadableText, kNoAnswerText));
            break;
    }
    // Fitting has to follow the switch because it works on the final texts. The menus are enabled
    // on failures too.
    fitValues();
    setMenusEnabled(true);
}

void VxLgInfo::buttonPressed(int tag) {
    if (useFlag_ != 0) return;
    if (tag == kHelpTag) {
        VxFunc::openUrlVX(VxFunc::getDataEnv(kWebPageText));
        return;
    }
    if (tag != kApplyTag) return;
    // busy_ and the disabled menus hold until onHttpRequestCompletedApply undoes both, whatever
    // the outcome, so the menu cannot send a second application meanwhile.
    busy_ = true;
    setMenusEnabled(false);
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kMemberPath, VxLeague::applyLine(), VxLeague::kMemberTag, this,
                    &VxLgInfo::onHttpRequestCompletedApply);
}

void VxLgInfo::onHttpRequestCompletedApply(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readReply(VxRequest::decodeAnswer(response));
    busy_ = false;
    // Without an answer there is no message to show, so a local text stands in; the other outcomes
    // show the reply's own message.
    setStatus(answer.outcome == AnswerOutcome::NoAnswer ? VxFunc::getDataEnv(kApplyFailedText) : answer.message);
    setMenusEnabled(true);
}
