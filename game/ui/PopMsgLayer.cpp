// The message dialog: layout by align values, entrance, typing frame by frame,
// buttons, touches and the Back key, and the use-kind action when it goes.
#include "game/ui/PopMsgLayer.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/BitmapLabel.h"
#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"

namespace {

// Shows a dialog that either presents its messages at once or types them one after another. It is
// configured first; onEnter() then lays it out once and starts the entrance and the per-frame
// update. In typing mode startShowMsg() picks the first message and advance() moves it through its
// states on each update, while buttons and taps change that same state. Every close ends in
// actOnClose(), which runs the use-kind action once, whether it comes from onExit(),
// closeMsgLayer() or the destructor. The callback may release the dialog, so the input methods
// hold a reference to it while they work.
constexpr int kFramesPerSecond = 60;
constexpr float kButtonGap = 10;
constexpr float kTitleGap = 2;
constexpr int kTapMarkText = 1205;

// A label in the game font; the font name first, since reading it sets the
// language the size depends on.
engine::Label* gameLabel(const std::string& text, int size, int delta) {
    const std::string font = VxFunc::getFontName();
    return engine::Label::create(text, font, static_cast<float>(VxFunc::getFontSizeVX(size, delta)));
}

engine::Sprite* pictureSprite(const std::string& picture) {
    if (engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1(picture))
        return engine::Sprite::createWithTexture(texture);
    return engine::Sprite::create(picture);
}

// The battle step a closing dialog leads to; steps that are no dialog stay.
int nextBattleState(int state) {
    // No listed step is followed by another listed one, so one close moves exactly one step: 1
    // becomes 2, and 2 stays 2.
    switch (state) {
        case 1:
        case 4:
        case 6:
        case 8:
        case 11:
        case 13:
        case 15:
        case 17:
        case 19:
        case 27:
        case 31:
            return state + 1;
        default:
            return state;
    }
}

}  // namespace

PopMsgLayer* PopMsgLayer::create() {
    return engine::createAutoreleased<PopMsgLayer>();
}

PopMsgLayer* PopMsgLayer::create(const std::string& picture) {
    return engine::createAutoreleasedWith<PopMsgLayer>(&PopMsgLayer::initWithPicture, picture);
}

bool PopMsgLayer::init() {
    if (!engine::Layer::init()) return false;
    menu_ = engine::Menu::create();
    if (!menu_) return false;
    // The menu later becomes a child of the picture, so with this origin button positions count
    // from the picture's lower left corner.
    menu_->setPosition(0, 0);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

bool PopMsgLayer::initWithPicture(const std::string& picture) {
    if (!init()) return false;
    background_ = pictureSprite(picture);
    return true;
}

PopMsgLayer::~PopMsgLayer() {
    title_.reset();
    content_.reset();
    contentBM_.reset();
    tapMark_.reset();
    msgs_.clear();
    current_.reset();
    // Reached by a dialog that was never shown or went down with its scene. A battle step still
    // advances, but the callback is not called, as its owner may be gone.
    if (!acted_) actOnClose(false);
}

// --- configuration -------------------------------------------------------------

void PopMsgLayer::setTitle(const std::string& text, int size) {
    // Only layout() places the title and adds it, so it has to be set before the dialog first
    // enters.
    title_ = engine::Label::create(text, engine::FontCache::getInstance()->getFallbackFontPath(),
                                   static_cast<float>(size));
    if (title_) title_->setColor(titleColor_);
}

void PopMsgLayer::setContentText(const std::string& text, int size, int left, int top, int right) {
    content_ = gameLabel(text, size, 3);
    if (content_) content_->setColor(textColor_);
    contentBM_.reset();
    tapMark_.reset();
    bitmapContent_ = false;
    marginLeft_ = left;
    marginTop_ = top;
    // A negative right margin means the same as the left: left 20 and right -1 keep 20 free on
    // both sides.
    marginRight_ = right < 0 ? left : right;
}

void PopMsgLayer::setContentTextBM(const std::string& fontFile, int left, int top, int right) {
    contentBM_ = engine::BitmapLabel::create("", fontFile);
    if (contentBM_) contentBM_->setColor(textColor_);
    // The two kinds of content label exclude each other; the setter called last decides which one
    // is used.
    content_.reset();
    bitmapContent_ = true;
    marginLeft_ = left;
    marginTop_ = top;
    marginRight_ = right < 0 ? left : right;
}

void PopMsgLayer::addMsg(int kind, int seconds, int unused, const std::string& text) {
    VxMsg* msg = VxMsg::create();
    // A negative wait would leave the message stuck below the waiting states.
    msg->createMsg(kind, std::max(seconds, 0) * kFramesPerSecond, unused, text);
    msgs_.emplace_back(msg);
}

void PopMsgLayer::addButton(const std::string& picture, const std::string& pressedPicture,
                            const std::string& caption, int tag) {
    // Standalone pictures are cached on first use; sheet frames already are.
    VxFunc::addToSharedTextureCacheVX1(picture);
    if (!pressedPicture.empty()) VxFunc::addToSharedTextureCacheVX1(pressedPicture);
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        picture, pressedPicture, engine::menuCallback(this, &PopMsgLayer::buttonCallback));
    if (!item) return;
    item->setTag(tag);
    if (!caption.empty()) {
        if (engine::Label* label = gameLabel(caption, 16, 1)) {
            label->setColor(engine::Color3B(255, 255, 255));
            const engine::Size size = item->getContentSize();
            label->setPosition(size.width / 2, size.height / 2);
            item->addChild(label, 1);
        }
    }
    menu_->addChild(item);
    buttons_.emplace_back(item);
    ++buttonCount_;
    // A button added after layout() has missed its placing and its first visibility, so both are
    // made up for here. In typing mode it stays hidden until showButtons(true) runs.
    if (laidOut_) {
        layoutButtons(background_ ? background_->getContentSize().width : 0);
        item->setVisible(!typing_ && touchKeepsOpen_);
    }
}

