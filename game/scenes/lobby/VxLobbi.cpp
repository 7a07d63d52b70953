// The lobby screen: kind buttons, the search boxes, ten list buttons in two
// rows, paging, the list request and its answer, and what a pick does in each
// of the two lobbies.
#include "game/scenes/lobby/VxLobbi.h"

#include <algorithm>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/NineSlice.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/league/VxLgInfo.h"
#include "game/scenes/select/SelectScene.h"
#include "game/ui/PictureButton.h"
#include "game/ui/VxDialogs.h"

namespace {

// Runs the lobby screen from its first drawing to the moment a picked army is handed over. A press
// goes through menuCallback, which sets the kind or page and calls getHttpEnemyList; that locks
// the screen, and the answer handler stores the new list text and total before setBusy(false)
// unlocks and redraws. The kind, page, total and list text are the shared state, and setFriendBtn
// and setBattleList turn them into what is seen. createMenu has to run before createTtfMsg, which
// ends by looking its buttons up by tag. The two subclasses supply the description, the province,
// the scene behind Back and the meaning of a pick.
constexpr int kLeaguePopupZOrder = 12;

// Numbers of texts, turned into words by getDataEnv, or by formatEnv where the text takes values
// such as the page and the page count.
constexpr int kTextWaiting = 477;
constexpr int kTextNoAnswer = 487;
constexpr int kTextBadSearch = 488;
constexpr int kTextPage = 400;
constexpr int kTextSearch = 483;
constexpr int kTextRefresh = 516;
constexpr int kTextNameCaption = 481;
constexpr int kTextNameHint = 482;
constexpr int kTextMailCaption = 484;
constexpr int kTextMailHint = 485;
constexpr int kTextProvinceNames = 720;  // + n: the name of province n

const engine::Color3B kStatusColor{255, 0, 0};
const engine::Color3B kInfoColor{153, 51, 0};
const engine::Color3B kCaptionColor{0, 153, 204};
const engine::Color3B kPageColor{102, 51, 0};

// Layout, in design units from the lower-left corner of the play area.
constexpr float kStatusY = 304;
constexpr float kKindRowY = 274;
constexpr float kSubRowY = 240;
constexpr float kInfoY = 210;
constexpr float kInfoHeight = 22;
constexpr float kListRow1Y = 160;
constexpr float kListRow2Y = 94;
constexpr float kListX0 = 56;
constexpr float kListStep = 92;
constexpr float kBottomY = 25;
// A button's pictures take z-orders 0 to 2; what it shows goes above.
constexpr int kOverPictures = 3;
constexpr float kCaptionMargin = 6;

const LobbyScreen::Pictures kKindButton{"btn7630.png", "btn7630p.png", "btn7630d.png"};
const LobbyScreen::Pictures kSmallButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};
const LobbyScreen::Pictures kListButton{"btnother.png", "btnotherp.png", "btnotherd.png"};
const LobbyScreen::Pictures kBackButton{"btn_10045.png", "btn_10045p.png", "btn_10045d.png"};
const LobbyScreen::Pictures kPrevButton{"btnpre.png", "btnprep.png", "btnpred.png"};
const LobbyScreen::Pictures kNextButton{"btnnext.png", "btnnextp.png", "btnnextd.png"};

// Half-open range: with ten buttons it accepts 6001 to 6010 and rejects 6011.
bool isListTag(int tag) {
    return tag >= LobbyScreen::kListTag && tag < LobbyScreen::kListTag + LobbyRules::kPageSize;
}

// Both ends are included. The tag alone decides two things: createMenu puts the button in the
// lower row, and setFriendBtn shows it only while a sub-kind is chosen.
bool isSubRowTag(int tag) {
    return tag >= 9801 && tag <= 9806;
}

}  // namespace

// --- building -------------------------------------------------------------------

void LobbyScreen::resetFields() {
    // design() is virtual and may depend on fields of the subclass, so a subclass has to fill
    // those before it calls this method.
    m_design = design();
    // Starting in the search kind is what lets the screen open without a request: a search waits
    // for its button.
    m_nKind = LobbyRules::kSearchKind;
    m_nPage = 1;
    m_nTotal = 0;
    m_strList.clear();
    m_bBusy = false;
    m_bLeaving = false;
}

