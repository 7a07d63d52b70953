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
#include "game/scenes/Navigation.h"
#include "game/scenes/league/VxArmyInfoPop.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kNoValueText = 425;
constexpr int kUnreadableText = 508;
constexpr int kNoAnswerText = 487;
constexpr int kLeaveFailedText = 224;
constexpr int kLeaveQuestion = 958;
constexpr int kYesText = 648;
constexpr int kNoText = 649;
constexpr int kCaptions[] = {821, 909, 914, 919, 918};
constexpr float kValueWidth = 280;
constexpr float kListTop = -150;
constexpr float kListWidth = VxLeagueUi::kMemberRow.width;

constexpr ButtonPictures kButton{"btn_10045.png", "btn_10045p.png", "btn_10045d.png"};
constexpr ButtonPictures kNextButton{"btnnext.png", "btnnextp.png", "btnnextd.png"};
constexpr ButtonPictures kPrevButton{"btnpre.png", "btnprep.png", "btnpred.png"};

}  // namespace

int VxLg::sceneNumber() const {
    return SceneNum::kLeague;
}

void VxLg::resetFields() {
    leads_ = VxLeague::leads();
    member_ = VxLeague::belongs();
    sent_ = false;
    dialogOpen_ = false;
    page_ = 1;
    total_ = 0;
}

bool VxLg::init() {
    if (!VxSceneLayer::init()) return false;
    setMenuEnableVx(false);
    return true;
}

void VxLg::initBG() {
    addBackground("mg014.png", false);
}

void VxLg::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    const auto callback = engine::menuCallback(this, &VxLg::menuCallback);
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
        if (engine::MenuItem* item = addCaptionedButton(menu_, b.tag, kButton, b.text, 16, callback)) {
            item->setAnchorPoint({1, 0.5f});
            item->setPosition(corner + engine::Vec2(-8, y));
            y -= item->getContentSize().height + 6;
        }
    }
    rows_ = engine::Menu::create();
    if (rows_) {
        rows_->setPosition(0, 0);
        addChild(rows_, kMenuZOrder);
    }
    const engine::Vec2 origin = VxFunc::leftTopDesion();
    if (engine::MenuItem* prev = addCaptionedButton(menu_, VxLeagueUi::kPrevTag, kPrevButton, 0, 0, callback))
        prev->setPosition(origin + engine::Vec2(kListWidth + 32, kListTop - 40));
    if (engine::MenuItem* next = addCaptionedButton(menu_, VxLeagueUi::kNextTag, kNextButton, 0, 0, callback))
        next->setPosition(origin + engine::Vec2(kListWidth + 32, kListTop - 100));
}

void VxLg::createTtfMsg() {
    status_ = VxLeagueUi::label(this, "", 16, {10, -12}, {0, 0.5f}, {204, 0, 0});
    if (status_) status_->setTag(kStatusTag);
    for (size_t k = 0; k < values_.size(); ++k) {
        const float y = -36 - 20 * static_cast<float>(k);
        VxLeagueUi::label(this, VxFunc::getDataEnv(kCaptions[k]), 16, {10, y}, {0, 0.5f}, {153, 51, 0});
        values_[k] = VxLeagueUi::label(this, "", 16, {80, y});
        if (values_[k]) values_[k]->setTag(kFirstValueTag + static_cast<int>(k));
    }
    pageLabel_ = VxLeagueUi::label(this, "", 14, {kListWidth + 32, kListTop - 70}, {0.5f, 0.5f});
    if (pageLabel_) pageLabel_->setTag(VxLeagueUi::kPageTag);
    showDetails(false);
}

std::string VxLg::getStatus() const {
    return status_ ? status_->getString() : std::string();
}

std::string VxLg::getValue(int k) const {
    const size_t i = static_cast<size_t>(k);
    return i < values_.size() && values_[i] ? values_[i]->getString() : std::string();
}

void VxLg::setStatus(const std::string& text) {
    if (!status_) return;
    status_->setString(text);
    fitToWidth(status_, 330);
}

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
    VxLeagueUi::setPaging(menu_, pageLabel_, total_, page_, VxLeague::kMembersPerPage, on && member_);
}

void VxLg::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    if (sent_) return;
    sent_ = true;
    setStatus(VxFunc::getDataEnv(477));
    VxRequest::send(VxLeague::kInfoPath, VxLeague::homeLine(), VxLeague::kHomeTag, this,
                    &VxLg::onHttpRequestCompletedHome);
}