void PopMsgLayer::setTyping(bool typing, bool touchKeepsOpen, int touchTag) {
    // Without typing, touchKeepsOpen shows the buttons and makes taps do nothing; otherwise the
    // buttons are hidden and a tap closes the dialog, reporting touchTag. With typing, the
    // messages decide instead. Set this before the dialog enters, since layout() reads it for the
    // first visibility.
    typing_ = typing;
    touchKeepsOpen_ = touchKeepsOpen;
    touchTag_ = touchTag;
}

// --- the message list ------------------------------------------------------------

bool PopMsgLayer::startShowMsg() {
    // Picks the first message not yet started; the typing itself begins with the next update.
    // False means there was none, and the current message is left as it was.
    for (size_t i = 0; i < msgs_.size(); ++i) {
        if (msgs_[i]->m_nState == VxMsg::kNotStarted) {
            current_ = msgs_[i];
            currentIndex_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void PopMsgLayer::stopShowMsg() {
    clearMsgList();
}

void PopMsgLayer::clearMsgList() {
    msgs_.clear();
    current_.reset();
    currentIndex_ = -1;
}

void PopMsgLayer::closeMsgLayer() {
    // Removal can drop the last reference, and acted_ is still read afterwards.
    engine::RefPtr<PopMsgLayer> keep(this);
    // Without a parent there is nothing to close, which also makes a repeated call harmless.
    if (!getParent()) return;
    removeFromParent();
    // A dialog that was not in the running scene gets no onExit: act here.
    if (!acted_) actOnClose(true);
}

bool PopMsgLayer::isLastMsg() const {
    // For an empty list the index and size - 1 are both -1, so without the first test it would
    // count as being on its last message.
    return currentIndex_ >= 0 && currentIndex_ == static_cast<int>(msgs_.size()) - 1;
}

void PopMsgLayer::update(float /*dt*/) {
    advance();
    if (tapMark_) tapMark_->setVisible(tapContinues());
}

bool PopMsgLayer::tapContinues() const {
    // Answers for the tap mark only and changes nothing. Its conditions follow those in
    // onTouchTap(), so a change to one calls for a look at the other.
    if (useKind_ == kUseModal) return false;
    if (!typing_) return !touchKeepsOpen_ && entranceFinished_;
    // A typed message in its timed wait, or the last one done: a touch moves on.
    const VxMsg* msg = current_ ? current_.get() : (msgs_.empty() ? nullptr : msgs_.back().get());
    if (!msg || msg->m_nKind != VxMsg::kKindTimed) return false;
    return current_ ? msg->m_nState > VxMsg::kFinished : msg->m_nState == VxMsg::kFinished;
}

void PopMsgLayer::advance() {
    if (!typing_ || !current_) return;
    // Held because nextMsg() or a close can let go of current_ while the message is still in use.
    engine::RefPtr<VxMsg> msg = current_;
    // States above kFinished are a countdown: typeStep() stores the wait plus kFinished, and each
    // update takes one off. A named state must therefore not lie above kFinished, or it would be
    // counted down as well.
    if (msg->m_nState > VxMsg::kFinished) {
        --msg->m_nState;
        return;
    }
    switch (msg->m_nState) {
        case VxMsg::kNotStarted:
            startMsg(msg.get());
            break;
        case VxMsg::kTyping:
            typeStep(msg.get());
            break;
        case VxMsg::kFinished:
            nextMsg();
            break;
        default:
            break;  // waiting for a button
    }
}

void PopMsgLayer::startMsg(VxMsg* msg) {
    switch (msg->m_nKind) {
        case VxMsg::kKindTimed:
            // An earlier button message may have left the buttons showing. This one goes on by
            // itself, so the button tagged 0 is hidden.
            if (engine::Node* next = menu_->getChildByTag(0)) next->setVisible(false);
            [[fallthrough]];
        case VxMsg::kKindButton:
            msg->m_nState = VxMsg::kTyping;
            typeFrame_ = 0;
            typeStepNo_ = 0;
            break;
        case VxMsg::kKindClose:
            // In a modal dialog this message never starts, so the list goes no further than here.
            if (useKind_ != kUseModal) closeMsgLayer();
            break;
        default:
            // An unknown kind types nothing and counts as finished, so the next update moves on.
            msg->m_nState = VxMsg::kFinished;
            break;
    }
}

void PopMsgLayer::typeStep(VxMsg* msg) {
    ++typeFrame_;
    // showSpeed_ is the number of updates per step, so a larger value types more slowly: 3 steps
    // on updates 3, 6 and 9. The lower bound of 1 prevents a remainder by zero.
    if (typeFrame_ % std::max(showSpeed_, 1) != 0) return;
    const int n = typeStepNo_++;
    // The text runs ahead of the step count. With m_nShowLen 5, steps n = 0 to 4 ask for lengths 2
    // to 6, and typing ends on n = 4.
    setContentString(VxFunc::substrUnicode(msg->m_strShowText, 0, n + 2));
    // ">=" so that an empty message ends too.
    if (n + 1 < msg->m_nShowLen) return;
    if (msg->m_nKind == VxMsg::kKindButton) {
        showButtons(true);
        msg->m_nState = VxMsg::kWaitButton;
    } else {
        // A wait of 0 gives kFinished straight away, and the next update moves on.
        msg->m_nState = msg->m_nWait + VxMsg::kFinished;
    }
}

void PopMsgLayer::nextMsg() {
    // With three messages, index 2 gives 3, which is past the end and clears the list.
    const size_t next = static_cast<size_t>(currentIndex_ + 1);
    if (next >= msgs_.size()) {
        stopShowMsg();
        return;
    }
    current_ = msgs_[next];
    currentIndex_ = static_cast<int>(next);
}

// --- layout and entrance -----------------------------------------------------------

void PopMsgLayer::onEnter() {
    // Laid out once only: a second entry must not add the children again or replay the entrance.
    if (!laidOut_) layout();
    engine::Layer::onEnter();
    scheduleUpdate();
}

void PopMsgLayer::layout() {
    laidOut_ = true;
    // Without a picture, an empty sprite carries the menu and the content, and its content size is
    // used for the layout.
    if (!background_) background_ = engine::Sprite::create();
    engine::Sprite* bg = background_.get();
    const engine::Size size = bg->getContentSize();
    const float w = size.width;
    const float h = size.height;
    bg->setAnchorPoint({0.5f, 0.5f});

    float x = 0;
    // Values 4, 5 and 6 place the picture by a corner at pos_: 4 puts the left edge 48 to its
    // right and mirrors the picture, 5 puts the right edge on it, 6 the left edge. The others keep
    // the centred anchor, so x is the middle.
    switch (alignX_) {
        case 1:
            x = VxFunc::center().x;
            break;
        case 2:
            x = VxFunc::right().x - w / 2;
            break;
        case 4:
            bg->setFlipX(true);
            bg->setAnchorPoint({0, 0});
            x = pos_.x + 48;
            break;
        case 5:
            bg->setAnchorPoint({1, 0});
            x = pos_.x;
            break;
        case 6:
            bg->setAnchorPoint({0, 0});
            x = pos_.x;
            break;
        default:
            x = VxFunc::left().x + w / 2;
            break;
    }
    float y = 0;
    // The formulas for the centre, bottom and top assume the centred anchor, which alignX_ 4, 5
    // and 6 replace with a bottom one. Those three values therefore belong with alignY_ 4, 5 or 6,
    // where y is the bottom edge.
    switch (alignY_) {
        case 1:
            y = VxFunc::center().y;
            // Starting size for the growing entrance in runEntrance(), which brings the scale back
            // to 1.
            setScale(0);
            break;
        case 2:
            y = VxFunc::bottom().y + h / 2;
            break;
        case 4:
        case 5:
            y = pos_.y - 24;
            break;
        case 6:
            y = pos_.y;
            break;
        default:
            y = VxFunc::top().y - h / 2;
            break;
    }
    bg->setPosition(x, y);
    addChild(bg, 0);

    bg->addChild(menu_.get());
    layoutButtons(w);
    // The small mark in the corner the buttons use, shown while a touch continues.
    tapMark_ = gameLabel(VxFunc::getDataEnv(kTapMarkText), 14, 1);
    if (tapMark_) {
        tapMark_->setColor(textColor_);
        // Anchored at its lower right corner: on a picture 300 wide the mark ends at 284, or at
        // 269 when alignX_ is 5.
        tapMark_->setAnchorPoint({1, 0});
        // Clear of the picture's frame.
        tapMark_->setPosition(w - (alignX_ == 5 ? 25 : 10) - 6, 9);
        tapMark_->setVisible(false);
        bg->addChild(tapMark_.get(), kContentZOrder);
    }
    showButtons(!typing_ && touchKeepsOpen_);

    if (title_) {
        // The title is a child of the layer, not of the picture, so it is placed by the picture's
        // box in layer coordinates, which holds for any anchor chosen above.
        const engine::Rect box = bg->getBoundingBox();
        title_->setAnchorPoint({0.5f, 1});
        title_->setPosition(box.getMidX(), box.getMaxY() - kTitleGap);
        addChild(title_.get(), 1);
    }
    layoutContent(w, h);
    // All texts appear together, one per line, with empty ones left out: "A", "" and "B" give two
    // lines.
    if (!typing_) {
        std::string all;
        for (const engine::RefPtr<VxMsg>& msg : msgs_) {
            if (msg->m_strShowText.empty()) continue;
            if (!all.empty()) all += '\n';
            all += msg->m_strShowText;
        }
        setContentString(all);
    }
    runEntrance(h);
}

void PopMsgLayer::layoutButtons(float w) {
    // Buttons run from right to left in the order they were added. On a picture 300 wide, two
    // buttons 60 wide get their centres at 260 and 190. Everything is computed afresh, so the
    // method can run again after a late addition.
    float rightEdge = w - (alignX_ == 5 ? 25 : 10);
    for (const engine::RefPtr<engine::MenuItem>& item : buttons_) {
        const engine::Size size = item->getContentSize();
        item->setPosition(rightEdge - size.width / 2, size.height / 2 + 1);
        rightEdge -= size.width + kButtonGap;
    }
}

void PopMsgLayer::layoutContent(float w, float h) {
    engine::Node* label = bitmapContent_ ? static_cast<engine::Node*>(contentBM_.get()) : content_.get();
    if (!label) return;
    const float t = title_ ? title_->getContentSize().height : 0;
    float x = static_cast<float>(marginLeft_);
    float ax = 0;
    engine::TextHAlignment hAlign = engine::TextHAlignment::Left;
    if (textAlignX_ == 1) {
        x = w / 2;
        ax = 0.5f;
        hAlign = engine::TextHAlignment::Center;
    } else if (textAlignX_ == 2) {
        x = w - static_cast<float>(marginLeft_);
        ax = 1;
        hAlign = engine::TextHAlignment::Right;
    }
    // Measured down from the top edge: height 200, title 20 and top margin 10 give 200 - (20 + 2 +
    // 10) = 168. The gap of 2 counts even without a title.
    float y = h - (t + kTitleGap + static_cast<float>(marginTop_));
    float ay = 1;
    engine::TextVAlignment vAlign = engine::TextVAlignment::Top;
    if (textAlignY_ == 1) {
        y = h / 2;
        ay = 0.5f;
        vAlign = engine::TextVAlignment::Center;
    } else if (textAlignY_ == 2) {
        y = t + kTitleGap + static_cast<float>(marginTop_);
        ay = 0;
        vAlign = engine::TextVAlignment::Bottom;
    }
    // Only the font label gets a box to align its text in; a bitmap label is just positioned. The
    // lower bound of 0 matters when the margins exceed the picture, as with an empty sprite.
    if (content_ && !bitmapContent_) {
        content_->setHorizontalAlignment(hAlign);
        content_->setVerticalAlignment(vAlign);
        const float boxW = w - static_cast<float>(marginLeft_ + marginRight_);
        const float boxH = h - (t + kTitleGap) - static_cast<float>(marginTop_);
        content_->setDimensions(engine::Size(std::max(boxW, 0.0f), std::max(boxH, 0.0f)));
    }
    label->setAnchorPoint({ax, ay});
    label->setPosition(x, y);
    background_->addChild(label, kContentZOrder);
}

void PopMsgLayer::runEntrance(float h) {
    // Each branch has to end with this call, because an untyped dialog ignores closing taps until
    // entranceFinished_ is set. All of them take half a second.
    auto finished = engine::CallFunc::create([this] { entranceFinished_ = true; });
    switch (alignY_) {
        case 1:
            runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1), finished));
            break;
        case 2:
            // Starts one picture height lower and returns in two halves, the first faster: for
            // height 200, down 200, then up 100 in 0.2 s and 100 in 0.3 s.
            setPositionY(getPositionY() - h);
            runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, {0, h / 2}),
                                               engine::MoveBy::create(0.3f, {0, h / 2}), finished));
            break;
        case 6:
            // Unlike the others, this shift is not undone: the dialog stays one picture height
            // higher and only the delay runs.
            setPositionY(getPositionY() + h);
            runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), finished));
            break;
        default:  // 0, 4, 5 and any value without an entrance of its own drop in from above
            setPositionY(getPositionY() + h);
            runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, {0, -h / 2}),
                                               engine::MoveBy::create(0.3f, {0, -h / 2}), finished));
            break;
    }
}