void LobbyScreen::initBG() {
    addBackground("mg014.png", false);
}

// Makes a button at an offset from the play area's corner and adds it to the menu. A text of 0
// leaves it without a caption, as for the arrows and the list buttons. It returns null when the
// picture button or the menu is missing, so callers that go on to use the item must check.
engine::MenuItem* LobbyScreen::addButton(int tag, const Pictures& pictures, int text, float x, float y) {
    engine::MenuItemImage* item = pictureButton(pictures.normal, pictures.pressed, pictures.disabled,
                                                engine::menuCallback(this, &LobbyScreen::menuCallback));
    if (!item || !m_pMenu) return nullptr;
    item->setTag(tag);
    item->setPosition(VxFunc::getZeroDesion() + engine::Vec2(x, y));
    if (text > 0) {
        // The province lobby's Back caption is a pattern that takes the province's name; other
        // captions are plain texts.
        const std::string caption = m_design.province && tag == kBackTag
                                        ? VxFunc::formatEnv(text, provinceName())
                                        : VxFunc::getDataEnv(text);
        if (engine::Label* label = makeLabel(caption, 16, 1)) {
            const engine::Size size = item->getContentSize();
            label->setPosition(size.width / 2, size.height / 2);
            // The label is centred, so the margin of 6 leaves 3 units free on either side.
            fitToWidth(label, size.width - kCaptionMargin);
            item->addChild(label, kOverPictures);
        }
    }
    m_pMenu->addChild(item);
    return item;
}

// Builds the buttons from the design, so the two lobbies differ here by their data alone. Nothing
// is hidden or disabled yet; setFriendBtn and setBattleList do that once the labels and boxes
// exist.
void LobbyScreen::createMenu() {
    m_pMenu = engine::Menu::create();
    if (!m_pMenu) return;
    m_pMenu->setPosition(0, 0);
    // The main kinds along the top, the sub-kinds below them.
    float mainX = 46;
    // Each row has its own running x, so kinds of both rows may be mixed in the design: main
    // buttons land at 46, 126, 206 and small ones at 36, 92, 148.
    float subX = 36;
    for (const LobbyRules::KindButton& b : m_design.kinds) {
        if (isSubRowTag(b.tag)) {
            addButton(b.tag, kSmallButton, b.text, subX, kSubRowY);
            subX += 56;
        } else {
            addButton(b.tag, kKindButton, b.text, mainX, kKindRowY);
            mainX += 80;
        }
    }
    // mainX already stands one step past the last main kind, so the way home continues that row.
    if (m_design.homeText > 0) addButton(kHomeTag, kKindButton, m_design.homeText, mainX, kKindRowY);
    addButton(kSearchTag, kSmallButton, kTextSearch, 442, kSubRowY);
    for (int i = 0; i < LobbyRules::kPageSize; ++i) {
        // Column centres come out at 56, 148, 240, 332 and 424. Buttons 0 to 4 fill the upper row,
        // 5 to 9 the lower one.
        const float x = kListX0 + kListStep * static_cast<float>(i % 5);
        engine::MenuItem* item = addButton(kListTag + i, kListButton, 0, x, i < 5 ? kListRow1Y : kListRow2Y);
        if (!item) continue;
        const engine::Size size = item->getContentSize();
        // Heights and tags run in parallel: the name sits at 44, the line at 27 and the state at
        // 11. Keep the two arrays in the same order.
        const float ys[] = {44, 27, 11};
        const int tags[] = {kNameLabelTag, kLineLabelTag, kStateLabelTag};
        for (int k = 0; k < 3; ++k) {
            // The labels start empty; setBattleList finds them again by tag and fills them, so the
            // buttons are built once and reused for every page.
            if (engine::Label* label = makeLabel("", k == 0 ? 14 : 12, 1)) {
                label->setDimensions({size.width - 8, 16});
                label->setHorizontalAlignment(engine::TextHAlignment::Center);
                label->setVerticalAlignment(engine::TextVAlignment::Center);
                label->setShrinkToFit(8);
                label->setPosition(size.width / 2, ys[k]);
                item->addChild(label, kOverPictures, tags[k]);
            }
        }
        // This invisible label carries the record's data as text. pickButton reads it back from
        // the pressed button, so a pick needs no index into the list.
        if (engine::Label* hidden = makeLabel("", 12)) {
            hidden->setVisible(false);
            item->addChild(hidden, kOverPictures, kHiddenLabelTag);
        }
    }
    addButton(kBackTag, kBackButton, m_design.backText, 240, kBottomY);
    addButton(kPrevTag, kPrevButton, 0, 30, kBottomY);
    addButton(kNextTag, kNextButton, 0, 450, kBottomY);
    addButton(kRefreshTag, kSmallButton, kTextRefresh, 380, kBottomY);
    addChild(m_pMenu, kMenuZOrder);
}

