// The create or edit scene: its boxes, its checks and the two requests.
#include "game/scenes/league/VxCreateLg.h"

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
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kCreateTitle = 912;
constexpr int kEditTitle = 923;
constexpr int kCreateLine = 927;
constexpr int kEditLine = 928;
constexpr int kNameCaption = 924;
constexpr int kNoticeCaption = 918;
constexpr int kNoticePlaceholder = 926;
constexpr int kHintText = 925;
constexpr int kBadNameText = 929;
constexpr int kBadNoticeText = 930;
constexpr int kWebPageText = 978;
constexpr int kYesText = 648;
constexpr int kNoText = 649;
constexpr int kOkText = 50;
constexpr int kWaitText = 477;
constexpr int kUnreadableText = 508;
constexpr int kNoAnswerText = 224;
const engine::Color3B kCaptionColour{153, 51, 0};

constexpr ButtonPictures kButton{"btn_10045.png", "btn_10045p.png", "btn_10045d.png"};

}  // namespace

int VxCreateLg::sceneNumber() const {
    return SceneNum::kCreateLeague;
}

void VxCreateLg::resetFields() {
    mode_ = VxLeague::leads() ? VxLeague::kEdit : VxLeague::kCreate;
    sent_ = false;
    dialogOpen_ = false;
}

bool VxCreateLg::init() {
    if (!VxSceneLayer::init()) return false;
    setMenuEnableVx(false);
    return true;
}

void VxCreateLg::initBG() {
    addBackground("mg014.png", false);
}

void VxCreateLg::createMenu() {
    menu_ = engine::Menu::create();
    if (!menu_) return;
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZOrder);
    const auto callback = engine::menuCallback(this, &VxCreateLg::menuCallback);
    const engine::Vec2 bottom = VxFunc::bottomCenterDesion();
    const struct {
        int tag;
        int text;
        float dx;
    } buttons[] = {{kSendTag, mode_ == VxLeague::kCreate ? 912 : 947, -120}, {kHelpTag, 710, 0}, {kHomeTag, 490, 120}};
    for (const auto& b : buttons) {
        if (engine::MenuItem* item = addCaptionedButton(menu_, b.tag, kButton, b.text, 16, callback)) {
            item->setAnchorPoint({0.5f, 0});
            item->setPosition(bottom + engine::Vec2(b.dx, 12));
        }
    }
}

void VxCreateLg::createTtfMsg() {
    const bool creating = mode_ == VxLeague::kCreate;
    VxLeagueUi::label(this, VxFunc::getDataEnv(creating ? kCreateTitle : kEditTitle), 20, {12, -16}, {0, 0.5f},
                      {255, 0, 0});
    if (engine::Label* line =
            VxLeagueUi::label(this, VxFunc::getDataEnv(creating ? kCreateLine : kEditLine), 16, {12, -44})) {
        line->setDimensions({440, 0});
    }
    VxLeagueUi::label(this, VxFunc::getDataEnv(kNameCaption), 16, {100, -90}, {1, 0.5f}, kCaptionColour);
    if (creating) {
        name_ = VxLeagueUi::box(90, VxLeague::kNameLength, VxFunc::getDataEnv(kNameCaption),
                                engine::EditBoxInputMode::SingleLine);
        if (name_) {
            name_->setTag(kNameBoxTag);
            name_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(108, -90));
            addChild(name_, kMenuZOrder);
        }
        VxLeagueUi::label(this, VxFunc::formatEnv(kHintText, VxLeague::kNameLength), 14, {210, -90}, {0, 0.5f},
                          {255, 0, 0});
    } else if (engine::Label* name =
                   VxLeagueUi::label(this, VxFunc::getGString(GString::LeagueName), 16, {108, -90})) {
        name->setTag(kNameTag);
    }
    VxLeagueUi::label(this, VxFunc::getDataEnv(kNoticeCaption), 16, {100, -124}, {1, 0.5f}, kCaptionColour);
    notice_ = VxLeagueUi::box(340, VxLeague::kNoticeLength, VxFunc::getDataEnv(kNoticePlaceholder),
                              engine::EditBoxInputMode::SingleLine);
    if (notice_) {
        notice_->setTag(kNoticeBoxTag);
        notice_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(108, -124));
        if (!creating) notice_->setText(VxFunc::getGString(GString::LeagueNotice));
        addChild(notice_, kMenuZOrder);
    }
    VxLeagueUi::label(this, VxFunc::formatEnv(kHintText, VxLeague::kNoticeLength), 14, {108, -148}, {0, 0.5f},
                      {255, 0, 0});
    status_ = VxLeagueUi::label(this, "", 16, {12, -180}, {0, 0.5f}, {204, 0, 0});
    if (status_) status_->setTag(kStatusTag);
}

std::string VxCreateLg::getStatus() const {
    return status_ ? status_->getString() : std::string();
}

void VxCreateLg::setStatus(const std::string& text) {
    if (!status_) return;
    status_->setString(text);
    fitToWidth(status_, 450);
}