std::string PopMsgLayer::getContentString() const {
    if (bitmapContent_) return contentBM_ ? contentBM_->getString() : std::string();
    return content_ ? content_->getString() : std::string();
}

void PopMsgLayer::setContentString(const std::string& text) {
    if (bitmapContent_) {
        if (contentBM_) contentBM_->setString(text);
    } else if (content_) {
        content_->setString(text);
    }
}

void PopMsgLayer::showButtons(bool visible) {
    for (const engine::RefPtr<engine::MenuItem>& item : buttons_) item->setVisible(visible);
}

// --- input ----------------------------------------------------------------------

void PopMsgLayer::buttonCallback(engine::Ref* sender) {
    auto* item = static_cast<engine::Node*>(sender);
    engine::RefPtr<PopMsgLayer> keep(this);
    // In typing mode the button tagged 0 means "go on". It cuts a timed wait short or releases a
    // message waiting for a button, and only on the last message does it go on to report and
    // close. Other tags do so at once.
    if (item->getTag() == 0 && typing_ && current_) {
        VxMsg* msg = current_.get();
        if (msg->m_nState > VxMsg::kFinished) {
            msg->m_nState = VxMsg::kFinished;
            return;
        }
        if (msg->m_nState != VxMsg::kWaitButton) return;  // still typing or moving on
        msg->m_nState = VxMsg::kFinished;
        if (!isLastMsg()) return;
    }
    // Reported before closing, while the item's tag is at hand. Under kUseCallback the close then
    // reports kClosedTag too, so one press calls the callback twice.
    report(item);
    closeMsgLayer();
}