// Makes one search box and adds it to the layer. It returns null if the box can't be created, and
// the code that uses the boxes checks for that.
engine::EditBox* LobbyScreen::addBox(int tag, int hint, size_t length, float x, float width) {
    engine::EditBox* box =
        engine::EditBox::create(engine::Size(width, 28), engine::NineSlice::create("inputbg.png"));
    if (!box) return nullptr;
    box->setTag(tag);
    box->setFont(VxFunc::getFontName(), static_cast<float>(VxFunc::getFontSizeVX(16, 1)));
    box->setFontColor(engine::Color3B::BLACK);
    box->setPlaceHolder(VxFunc::getDataEnv(hint));
    box->setMaxLength(static_cast<int>(length));
    box->setInputMode(tag == kMailBoxTag ? engine::EditBoxInputMode::EmailAddress
                                         : engine::EditBoxInputMode::SingleLine);
    box->setReturnType(engine::EditBoxReturnType::Done);
    // With the anchor at the middle of the left side, x is the left edge: the name box spans 62 to
    // 162, and the mail caption starts at 170.
    box->setAnchorPoint({0, 0.5f});
    box->setPosition(VxFunc::getZeroDesion() + engine::Vec2(x, kSubRowY));
    addChild(box, kMenuZOrder);
    return box;
}

// Adds the texts and search boxes, then brings the whole screen into its first state. It relies on
// the menu being there, since the two calls at the end reach the buttons through it.
void LobbyScreen::createTtfMsg() {
    const engine::Vec2 zero = VxFunc::getZeroDesion();
    // Shared by the left-aligned texts: x is where the text begins and y its middle. It gives null
    // when no label could be made, which the callers allow for.
    auto label = [this, &zero](const std::string& text, int size, engine::Color3B colour, float x, float y) {
        engine::Label* l = makeLabel(text, size);
        if (!l) return l;
        l->setColor(colour);
        l->setAnchorPoint({0, 0.5f});
        l->setPosition(zero + engine::Vec2(x, y));
        addChild(l, kMenuZOrder);
        return l;
    };
    const std::string start = m_design.province ? VxFunc::formatEnv(m_design.startText, provinceName())
                                                : VxFunc::getDataEnv(m_design.startText);
    m_pStatus = label(start, 18, kStatusColor, 10, kStatusY);
    if (m_pStatus) m_pStatus->setDimensions({460, 0});
    // The server's line about the list: kept to one row above the list, however long.
    m_pInfo = label("", 18, kInfoColor, 10, kInfoY);
    if (m_pInfo) {
        m_pInfo->setDimensions({460, kInfoHeight});
        m_pInfo->setShrinkToFit(9);
    }
    m_pNameCaption = label(VxFunc::getDataEnv(kTextNameCaption), 16, kCaptionColor, 8, kSubRowY);
    m_pNameBox = addBox(kNameBoxTag, kTextNameHint, LobbyRules::kNameLength, 62, 100);
    m_pMailCaption = label(VxFunc::getDataEnv(kTextMailCaption), 16, kCaptionColor, 170, kSubRowY);
    m_pMailBox = addBox(kMailBoxTag, kTextMailHint, LobbyRules::kMailLength, 232, 180);
    // No field keeps this label; setBattleList finds it among the layer's children by
    // kPageLabelTag.
    if (engine::Label* page = makeLabel("", 14)) {
        page->setColor(kPageColor);
        page->setPosition(zero + engine::Vec2(100, kBottomY));
        addChild(page, kMenuZOrder, kPageLabelTag);
    }
    // The order matters: setFriendBtn empties the list and the total, and setBattleList then draws
    // from them.
    setFriendBtn();
    setBattleList();
    // Nothing is asked on entry.
}

