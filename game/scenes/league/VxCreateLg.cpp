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
#include "game/scenes/league/VxLeague.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

// Runs one form in two modes, founding a league or changing the notice of the one the army leads.
// resetFields picks the mode, and addButtons and addLabels build from it, so it has to run before
// them. appeared fetches the confirmation text, whose arrival enables the send button along with
// the rest. check cleans the typed texts into cleanName_ and cleanNotice_, puts the fetched text
// as a question and then sends both members. An accepted answer updates the league globals and
// leads through a dialog to the base area.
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
constexpr int kOkText = 50;
constexpr int kNotSentText = 224;

}  // namespace

int VxCreateLg::sceneNumber() const {
    return SceneNum::kCreateLeague;
}

void VxCreateLg::resetFields() {
    // leads() is true when the LeagueId1 global is longer than six characters, so the form
    // switches to edit mode once a founding has stored its code there.
    mode_ = VxLeague::leads() ? VxLeague::kEdit : VxLeague::kCreate;
}

void VxCreateLg::addButtons() {
    const engine::Vec2 bottom = VxFunc::bottomCenterDesion();
    const struct {
        int tag;
        int text;
        float dx;
    } buttons[] = {{kSendTag, mode_ == VxLeague::kCreate ? 912 : 947, -120}, {kHelpTag, 710, 0}, {kHomeTag, 490, 120}};
    for (const auto& b : buttons) addButton(b.tag, kButton, b.text, 16, bottom + engine::Vec2(b.dx, 12), {0.5f, 0});
}

void VxCreateLg::addLabels() {
    const bool creating = mode_ == VxLeague::kCreate;
    VxLeagueUi::label(this, VxFunc::getDataEnv(creating ? kCreateTitle : kEditTitle), 20, {12, -16}, {0, 0.5f},
                      {255, 0, 0});
    if (engine::Label* line =
            VxLeagueUi::label(this, VxFunc::getDataEnv(creating ? kCreateLine : kEditLine), 16, {12, -44})) {
        line->setDimensions({440, 0});
    }
    VxLeagueUi::label(this, VxFunc::getDataEnv(kNameCaption), 16, {100, -90}, {1, 0.5f}, kCaptionColour);
    // Only founding creates the name box. In edit mode name_ stays null and the name is a plain
    // label, which is why the other methods test name_ before using it.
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
        // Editing starts from the notice in force, so the leader can change a part of it without
        // typing it all again.
        if (!creating) notice_->setText(VxFunc::getGString(GString::LeagueNotice));
        addChild(notice_, kMenuZOrder);
    }
    VxLeagueUi::label(this, VxFunc::formatEnv(kHintText, VxLeague::kNoticeLength), 14, {108, -148}, {0, 0.5f},
                      {255, 0, 0});
}

void VxCreateLg::setMenus(bool on, bool withSend) {
    if (menu_) {
        menu_->setEnabled(on);
        VxFunc::setMenuChildrenEnable(menu_, on);
        // This has to follow setMenuChildrenEnable, which acts on the whole menu: with on true and
        // withSend false, the send button must end up off while help and home stay on.
        if (auto* send = dynamic_cast<engine::MenuItem*>(menu_->getChildByTag(kSendTag)))
            send->setEnabled(on && withSend);
    }
    for (engine::EditBox* box : {name_, notice_}) {
        if (box) box->setEnabled(on);
    }
}

void VxCreateLg::appeared() {
    showWaiting();
    VxRequest::send(VxLeague::kMessagePath, VxLeague::messageLine(), VxLeague::kMessageTag, this,
                    &VxCreateLg::onHttpRequestCompletedMessage);
}

void VxCreateLg::onHttpRequestCompletedMessage(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Reply answer = VxLeague::readMessage(VxRequest::decodeAnswer(response));
    if (answer.outcome == AnswerOutcome::Accepted) {
        // check reads this global as its question, so it must be filled before the send button is
        // enabled.
        VxFunc::setGString(GString::LeagueMessage, answer.message);
        setStatus("");
        setMenus(true, true);
        return;
    }
    // Without the confirmation text nothing may be founded; the rest still works.
    setStatus(answer.outcome == AnswerOutcome::Refused ? answer.message : VxFunc::getDataEnv(kUnreadableText));
    setMenus(true, false);
}