void VxCreateLg::setMenuEnableVx(bool on, bool withSend) {
    if (menu_) {
        menu_->setEnabled(on);
        VxFunc::setMenuChildrenEnable(menu_, on);
        if (auto* send = dynamic_cast<engine::MenuItem*>(menu_->getChildByTag(kSendTag)))
            send->setEnabled(on && withSend);
    }
    for (engine::EditBox* box : {name_, notice_}) {
        if (box) box->setEnabled(on);
    }
}

void VxCreateLg::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    if (sent_) return;
    sent_ = true;
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kMessagePath, VxLeague::messageLine(), VxLeague::kMessageTag, this,
                    &VxCreateLg::onHttpRequestCompletedMessage);
}

void VxCreateLg::onHttpRequestCompletedMessage(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readMessage(VxRequest::decodeAnswer(response));
    if (answer.outcome == AnswerOutcome::Accepted) {
        VxFunc::setGString(GString::LeagueMessage, answer.message);
        setStatus("");
        setMenuEnableVx(true);
        return;
    }
    // Without the confirmation text nothing may be founded; the rest still works.
    setStatus(answer.outcome == AnswerOutcome::Refused ? answer.message : VxFunc::getDataEnv(kUnreadableText));
    setMenuEnableVx(true, false);
}

void VxCreateLg::menuCallback(engine::Ref* sender) {
    if (dialogOpen_) return;
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kSendTag:
            check();
            return;
        case kHelpTag: {
            const std::string page = VxFunc::getDataEnv(kWebPageText);
            VxFunc::openUrlVX(page);
            if (VxDialogs::showHostReport(this, page, [this] { setMenuEnableVx(true); })) setMenuEnableVx(false);
            return;
        }
        case kHomeTag:
            home();
            return;
        default:
            return;
    }
}

void VxCreateLg::check() {
    if (mode_ == VxLeague::kCreate && !VxLeague::cleanText(name_ ? name_->getText() : "", cleanName_)) {
        setStatus(VxFunc::getDataEnv(kBadNameText));
        return;
    }
    if (mode_ == VxLeague::kEdit) cleanName_ = VxFunc::getGString(GString::LeagueName);
    if (!VxLeague::cleanText(notice_ ? notice_->getText() : "", cleanNotice_)) {
        setStatus(VxFunc::getDataEnv(kBadNoticeText));
        return;
    }
    // The boxes show what will be sent.
    if (name_) name_->setText(cleanName_);
    if (notice_) notice_->setText(cleanNotice_);
    PopMsgLayer* question = VxDialogs::confirm(VxFunc::getGString(GString::LeagueMessage), kYesText, kNoText, this,
                                               &VxCreateLg::onConfirm, VxDialogs::kQuestion,
                                               PopMsgLayer::kUseCallback);
    dialogOpen_ = VxDialogs::show(this, question);
    if (dialogOpen_) setMenuEnableVx(false);
}

void VxCreateLg::onConfirm(engine::Node* node) {
    // The button first, then the closing itself: only the first counts.
    if (!dialogOpen_) return;
    dialogOpen_ = false;
    if (!node || node->getTag() != VxDialogs::kYesTag) {
        setMenuEnableVx(true);
        return;
    }
    setStatus(VxFunc::getDataEnv(kWaitText));
    VxRequest::send(VxLeague::kEditPath, VxLeague::createLine(mode_, cleanName_, cleanNotice_), VxLeague::kCreateTag,
                    this, &VxCreateLg::onHttpRequestCompletedCreate);
}

void VxCreateLg::onHttpRequestCompletedCreate(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Created answer = VxLeague::readCreated(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted: {
            VxFunc::setGString(GString::LeagueId1, answer.code);
            VxFunc::setGString(GString::LeagueNotice, cleanNotice_);
            if (mode_ == VxLeague::kCreate) VxFunc::setGString(GString::LeagueName, cleanName_);
            VxFunc::state().baseAreaTimeLast = 0;
            setStatus("");
            const DialogAnswer ok[] = {{kOkText, VxDialogs::kOkTag}};
            PopMsgLayer* done = VxDialogs::message(answer.message, ok, [this](engine::Node* n) { onDone(n); },
                                                   VxDialogs::kNotice, PopMsgLayer::kUseCallback);
            dialogOpen_ = VxDialogs::show(this, done);
            if (!dialogOpen_) home();
            return;
        }
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kUnreadableText, kNoAnswerText));
            break;
    }
    setMenuEnableVx(true);
}

void VxCreateLg::onDone(engine::Node* /*node*/) {
    if (!dialogOpen_) return;
    dialogOpen_ = false;
    home();
}

void VxCreateLg::home() {
    setMenuEnableVx(false);
    Navigation::replaceScene(SceneId::BaseArea, this, [this] { setMenuEnableVx(true); });
}

void VxCreateLg::keyBackClicked() {
    if (dialogOpen_ || VxDialogs::isNoticeOpen(this)) return;
    home();
}