// The names lie in a row of text numbers, so province 3 reads text 723.
std::string LobbyScreen::provinceName() const {
    return VxFunc::getDataEnv(kTextProvinceNames + province());
}

// Gives null before the menu exists or for a tag this lobby has no button for, such as the home
// button without a home text. Callers must test the result.
engine::MenuItem* LobbyScreen::getItem(int tag) const {
    return m_pMenu ? m_pMenu->getChildByTag<engine::MenuItem>(tag) : nullptr;
}

// --- kinds and the list -----------------------------------------------------------

void LobbyScreen::setFriendBtn() {
    m_nTotal = 0;
    m_strList.clear();
    for (const LobbyRules::KindButton& b : m_design.kinds) {
        if (engine::MenuItem* item = getItem(b.tag)) {
            // The button of the chosen kind is disabled, which both marks it and keeps it from
            // being pressed again.
            item->setEnabled(!m_bBusy && b.kind != m_nKind);
            if (isSubRowTag(b.tag)) item->setVisible(LobbyRules::isSubKind(m_nKind));
        }
    }
    const bool search = m_nKind == LobbyRules::kSearchKind;
    for (engine::Node* node : std::initializer_list<engine::Node*>{m_pNameBox, m_pMailBox, m_pNameCaption,
                                                                   m_pMailCaption, getItem(kSearchTag)})
        if (node) node->setVisible(search);
    // Kind 0 has no page buttons, so this button is its way to ask for the list again.
    if (engine::MenuItem* refresh = getItem(kRefreshTag)) refresh->setVisible(m_nKind == 0);
    if (m_pInfo) m_pInfo->setVisible(LobbyRules::isSubKind(m_nKind));
}

// Redraws the ten buttons and the paging from the list text, the page, the total and the busy
// flag. It sends nothing and changes none of them, so it may be called again at will.
void LobbyScreen::setBattleList() {
    const std::vector<LobbyRules::Record> records = LobbyRules::readRecords(m_strList);
    const std::string own = koVxEvn.getStringForKey("ARMY_NAME");
    for (int i = 0; i < LobbyRules::kPageSize; ++i) {
        engine::MenuItem* item = getItem(kListTag + i);
        if (!item) continue;
        // Buttons past the last record get an empty hidden text and are disabled. With 7 records,
        // buttons 7 to 9 are cleared, so nothing from an earlier page can be picked there.
        const bool filled = static_cast<size_t>(i) < records.size();
        LobbyRules::Look look;
        std::string hidden;
        if (filled) {
            look = LobbyRules::lookOf(records[static_cast<size_t>(i)], m_design, m_nKind, own);
            hidden = LobbyRules::hiddenText(records[static_cast<size_t>(i)], m_design);
        }
        auto set = [item](int tag, const std::string& text, engine::Color3B colour) {
            if (auto* l = item->getChildByTag<engine::Label>(tag)) {
                l->setString(text);
                l->setColor(colour);
            }
        };
        set(kNameLabelTag, look.name, look.nameColor);
        set(kLineLabelTag, look.line, look.lineColor);
        set(kStateLabelTag, look.state, look.stateColor);
        set(kHiddenLabelTag, hidden, engine::Color3B::WHITE);
        item->setEnabled(!m_bBusy && filled && look.pickable);
    }
    // The page buttons: none in kind 0, in a search only once it found armies.
    const bool paged = m_nKind != 0 && (m_nKind != LobbyRules::kSearchKind || m_nTotal > 0);
    if (engine::MenuItem* prev = getItem(kPrevTag)) {
        prev->setVisible(paged);
        prev->setEnabled(!m_bBusy && m_nPage != 1);
    }
    if (engine::MenuItem* next = getItem(kNextTag)) {
        next->setVisible(paged);
        next->setEnabled(!m_bBusy && LobbyRules::hasNextPage(m_nPage, m_nTotal));
    }
    // The label can be visible yet blank: outside a search it is shown before a total is known,
    // and a total of 0 gives no page text.
    if (auto* page = getChildByTag<engine::Label>(kPageLabelTag)) {
        page->setVisible(paged);
        page->setString(m_nTotal > 0 ? VxFunc::formatEnv(kTextPage, m_nPage, LobbyRules::pageCount(m_nTotal))
                                     : std::string());
    }
}