void VxCreateLg::onButton(int tag) {
    switch (tag) {
        case kSendTag:
            check();
            return;
        case kHelpTag:
            openWebPage();
            return;
        case kHomeTag:
            goTo(SceneId::BaseArea);
            return;
        default:
            return;
    }
}

void VxCreateLg::check() {
    // A missing box counts as empty text, which cleanText refuses. The test is skipped in edit
    // mode, where nothing was typed for the name.
    if (mode_ == VxLeague::kCreate && !VxLeague::cleanText(name_ ? name_->getText() : "", cleanName_)) {
        setStatus(VxFunc::getDataEnv(kBadNameText));
        return;
    }
    // The request line carries a name in both modes, so an edit sends the stored name unchanged.
    if (mode_ == VxLeague::kEdit) cleanName_ = VxFunc::getGString(GString::LeagueName);
    if (!VxLeague::cleanText(notice_ ? notice_->getText() : "", cleanNotice_)) {
        setStatus(VxFunc::getDataEnv(kBadNoticeText));
        return;
    }
    // The boxes show what will be sent.
    if (name_) name_->setText(cleanName_);
    if (notice_) notice_->setText(cleanNotice_);
    // The lambda reads mode_, cleanName_ and cleanNotice_ when it runs, not when it is made. They
    // are members for that reason, and must not change between the question and its confirmation.
    ask(VxFunc::getGString(GString::LeagueMessage), [this] {
        showWaiting();
        VxRequest::send(VxLeague::kEditPath, VxLeague::createLine(mode_, cleanName_, cleanNotice_),
                        VxLeague::kCreateTag, this, &VxCreateLg::onHttpRequestCompletedCreate);
    });
}

void VxCreateLg::onHttpRequestCompletedCreate(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const VxLeague::Created answer = VxLeague::readCreated(VxRequest::decodeAnswer(response));
    switch (answer.outcome) {
        case AnswerOutcome::Accepted: {
            // From here leads() holds, since readCreated accepts only codes long enough to name a
            // league.
            VxFunc::setGString(GString::LeagueId1, answer.code);
            // The cleaned notice is stored, not the typed one, so the global matches what was
            // sent.
            VxFunc::setGString(GString::LeagueNotice, cleanNotice_);
            // In edit mode the name came from this very global, so there is nothing to write back.
            if (mode_ == VxLeague::kCreate) VxFunc::setGString(GString::LeagueName, cleanName_);
            VxFunc::state().baseAreaTimeLast = 0;
            setStatus("");
            const DialogAnswer ok[] = {{kOkText, VxDialogs::kOkTag}};
            PopMsgLayer* done = VxDialogs::message(answer.message, ok, [this](engine::Node* n) { onDone(n); },
                                                   VxDialogs::kNotice, PopMsgLayer::kUseCallback);
            // While dialogOpen_ is true, canGoBack refuses, so the player leaves through the
            // dialog and onDone.
            dialogOpen_ = VxDialogs::show(this, done);
            // Without a dialog onDone would not be called, and the scene would stay open with its
            // menu still off.
            if (!dialogOpen_) goTo(SceneId::BaseArea);
            return;
        }
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
        case AnswerOutcome::NoAnswer:
            setStatus(VxLeagueUi::failureText(answer.outcome, answer.message, kUnreadableText, kNotSentText));
            break;
    }
    // Failures only: the accepted branch returns earlier because the scene is about to be left.
    // The typed texts remain in the boxes for another try.
    setMenuEnableVx(true);
}

void VxCreateLg::onDone(engine::Node* /*node*/) {
    // Clearing the flag before leaving means a repeated call finds it false and does not change
    // the scene twice.
    if (!dialogOpen_) return;
    dialogOpen_ = false;
    goTo(SceneId::BaseArea);
}