void VxLg::onHttpRequestCompletedHome(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Detail answer = VxLeague::readDetail(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            member_ = answer.exists();
            setStatus("");
            if (member_) {
                VxFunc::setGString(GString::LeagueId2, answer.code);
                const std::string values[] = {koVxEvn.getStringForKey("ARMY_NAME"), answer.name, answer.text,
                                              VxLeague::rankText(answer.rank, VxLeague::kNoRankText),
                                              answer.notice};
                for (size_t k = 0; k < values_.size(); ++k) {
                    if (!values_[k]) continue;
                    values_[k]->setString(values[k]);
                    fitToWidth(values_[k], kValueWidth);
                }
                if (values_[3]) values_[3]->setColor(VxLeague::rankColour(answer.rank, VxLeagueUi::kInk));
            } else {
                showDetails(false);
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
    if (menu_) {
        const auto callback = engine::menuCallback(this, &VxLg::menuCallback);
        if (engine::MenuItem* item = addCaptionedButton(menu_, member_ ? kLeaveTag : kFindTag, kButton,
                                                        member_ ? 910 : 911, 16, callback)) {
            item->setAnchorPoint({1, 0.5f});
            item->setPosition(VxFunc::rightTopDesion() + engine::Vec2(-8, -40));
        }
    }
    setMenuEnableVx(true);
}

void VxLg::menuCallback(engine::Ref* sender) {
    if (dialogOpen_) return;
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kLeaveTag: {
            PopMsgLayer* question =
                VxDialogs::confirm(VxFunc::getDataEnv(kLeaveQuestion), kYesText, kNoText, this, &VxLg::onLeaveAnswer,
                                   VxDialogs::kQuestion, PopMsgLayer::kUseCallback);
            dialogOpen_ = VxDialogs::show(this, question);
            if (dialogOpen_) setMenuEnableVx(false);
            return;
        }
        case kFindTag:
            setMenuEnableVx(false);
            Navigation::replaceScene(SceneId::LeagueList, this, [this] { setMenuEnableVx(true); });
            return;
        case kManageTag:
            setMenuEnableVx(false);
            Navigation::replaceScene(SceneId::LeagueManage, this, [this] { setMenuEnableVx(true); });
            return;
        case kCreateTag:
            setMenuEnableVx(false);
            Navigation::replaceScene(SceneId::CreateLeague, this, [this] { setMenuEnableVx(true); });
            return;
        case kMembersTag:
            if (!member_) return;
            page_ = 1;
            requestMembers();
            return;
        case VxLeagueUi::kPrevTag:
            if (page_ > 1) --page_;
            requestMembers();
            return;
        case VxLeagueUi::kNextTag:
            ++page_;
            requestMembers();
            return;
        case kHomeTag:
            home();
            return;
        default:
            return;
    }
}

void VxLg::home() {
    setMenuEnableVx(false);
    Navigation::replaceScene(SceneId::BaseArea, this, [this] { setMenuEnableVx(true); });
}

void VxLg::keyBackClicked() {
    if (!menu_ || !menu_->isEnabled() || dialogOpen_ || VxDialogs::isNoticeOpen(this)) return;
    home();
}

void VxLg::requestMembers() {
    setMenuEnableVx(false);
    setStatus(VxFunc::getDataEnv(477));
    VxRequest::send(VxLeague::kArmyListPath,
                    VxLeague::armyListLine(page_, VxLeague::kMembers, VxLeague::memberCode()),
                    VxLeague::kArmyListTag, this, &VxLg::onHttpRequestCompletedList);
}

void VxLg::onHttpRequestCompletedList(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Page answer = VxLeague::readPage(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
            total_ = answer.total;
            setStatus("");
            VxLeagueUi::fillRows(rows_, VxLeagueUi::memberRows(answer.entries), {10, kListTop}, VxLeagueUi::kMemberRow,
                                 engine::menuCallback(this, &VxLg::rowCallback));
            break;
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kNoAnswerText, kNoAnswerText));
            break;
    }
    setMenuEnableVx(true);
}

void VxLg::rowCallback(engine::Ref* sender) {
    if (dialogOpen_) return;
    VxFunc::setGString(GString::OpponentKey, VxLeagueUi::keyOf(static_cast<engine::Node*>(sender)));
    VxFunc::setGInt(GInt::LeagueMemberKind, VxLeague::kPlainView);
    VxArmyInfoPop* popup = VxArmyInfoPop::create();
    if (!popup) return;
    setMenuEnableVx(false);
    dialogOpen_ = true;
    popup->setCallbackFunc(this, &VxLg::onPopupClosed);
    addChild(popup, kPopupZOrder);
}

void VxLg::onPopupClosed(engine::Node* /*node*/) {
    dialogOpen_ = false;
    setMenuEnableVx(true);
}

void VxLg::onLeaveAnswer(engine::Node* node) {
    // The button first, then the closing itself: only the first counts.
    if (!dialogOpen_) return;
    dialogOpen_ = false;
    if (!node || node->getTag() != 1) {
        setMenuEnableVx(true);
        return;
    }
    setStatus(VxFunc::getDataEnv(477));
    VxRequest::send(VxLeague::kMemberPath, VxLeague::leaveLine(), VxLeague::kMemberTag, this,
                    &VxLg::onHttpRequestCompletedLeave);
}

void VxLg::onHttpRequestCompletedLeave(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readReply(VxRequest::decodeAnswer(response));
    if (answer.outcome == AnswerOutcome::Accepted) {
        VxFunc::state().baseAreaTimeLast = 0;
        Navigation::replaceScene(SceneId::BaseArea, this, [this] { setMenuEnableVx(true); });
        return;
    }
    setStatus(answer.outcome == AnswerOutcome::Refused ? answer.message : VxFunc::getDataEnv(kLeaveFailedText));
    setMenuEnableVx(true);
}