// Locks or unlocks the menu and the search boxes. Unlocking also redraws the list, which is how a
// fresh answer reaches the screen.
void LobbyScreen::setBusy(bool busy) {
    // The flag has to change before setBattleList runs, since that method keeps the buttons
    // disabled while it is set.
    m_bBusy = busy;
    if (!m_pMenu) return;
    // This switches the menu's children alike. On unlocking, that would also enable the chosen
    // kind, empty list buttons and arrows with nowhere to go, so the steps below set those again.
    VxFunc::setMenuChildrenEnable(m_pMenu, !busy);
    for (engine::EditBox* box : {m_pNameBox, m_pMailBox})
        if (box) box->setEnabled(!busy);
    if (busy) return;
    // Back on: each button as its kind and the list say.
    for (const LobbyRules::KindButton& b : m_design.kinds)
        if (engine::MenuItem* item = getItem(b.tag)) item->setEnabled(b.kind != m_nKind);
    setBattleList();
}

void LobbyScreen::showStatus(const std::string& text) {
    if (m_pStatus) m_pStatus->setString(text);
}

// Switches to another kind at page 1. A search then stops and waits for its button, while other
// kinds ask for their list at once.
void LobbyScreen::chooseKind(int kind) {
    m_nKind = kind;
    m_nPage = 1;
    // Reads m_nKind, so it comes after the assignment; it also clears the old kind's list.
    setFriendBtn();
    setBattleList();
    if (kind == LobbyRules::kSearchKind) {
        // A fresh search: both boxes empty.
        for (engine::EditBox* box : {m_pNameBox, m_pMailBox})
            if (box) box->setText("");
        return;
    }
    getHttpEnemyList();
}

// Shows the ladder from the kept first page when there is one, without a request. Going back to
// page 1 is part of this, since no other page is kept.
void LobbyScreen::showLadder() {
    m_nKind = LobbyRules::kLadderKind;
    m_nPage = 1;
    setFriendBtn();
    const std::string& cached = VxFunc::getGString(GString::EnemyList);
    // Empty text means nothing is kept. An accepted but empty list is stored the same way, so the
    // next press asks again.
    if (cached.empty()) {
        setBattleList();
        getHttpEnemyList();
        return;
    }
    // The kept list and total go in after setFriendBtn, which would have cleared them.
    m_strList = cached;
    m_nTotal = VxFunc::getGInt(GInt::EnemyListTotal);
    showStatus(VxFunc::getDataEnv(LobbyRules::listedText(m_nKind)));
    setBattleList();
}

void LobbyScreen::search() {
    if (m_nKind != LobbyRules::kSearchKind) return;
    const std::string name = m_pNameBox ? m_pNameBox->getText() : std::string();
    const std::string mail = m_pMailBox ? m_pMailBox->getText() : std::string();
    // A refused search sends nothing and leaves the shown list and page as they were.
    if (!LobbyRules::searchAllowed(name, mail)) {
        showStatus(VxFunc::getDataEnv(kTextBadSearch));
        return;
    }
    showStatus("");
    // An earlier search may have been paged forward; a new one starts from the front.
    m_nPage = 1;
    getHttpEnemyList();
}

// Asks for the current kind and page; callers set both beforehand. The boxes are read here again,
// so paging through a search sends their text with each page, and other kinds send empty strings.
void LobbyScreen::getHttpEnemyList() {
    const bool search = m_nKind == LobbyRules::kSearchKind;
    const std::string name = search && m_pNameBox ? m_pNameBox->getText() : std::string();
    const std::string mail = search && m_pMailBox ? m_pMailBox->getText() : std::string();
    // Locked before sending, so the kind and page still match the request when the handler uses
    // them. The handler's setBusy(false) is the counterpart.
    setBusy(true);
    showStatus(VxFunc::getDataEnv(kTextWaiting));
    VxRequest::send(m_design.pathText, LobbyRules::listLine(m_design, m_nPage, m_nKind, name, mail, province()),
                    m_design.tag, this, &LobbyScreen::onHttpRequestCompletedEnemyList);
}