bool PopMsgLayer::onTouchBegan(const engine::Touch& touch) {
    lastTouchX_ = static_cast<int>(touch.getLocation().x);
    lastTouchY_ = static_cast<int>(touch.getLocation().y);
    // Claimed always, so nothing below ever sees it; it acts when the finger lifts.
    return true;
}

void PopMsgLayer::onTouchEnded(const engine::Touch& touch) {
    onTouchTap(touch);
}

void PopMsgLayer::onTouchTap(const engine::Touch& touch) {
    lastTouchX_ = static_cast<int>(touch.getLocation().x);
    lastTouchY_ = static_cast<int>(touch.getLocation().y);
    if (useKind_ == kUseModal) return;
    engine::RefPtr<PopMsgLayer> keep(this);
    if (typing_) {
        // A tap skips the timed wait but not the typing. If that was the last message, the test
        // below closes the dialog within the same tap; otherwise the next update moves on.
        if (current_ && current_->m_nKind == VxMsg::kKindTimed && current_->m_nState > VxMsg::kFinished)
            current_->m_nState = VxMsg::kFinished;
        if (!msgs_.empty()) {
            const VxMsg* last = msgs_.back().get();
            if (last->m_nKind == VxMsg::kKindTimed && last->m_nState == VxMsg::kFinished) closeMsgLayer();
        }
        return;
    }
    if (!touchKeepsOpen_ && entranceFinished_) {
        // The node only carries the tag to the callback, which expects a node as it gets from a
        // button.
        engine::Node* node = engine::Node::create();
        node->setTag(touchTag_);
        report(node);
        closeMsgLayer();
    }
}

