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
#include "game/scenes/Navigation.h"
#include "game/scenes/league/VxArmyInfoPop.h"
#include "game/scenes/league/VxLeague.h"
#include "game/scenes/league/VxLeagueUi.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kCaptions[] = {924, 914, 940, 951};
constexpr int kNoValueText = 425;
constexpr int kNoticePlaceholder = 926;
constexpr int kMembersText = 945;
constexpr int kApplicantsText = 949;
constexpr int kBadNoticeText = 930;
constexpr int kPostQuestion = 968;
constexpr int kWebPageText = 978;
constexpr int kYesText = 648;
constexpr int kNoText = 649;
constexpr int kWaitText = 477;
constexpr int kUnreadableText = 508;
constexpr int kNoAnswerText = 487;
constexpr float kListTop = -152;
constexpr float kColumnWidth = 180;
constexpr float kNoticeY = -98;
constexpr float kListWidth = VxLeagueUi::kMemberRow.width;

constexpr ButtonPictures kButton{"btn_10045.png", "btn_10045p.png", "btn_10045d.png"};
constexpr ButtonPictures kNextButton{"btnnext.png", "btnnextp.png", "btnnextd.png"};
constexpr ButtonPictures kPrevButton{"btnpre.png", "btnprep.png", "btnpred.png"};

}  // namespace

int VxLgManage::sceneNumber() const {
    return SceneNum::kLeague;
}

void VxLgManage::resetFields() {
    leads_ = VxLeague::leads();
    sent_ = false;
    failed_ = false;
    dialogOpen_ = false;
    kind_ = VxLeague::kMembers;
    page_ = 1;
    total_ = 0;
    members_ = 0;
}

bool VxLgManage::init() {
    if (!VxSceneLayer::init()) return false;
    setMenuEnableVx(false);
    return true;
}

void VxLgManage::initBG() {
    addBackground("mg014.png", false);
}

void VxLgManage::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    const auto callback = engine::menuCallback(this, &VxLgManage::menuCallback);
    const struct {
        int tag;
        int text;
    } buttons[] = {{kMembersTag, 945}, {kApplicantsTag, 949}, {kHelpTag, 710}, {kLeagueTag, 950}, {kHomeTag, 490}};
    const engine::Vec2 corner = VxFunc::rightTopDesion();
    float y = -40;
    for (const auto& b : buttons) {
        if (engine::MenuItem* item = addCaptionedButton(menu_, b.tag, kButton, b.text, 16, callback)) {
            item->setAnchorPoint({1, 0.5f});
            item->setPosition(corner + engine::Vec2(-8, y));
            y -= item->getContentSize().height + 6;
        }
    }
    const engine::Vec2 origin = VxFunc::leftTopDesion();
    if (engine::MenuItem* post = addCaptionedButton(menu_, kPostTag, kButton, 947, 16, callback)) {
        post->setAnchorPoint({0, 0.5f});
        post->setPosition(origin + engine::Vec2(262, kNoticeY));
    }
    if (engine::MenuItem* prev = addCaptionedButton(menu_, VxLeagueUi::kPrevTag, kPrevButton, 0, 0, callback))
        prev->setPosition(origin + engine::Vec2(kListWidth + 32, kListTop - 40));
    if (engine::MenuItem* next = addCaptionedButton(menu_, VxLeagueUi::kNextTag, kNextButton, 0, 0, callback))
        next->setPosition(origin + engine::Vec2(kListWidth + 32, kListTop - 100));
    rows_ = engine::Menu::create();
    if (rows_) {
        rows_->setPosition(0, 0);
        addChild(rows_, kMenuZOrder);
    }
}