// Nothing changes the kind or the page while a request is out: every button waits for it.
void LobbyScreen::onHttpRequestCompletedEnemyList(engine::HttpClient*, engine::HttpResponse* response) {
    // Going on would end in setBusy(false) and bring the buttons back during a scene change.
    if (m_bLeaving) return;
    const LobbyRules::ListAnswer answer = LobbyRules::readList(VxRequest::decodeAnswer(response));
    // Cleared for every outcome, so a failed request leaves blank buttons and not the previous
    // page under a new page number.
    m_nTotal = 0;
    m_strList.clear();
    switch (answer.outcome) {
        case AnswerOutcome::NoAnswer:
            showStatus(VxFunc::getDataEnv(kTextNoAnswer));
            break;
        case AnswerOutcome::Refused:
        case AnswerOutcome::Malformed:
            showStatus(answer.message);
            // Here an empty info keeps the line already shown, whereas an accepted answer replaces
            // it even with an empty one.
            if (!answer.info.empty() && m_pInfo) m_pInfo->setString(answer.info);
            break;
        case AnswerOutcome::Accepted:
            m_nTotal = answer.total;
            m_strList = answer.list;
            // The ladder's first page is kept for the run: its button shows it again.
            if (m_design.ladderCache && m_nKind == LobbyRules::kLadderKind && m_nPage == 1) {
                // The list and its total are kept together, because showLadder needs both to draw
                // the paging.
                VxFunc::setGString(GString::EnemyList, answer.list);
                VxFunc::setGInt(GInt::EnemyListTotal, answer.total);
            }
            showStatus(VxFunc::getDataEnv(LobbyRules::listedText(m_nKind)));
            if (m_pInfo) m_pInfo->setString(answer.info);
            break;
    }
    // Reached from each outcome above; it unlocks the screen and draws the list just stored.
    setBusy(false);
}

// --- presses -----------------------------------------------------------------------

void LobbyScreen::menuCallback(engine::Ref* sender) {
    // Holds even if a press arrives from a button that was not disabled.
    if (m_bBusy || m_bLeaving) return;
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // List buttons go first because their tags form a range; the rest are single tags or come from
    // the design.
    if (isListTag(tag)) {
        pickButton(tag);
        return;
    }
    switch (tag) {
        case kBackTag:
            leave(backTarget());
            return;
        case kHomeTag:
            if (m_design.homeText > 0) {
                leave(SceneId::BaseArea);
                return;
            }
            break;
        case kSearchTag:
            search();
            return;
        // Sends the same kind and page again.
        case kRefreshTag:
            getHttpEnemyList();
            return;
        case kPrevTag:
        case kNextTag:
            // Going back from page 1 stays at 1, and going on from 3 gives 4. There is no upper
            // limit here: setBattleList disables the next button when hasNextPage says there is
            // none.
            m_nPage = std::max(1, m_nPage + (tag == kNextTag ? 1 : -1));
            getHttpEnemyList();
            return;
        default:
            break;
    }
    // What is left can only be a kind, whose tags the design defines. The ladder goes through its
    // kept page only if the design allows that.
    for (const LobbyRules::KindButton& b : m_design.kinds) {
        if (b.tag != tag) continue;
        if (b.kind == LobbyRules::kLadderKind && m_design.ladderCache)
            showLadder();
        else
            chooseKind(b.kind);
        return;
    }
}

// Turns the pressed button back into a record by reading its own labels, then lets the subclass
// act on it.
void LobbyScreen::pickButton(int tag) {
    engine::MenuItem* item = getItem(tag);
    auto* hidden = item ? item->getChildByTag<engine::Label>(kHiddenLabelTag) : nullptr;
    auto* name = item ? item->getChildByTag<engine::Label>(kNameLabelTag) : nullptr;
    // Empty hidden text marks a button without a record.
    if (!hidden || hidden->getString().empty()) return;
    pick(LobbyRules::readHidden(hidden->getString()), name ? name->getString() : std::string());
}