void PopMsgLayer::keyBackClicked() {
    // A modal dialog ignores Back just as it ignores taps, while its buttons still close it.
    if (useKind_ != kUseModal) closeMsgLayer();
}

void PopMsgLayer::report(engine::Node* node) {
    if (!callback_) return;
    const Callback callback = callback_;  // the owner may replace it while called
    callback(node);
}

// --- closing ---------------------------------------------------------------------

void PopMsgLayer::onExit() {
    // Taken off a parent that stays: closed while its owner lives. A parent
    // that leaves as well means the scene is being torn down.
    const bool closed = getParent() && getParent()->isRunning();
    engine::Layer::onExit();
    // If the parent is leaving too, nothing happens here and the destructor does the rest without
    // the callback.
    if (closed && !acted_) actOnClose(true);
}

void PopMsgLayer::actOnClose(bool ownerAlive) {
    // Set before acting, so that a callback that closes the dialog again cannot start the action a
    // second time.
    acted_ = true;
    switch (useKind_) {
        case kUseBattle:
            advanceBattleState();
            break;
        case kUseCallback:
            // Torn down with its scene, the owner of the callback is gone.
            if (ownerAlive) {
                engine::Node* node = engine::Node::create();
                node->setTag(kClosedTag);
                report(node);
            }
            break;
        default:
            break;  // 2, 3, 4 and 99 do nothing
    }
}

void PopMsgLayer::advanceBattleState() const {
    // The battles keep their step in the one global state, so the dialog needs
    // neither battle class.
    GlobalState& global = VxFunc::state();
    // A reference, so the assignment at the end changes the global step of the battle chosen here.
    int& state = VxFunc::getGInt(GInt::BattleKind) == BattleKind::kTeamWar ? global.teamWarState
                                                                           : global.teamBattleState;
    // Tested before the step changes, since closing turns 1 into 2. Only this step hands the last
    // touch position on.
    if (state == 1) {
        VxFunc::setGInt(GInt::TouchX, lastTouchX_);
        VxFunc::setGInt(GInt::TouchY, lastTouchY_);
    }
    state = nextBattleState(state);
}