void VxLgManage::createTtfMsg() {
    status_ = VxLeagueUi::label(this, "", 16, {10, -12}, {0, 0.5f}, {204, 0, 0});
    if (status_) status_->setTag(kStatusTag);
    for (size_t k = 0; k < values_.size(); ++k) {
        const float x = 10 + kColumnWidth * static_cast<float>(k % 2);
        const float y = -40 - 24 * static_cast<float>(k / 2);
        engine::Label* caption =
            VxLeagueUi::label(this, VxFunc::getDataEnv(kCaptions[k]), 16, {x, y}, {0, 0.5f}, {153, 51, 0});
        const float captionWidth = caption ? caption->getContentSize().width : 0;
        values_[k] = VxLeagueUi::label(this, VxFunc::getDataEnv(kNoValueText), 16, {x + captionWidth + 8, y});
        if (values_[k]) values_[k]->setTag(kFirstValueTag + static_cast<int>(k));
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
                                     {153, 51, 0});
    if (listCaption_) listCaption_->setTag(kListCaptionTag);
    pageLabel_ = VxLeagueUi::label(this, "", 14, {kListWidth + 32, kListTop - 70}, {0.5f, 0.5f});
    if (pageLabel_) pageLabel_->setTag(VxLeagueUi::kPageTag);
}

std::string VxLgManage::getStatus() const {
    return status_ ? status_->getString() : std::string();
}

std::string VxLgManage::getValue(int k) const {
    const size_t i = static_cast<size_t>(k);
    return i < values_.size() && values_[i] ? values_[i]->getString() : std::string();
}

std::string VxLgManage::getListCaption() const {
    return listCaption_ ? listCaption_->getString() : std::string();
}

void VxLgManage::setStatus(const std::string& text) {
    if (!status_) return;
    status_->setString(text);
    fitToWidth(status_, 330);
}

void VxLgManage::setMenuEnableVx(bool on) {
    if (menu_) {
        menu_->setEnabled(on);
        VxFunc::setMenuChildrenEnable(menu_, on && !failed_);
        if (failed_) {
            if (auto* home = dynamic_cast<engine::MenuItem*>(menu_->getChildByTag(kHomeTag))) home->setEnabled(on);
        }
    }
    if (rows_) rows_->setEnabled(on);
    if (notice_) notice_->setEnabled(on && !failed_);
    VxLeagueUi::setPaging(menu_, pageLabel_, total_, page_, VxLeague::kMembersPerPage, on && !failed_);
}

void VxLgManage::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    if (sent_) return;
    sent_ = true;
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kInfoPath, VxLeague::manageLine(), VxLeague::kManageTag, this,
                    &VxLgManage::onHttpRequestCompletedManage);
}