// Same guards as the buttons, and an open notice also holds the key back so the lobby isn't left
// underneath it.
void LobbyScreen::keyBackClicked() {
    if (m_bBusy || m_bLeaving || VxDialogs::isNoticeOpen(this)) return;
    leave(backTarget());
}

// Locks the screen and marks it as leaving, so presses, the Back key and a late answer are
// ignored. The callback undoes both, and its setBusy(false) redraws the list still held.
void LobbyScreen::leave(SceneId id) {
    setBusy(true);
    m_bLeaving = true;
    Navigation::replaceScene(id, this, [this] {
        m_bLeaving = false;
        setBusy(false);
    });
}

// --- the open lobby ------------------------------------------------------------------

int VxLobbi::sceneNumber() const {
    return SceneNum::kShopsAndLobby;
}

// The next scene gets the opponent through the global values, so they must all be written before
// leave().
void VxLobbi::pick(const LobbyRules::Pick& picked, const std::string& name) {
    VxFunc::setGString(GString::OpponentKey, picked.key);
    VxFunc::setGString(GString::OpponentName, name);
    VxFunc::setGInt(GInt::OpponentLevel, picked.level);
    VxFunc::setGInt(GInt::OpponentCost1, picked.cost1);
    VxFunc::setGInt(GInt::OpponentCost2, picked.cost2);
    // Figure k goes to the value k places after OpponentFigure1, so figures[2] lands two after it.
    // The enumerators have to stay consecutive and at least as many as the figures.
    for (size_t k = 0; k < picked.figures.size(); ++k)
        VxFunc::setGInt(static_cast<GInt>(static_cast<int>(GInt::OpponentFigure1) + static_cast<int>(k)),
                        picked.figures[k]);
    SelectScene::sm_nUseKind = SelectRules::kOnlineKind;
    leave(SceneId::SelectScene);
}

SceneId VxLobbi::backTarget() const {
    return SceneId::BaseArea;
}

// --- the province lobby --------------------------------------------------------------

int VxLobbyZhou::sceneNumber() const {
    return SceneNum::kLobbyZhou;
}

void VxLobbyZhou::resetFields() {
    // Both fields come before the base call, because that call runs design(), which reads
    // m_bLeagueWar.
    m_nProvince = VxFunc::getGInt(GInt::Province);
    // Only the value 2 means a league war; any other gives the ordinary province lobby.
    m_bLeagueWar = VxFunc::getGInt(GInt::ProvinceLeagueWar) == 2;
    LobbyScreen::resetFields();
}

LobbyRules::Design VxLobbyZhou::design() const {
    return LobbyRules::provinceLobby(m_bLeagueWar);
}

// In the league list a pick opens a popup over the lobby; in the other kinds it leaves for the
// army's information scene.
void VxLobbyZhou::pick(const LobbyRules::Pick& picked, const std::string& /*name*/) {
    if (getKind() == LobbyRules::kLeagueKind) {
        if (!picked.isLeague()) return;
        // create() takes no arguments, so the chosen league and the flag are set before the popup
        // is made.
        VxFunc::setGString(GString::ChosenLeague, picked.mark);
        // The league, to look at only: no applying from here.
        VxLgInfo::m_nUseFlag = 1;
        VxLgInfo* popup = VxLgInfo::create();
        if (!popup) return;
        // Locked only once the popup exists; a failed creation returns earlier and leaves the
        // lobby usable. The popup's callback unlocks it.
        setBusy(true);
        popup->setCallbackFunc([this](engine::Node*) { setBusy(false); });
        addChild(popup, kLeaguePopupZOrder);
        return;
    }
    // Writes back the province read when the lobby started, so the next scene sees that one even
    // if the global value has changed since.
    VxFunc::setGInt(GInt::Province, m_nProvince);
    VxFunc::setGString(GString::OpponentKey, picked.key);
    leave(SceneId::ArmyInfo);
}

SceneId VxLobbyZhou::backTarget() const {
    return SceneId::Zhou;
}