void VxLgManage::onHttpRequestCompletedManage(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Detail league = VxLeague::readDetail(VxRequest::decodeAnswer(response));
    switch (league.outcome) {
        case AnswerOutcome::Accepted: {
            setStatus("");
            VxFunc::setGString(GString::LeagueId1, league.code);
            VxFunc::setGString(GString::LeagueName, league.name);
            VxFunc::setGString(GString::LeagueNotice, league.notice);
            leads_ = VxLeague::leads();
            members_ = std::max(league.members, 0);
            if (league.exists()) {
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

void VxLgManage::menuCallback(engine::Ref* sender) {
    if (dialogOpen_) return;
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kPostTag:
            post();
            return;
        case kMembersTag:
        case kApplicantsTag: {
            const bool members = static_cast<engine::Node*>(sender)->getTag() == kMembersTag;
            if (!leads_) return;
            kind_ = members ? VxLeague::kMembers : VxLeague::kApplicants;
            page_ = 1;
            if (listCaption_) listCaption_->setString(VxFunc::getDataEnv(members ? kMembersText : kApplicantsText));
            requestList();
            return;
        }
        case VxLeagueUi::kPrevTag:
            if (page_ > 1) --page_;
            requestList();
            return;
        case VxLeagueUi::kNextTag:
            ++page_;
            requestList();
            return;
        case kHelpTag: {
            const std::string page = VxFunc::getDataEnv(kWebPageText);
            VxFunc::openUrlVX(page);
            if (VxDialogs::showHostReport(this, page, [this] { setMenuEnableVx(true); })) setMenuEnableVx(false);
            return;
        }
        case kLeagueTag:
            toScene(static_cast<int>(SceneId::League));
            return;
        case kHomeTag:
            toScene(static_cast<int>(SceneId::BaseArea));
            return;
        default:
            return;
    }
}

void VxLgManage::toScene(int id) {
    setMenuEnableVx(false);
    Navigation::replaceScene(static_cast<SceneId>(id), this, [this] { setMenuEnableVx(true); });
}

void VxLgManage::keyBackClicked() {
    if (dialogOpen_ || !menu_ || !menu_->isEnabled() || VxDialogs::isNoticeOpen(this)) return;
    toScene(static_cast<int>(SceneId::League));
}

void VxLgManage::post() {
    if (!VxLeague::cleanText(notice_ ? notice_->getText() : "", cleanNotice_)) {
        if (notice_) notice_->setText(cleanNotice_);
        setStatus(VxFunc::getDataEnv(kBadNoticeText));
        return;
    }
    if (notice_) notice_->setText(cleanNotice_);
    PopMsgLayer* question = VxDialogs::confirm(VxFunc::getDataEnv(kPostQuestion), kYesText, kNoText, this,
                                               &VxLgManage::onPostAnswer, VxDialogs::kQuestion,
                                               PopMsgLayer::kUseCallback);
    dialogOpen_ = VxDialogs::show(this, question);
    if (dialogOpen_) setMenuEnableVx(false);
}

void VxLgManage::onPostAnswer(engine::Node* node) {
    // The button first, then the closing itself: only the first counts.
    if (!dialogOpen_) return;
    dialogOpen_ = false;
    if (!node || node->getTag() != VxDialogs::kYesTag) {
        setMenuEnableVx(true);
        return;
    }
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kEditPath, VxLeague::editLine(cleanNotice_), VxLeague::kEditTag, this,
                    &VxLgManage::onHttpRequestCompletedEdit);
}

void VxLgManage::onHttpRequestCompletedEdit(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readEdited(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted:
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
    setMenuEnableVx(false);
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kArmyListPath, VxLeague::armyListLine(page_, kind_, VxLeague::ownCode()),
                    VxLeague::kArmyListTag, this, &VxLgManage::onHttpRequestCompletedList);
}

void VxLgManage::onHttpRequestCompletedList(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Page answer = VxLeague::readPage(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted: {
            total_ = answer.total;
            setStatus("");
            VxLeagueUi::fillRows(rows_, VxLeagueUi::memberRows(answer.entries), {10, kListTop}, VxLeagueUi::kMemberRow,
                                 engine::menuCallback(this, &VxLgManage::rowCallback));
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

void VxLgManage::rowCallback(engine::Ref* sender) {
    if (dialogOpen_) return;
    VxFunc::setGString(GString::OpponentKey, VxLeagueUi::keyOf(static_cast<engine::Node*>(sender)));
    const int kind = kind_ == VxLeague::kApplicants || kind_ == VxLeague::kMembers ? kind_ : VxLeague::kPlainView;
    VxFunc::setGInt(GInt::LeagueMemberKind, kind);
    VxArmyInfoPop* popup = VxArmyInfoPop::create();
    if (!popup) return;
    dialogOpen_ = true;
    setMenuEnableVx(false);
    popup->setCallbackFunc(this, &VxLgManage::onPopupClosed);
    addChild(popup, kPopupZOrder);
}

void VxLgManage::onPopupClosed(engine::Node* node) {
    dialogOpen_ = false;
    const int result = node ? node->getTag() : -1;
    if (result >= 0) {
        if (result == VxLeague::kAccept) ++members_;
        if (result == VxLeague::kRemove) members_ = std::max(members_ - 1, 0);
        if (values_[2]) values_[2]->setString(std::to_string(members_));
        if (listCaption_) listCaption_->setString("");
        total_ = 0;
        VxLeagueUi::fillRows(rows_, {}, {10, kListTop}, VxLeagueUi::kMemberRow, {});
    }
    setMenuEnableVx(true);
}
