// The owned-equipment list: its entries and pages, the chosen piece, taking it
// off, the level-up quote and level-up, saving the choice, and the four answers
// read into values. Nothing local changes before the server has accepted it.
#include "game/ui/VxMyEquList.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/core/VxSceneLayer.h"
#include "game/data/VxEquData.h"
#include "game/data/VxEquDataM.h"
#include "game/net/FieldSplit.h"
#include "game/ui/PictureButton.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kPathChange = 1082;
constexpr int kPathQuote = 1085;
constexpr int kPathLevelUp = 1086;
constexpr int kPathHelp = 509;

// Text numbers for getDataEnv and formatEnv. Those marked with a range or a sum are bases: an
// index is added to them, so the texts behind them must stay consecutive and in the order of the
// index.
constexpr int kTextOk = 50;
constexpr int kTextNo = 51;
constexpr int kTextLevel = 102;
constexpr int kTextTalking = 350;
constexpr int kTextPage = 400;
constexpr int kTextTakeOff = 404;
constexpr int kTextNoAnswer = 487;
constexpr int kTextUnreadable = 508;
constexpr int kTextYes = 648;
constexpr int kTextDecline = 649;
constexpr int kTextOreNames = 1000;  // 1000 + ore kind
constexpr int kTextTitle = 1063;
constexpr int kTextCaptions = 1064;  // 1064…1073
constexpr int kTextWornBy = 1077;
constexpr int kTextAll = 1078;
constexpr int kTextUsable = 1079;
constexpr int kTextChosen = 1080;
constexpr int kTextNotUsable = 1081;
constexpr int kTextInWork = 1083;
constexpr int kTextCanLevelUp = 1087;
constexpr int kTextTooLittleExp = 1088;
constexpr int kTextTooLittleOre = 1089;
constexpr int kTextOreNeed = 1090;
constexpr int kTextNewValues = 1091;  // 1091…1100
constexpr int kTextHelp = 1101;
constexpr int kTextLevelUp = 1105;

const engine::Color3B kStatusColor{255, 0, 0};
// On the navy half of the panel.
const engine::Color3B kNameColor{255, 204, 51};
const engine::Color3B kStateColor{255, 255, 153};
// On the parchment half.
const engine::Color3B kShownNameColor{153, 51, 0};
const engine::Color3B kCaptionColor{102, 68, 34};
const engine::Color3B kValueColor{51, 34, 17};
constexpr engine::Color3B kQuoteColor{51, 102, 153};
constexpr engine::Color3B kHelpColor{51, 102, 204};

// The chosen piece's ten values in caption order, and how each is written.
struct ShownValue {
    const char* name;  // nullptr: the level
    // A true here puts "+" before the number, so 12 is shown as "+12"; the level and "exp" are
    // shown bare.
    bool plus;
};
// The position in this table ties three things together: the caption text kTextCaptions + i, the
// value label tagged kValueTag + i, and the column, where 0 to 4 stand left and 5 to 9 right.
// Moving a row here means moving its caption text too.
constexpr ShownValue kShownValues[VxMyEquList::kValueCount] = {
    {nullptr, false}, {"a", true}, {"fara", true}, {"cea", true}, {"speed", true},
    {"exp", false},   {"d", true}, {"fard", true}, {"ced", true}, {"luck", true},
};

constexpr float kEntryW = 110;
constexpr float kEntryH = 50;

// Callers test the result, because a label that could not be made comes back as null. Without a
// parent the label is returned neither placed nor added. The default anchorX of 0.5 centres the
// text on x, while 0 makes x its left edge.
engine::Label* addLabel(engine::Node* parent, const std::string& text, int size, float x, float y,
                        float anchorX = 0.5f, int tag = -1) {
    engine::Label* label = VxPanel::gameLabel(text, size);
    if (!label || !parent) return label;
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(x, y);
    parent->addChild(label, 4, tag);
    return label;
}

// At most count whole numbers of a "_" list, 0 for the missing ones.
template <size_t N>
std::array<int, N> readAmounts(const std::string& text, size_t* read = nullptr) {
    std::array<int, N> out{};
    const std::vector<std::string> parts = FieldSplit::split(text, '_');
    const size_t n = std::min(parts.size(), N);
    for (size_t i = 0; i < n; ++i) out[i] = VxFunc::toInt(parts[i]);
    // Reports how many parts the text had, not how many were kept, so a caller can tell a missing
    // amount from a real 0. With N = 4, "5_0_12" gives 5, 0, 12, 0 and a read of 3.
    if (read) *read = parts.size();
    return out;
}

// Items joined by ",", four to a line.
std::string joinFour(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The break replaces the comma before items 4, 8 and so on: five items a to e give
        // "a,b,c,d^e". The "^" becomes a line break later, in showQuote.
        if (i > 0) out += i % 4 == 0 ? "^" : ",";
        out += items[i];
    }
    return out;
}

// Entries keep positions, not pointers, and this turns one back into a piece. A position outside
// the list gives nullptr, which the drawing code takes as nothing to show. The pointer is borrowed
// from G_aEquData, so don't keep it beyond a change of that list.
const VxEquData* ownedAt(int pos) {
    return pos >= 0 && static_cast<size_t>(pos) < G_aEquData.size()
               ? G_aEquData[static_cast<size_t>(pos)].get()
               : nullptr;
}

const VxEquDataM* catalogueAt(int pos) {
    return pos >= 0 && static_cast<size_t>(pos) < G_aEquDataM.size()
               ? G_aEquDataM[static_cast<size_t>(pos)].get()
               : nullptr;
}

}  // namespace

// --- rules --------------------------------------------------------------------------

bool VxMyEquList::isUsable(const std::string& canList, int skillKind) {
    // "0" stands for every skill kind. Other lists are numbers joined by "-", and the extra "-" at
    // both ends makes whole numbers match: "1-12" becomes "-1-12-", which contains "-12-" but not
    // "-2-".
    if (canList == "0") return true;
    return ("-" + canList + "-").find("-" + std::to_string(skillKind) + "-") != std::string::npos;
}

// Walks the owned pieces in their own order and keeps those whose catalogue record has the wanted
// type; a piece without a catalogue record is skipped. Entries hold positions into G_aEquData and
// G_aEquDataM, so they have to be built again if either list is reordered or shortened.
std::vector<VxMyEquList::Entry> VxMyEquList::buildEntries(int kind, int shownId, int roleOldId, int skillKind,
                                                          bool usableOnly) {
    std::vector<Entry> out;
    for (size_t i = 0; i < G_aEquData.size(); ++i) {
        const VxEquData& piece = *G_aEquData[i];
        const VxEquDataM* catalogue = catalogueAt(piece.getEqIndex());
        if (!catalogue || catalogue->getValueByName("type") != kind) continue;
        Entry entry;
        entry.eaid = piece.getValueByName("eaid");
        entry.eqid = piece.getValueByName("eqid");
        entry.owned = static_cast<int>(i);
        entry.catalogue = piece.getEqIndex();
        const int wearer = piece.getValueByName("roleid");
        // The order of these tests matters: the chosen piece is marked first, whoever wears it and
        // whether or not the skill kind fits. The test for shownId > 0 keeps 0, nothing chosen,
        // from matching a piece. A piece worn by roleOldId counts like one without a wearer, so it
        // can be picked again after being taken off.
        if (entry.eaid == shownId && shownId > 0)
            entry.state = kChosen;
        else if (wearer < 1 || wearer == roleOldId)
            entry.state = isUsable(catalogue->getCanList(), skillKind) ? kFree : kNotUsable;
        else
            entry.state = kWornByOther;
        // The chosen piece passes this filter even when its skill kind doesn't fit, so
        // refreshEntries still finds it with the usable filter on.
        if (usableOnly && (entry.state == kWornByOther || entry.state == kNotUsable)) continue;
        out.push_back(entry);
    }
    return out;
}

// The text numbers don't follow the order of the kinds, hence a case for each. Any other kind gets
// kTextAll in the title.
int VxMyEquList::kindText(int kind) {
    switch (kind) {
        case 1:
            return 989;
        case 7:
            return 988;
        case 8:
            return 991;
        case 9:
            return 990;
        default:
            return kTextAll;
    }
}

// Three outcomes: a failed or too short answer returns out as it was constructed, a non-zero
// result code gives Refused with the text of field 1, and the rest is Done. The refusal is tested
// before the field count, because a refusal need not carry the quote's fields.
VxMyEquList::QuoteAnswer VxMyEquList::readQuote(const HttpAnswer& answer) {
    QuoteAnswer out;
    if (!answer.ok) return out;
    if (answer.resultCode != 0) {
        out.reply = Reply::Refused;
        out.message = answer.field(1);
        return out;
    }
    if (answer.fields.size() < 5) return out;
    out.reply = Reply::Done;
    // Marks the quote as having come from an answer; the level-up handler checks this before it
    // writes the quoted values into the piece.
    out.quote.received = true;
    out.quote.exp = VxFunc::toInt(answer.field(2));
    out.quote.ore = readAmounts<kOreKinds>(answer.field(3));
    out.quote.values = readAmounts<kNewValues>(answer.field(4));
    return out;
}

VxMyEquList::LevelUpAnswer VxMyEquList::readLevelUp(const HttpAnswer& answer) {
    LevelUpAnswer out;
    if (!answer.ok || answer.fields.size() < 2) return out;
    // Read before the result code is looked at, because the status line shows this text after a
    // success as well as after a refusal.
    out.message = answer.field(1);
    if (answer.resultCode != 0) {
        out.reply = Reply::Refused;
        return out;
    }
    out.reply = Reply::Done;
    size_t read = 0;
    out.ore = readAmounts<kOreKinds>(answer.field(2), &read);
    // The stock may be overwritten only from a complete list. With even one amount missing,
    // readAmounts would have filled in a 0, and the handler would set that ore to nothing; so a
    // short list is dropped as a whole and the level-up still counts as Done.
    out.hasOre = read >= kOreKinds;
    if (!out.hasOre) out.ore = {};
    return out;
}

VxMyEquList::MessageAnswer VxMyEquList::readChange(const HttpAnswer& answer) {
    MessageAnswer out;
    if (!answer.ok) return out;
    // The result code alone decides here, with no check of the field count, since a success
    // carries nothing that the caller needs.
    out.reply = answer.resultCode == 0 ? Reply::Done : Reply::Refused;
    if (out.reply == Reply::Refused) out.message = answer.field(1);
    return out;
}

VxMyEquList::MessageAnswer VxMyEquList::readHelp(const HttpAnswer& answer) {
    MessageAnswer out;
    if (!answer.ok) return out;
    if (answer.resultCode != 0) {
        out.reply = Reply::Refused;
        out.message = answer.field(1);
        return out;
    }
    // The help text sits in field 2, while a refusal has its message in field 1, so this count is
    // checked only after the refusal has been dealt with.
    if (answer.fields.size() < 3) return out;
    out.reply = Reply::Done;
    out.message = answer.field(2);
    return out;
}

// Builds the text of the quote popup and decides whether the level-up is affordable. The ore need
// is compared with the local stock and the need for exp with pieceExp. The result still contains
// "^" where lines break; showQuote replaces them.
std::string VxMyEquList::quoteText(const Quote& quote, int pieceExp, int* verdict) {
    std::vector<std::string> ore;
    bool oreShort = false;
    for (int i = 0; i < kOreKinds; ++i) {
        const int need = quote.ore[static_cast<size_t>(i)];
        // Ore kinds that aren't needed are left out of the text, and they can't count as short
        // either.
        if (need <= 0) continue;
        ore.push_back(VxFunc::formatEnv(kTextOreNeed, VxFunc::getDataEnv(kTextOreNames + i), need));
        if (VxFunc::G_getOreNum(i) < need) oreShort = true;
    }
    std::vector<std::string> values;
    for (int i = 0; i < kNewValues; ++i) {
        const int value = quote.values[static_cast<size_t>(i)];
        if (value > 0) values.push_back(VxFunc::formatEnv(kTextNewValues + i, value));
    }
    // Later tests overrule earlier ones, so missing exp is reported before missing ore. A piece
    // with 80 exp against a quote of 100 gets kTextTooLittleExp even if ore is short too; with
    // exactly 100 exp the ore decides.
    int text = kTextCanLevelUp;
    if (oreShort) text = kTextTooLittleOre;
    if (pieceExp < quote.exp) text = kTextTooLittleExp;
    if (verdict) *verdict = text;
    // Whichever text was picked receives the same three arguments in the same order: exp, ore
    // list, new values. The three texts have to agree on that.
    return VxFunc::formatEnv(text, quote.exp, joinFour(ore), joinFour(values));
}

MessageLine VxMyEquList::quoteLine() const {
    return VxRequest::commonLine(m_nShownID);
}

MessageLine VxMyEquList::levelUpLine() const {
    return VxRequest::commonLine(m_nShownID);
}

MessageLine VxMyEquList::changeLine() const {
    // The order of the four numbers is part of the request. After takeOff m_nShownID is 0, which
    // asks for the worn piece to be removed without a new one. The save button sends this only
    // when the worn and the shown id differ.
    return VxRequest::commonLine(m_nWornID, m_nShownID, m_nRoleNo, m_nRoleOldID);
}

MessageLine VxMyEquList::helpLine() {
    return VxRequest::commonLine(kHelpNumber, 0);
}

// --- creation ----------------------------------------------------------------------------

VxMyEquList* VxMyEquList::create(const std::string& background) {
    return engine::createAutoreleasedWith<VxMyEquList>(&VxMyEquList::initWithBackground, background);
}

VxMyEquList::~VxMyEquList() = default;

bool VxMyEquList::initWithBackground(const std::string& background) {
    if (!VxPanel::initWithBackground(background)) return false;
    VxFunc::addToSharedTextureCacheVX56("equ.vxp", "equ.png");
    return true;
}

// The work state is read once, here, and kept. Call this before build(), which uses it to hide the
// save button and set the status, and again if the role's work state may have changed.
void VxMyEquList::setRoleID(int n) {
    m_nRoleNo = n;
    m_nInWork = VxFunc::isInWork(n);
}

// The filter, worn id and role values must be set before this runs. The worn piece becomes the
// first choice before the entries are built, so it gets marked as chosen. Buttons and labels come
// before refreshEntries, because drawing finds them by tag or member and skips those that don't
// exist yet.
void VxMyEquList::build() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    m_pTitle = addLabel(this, VxFunc::formatEnv(kTextTitle, VxFunc::getDataEnv(kindText(m_nKindFilter))), 16,
                        w / 4, h - 15);
    m_pStatus = addLabel(this, "", 11, w / 4, h - 36);
    if (m_pStatus) m_pStatus->setColor(kStatusColor);
    m_nShownID = m_nWornID;
    buildButtons();
    buildShown();
    refreshEntries();
    if (m_nInWork != 0) setStatus(VxFunc::getDataEnv(kTextInWork));
}

void VxMyEquList::buildButtons() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    m_pMenu = engine::Menu::create();
    m_pMenu->setPosition(0, 0);
    // One callback serves the buttons of both halves, and buttonCallback tells them apart by tag.
    // The entry buttons sit in the same menu under kEntryTag + k, so a new tag must not fall into
    // their range.
    const engine::MenuCallback callback = engine::menuCallback(this, &VxMyEquList::buttonCallback);
    auto button = [&](int tag, int text, float x, float y) {
        engine::MenuItemImage* item = pictureButton("btn7630.png", "btn7630p.png", "btn7630d.png", callback);
        if (!item) return item;
        item->setTag(tag);
        item->setPosition(x, y);
        const engine::Size box = item->getContentSize();
        if (engine::Label* caption =
                addLabel(item, VxFunc::getDataEnv(text), 13, box.width / 2, box.height / 2))
            VxSceneLayer::fitToWidth(caption, box.width - 6);
        m_pMenu->addChild(item);
        return item;
    };
    // The right half: what the chosen piece can do, then save and close.
    const float right = w * 3 / 4;
    button(kTakeOffTag, kTextTakeOff, right - 78, 62);
    button(kLevelUpTag, kTextLevelUp, right, 62);
    button(kHelpTag, kTextHelp, right + 78, 62);
    // Save is hidden while the role is in work. The press handler checks the work state as well,
    // so hiding is not what keeps a change from being sent.
    if (engine::MenuItemImage* save = button(kSaveTag, kTextOk, right - 78, 24))
        save->setVisible(m_nInWork == 0);
    button(kCloseTag, kTextNo, right + 78, 24);
    // The left half: the filters under the list.
    button(kAllTag, kTextAll, w / 4 - 40, 24);
    button(kUsableTag, kTextUsable, w / 4 + 40, 24);
    if (auto* prev = pictureButton("btnpre.png", "btnprep.png", "btnpred.png", callback)) {
        prev->setTag(kPrevTag);
        prev->setPosition(w / 4 - 70, 64);
        m_pMenu->addChild(prev);
    }
    if (auto* next = pictureButton("btnnext.png", "btnnextp.png", "btnnextd.png", callback)) {
        next->setTag(kNextTag);
        next->setPosition(w / 4 + 70, 64);
        m_pMenu->addChild(next);
    }
    m_pPage = addLabel(this, "", 12, w / 4, 64, 0.5f, kPageTag);

    const engine::MenuCallback entry = engine::menuCallback(this, &VxMyEquList::entryCallback);
    for (int k = 0; k < kPerPage; ++k) {
        // The entry buttons are made once and refilled by drawPage. An even k goes left, an odd
        // one right, and k / 2 is the row: k = 3 stands in the right column of row 1, with its
        // centre at h - 50 - 25 - 54 = h - 129.
        engine::MenuItemImage* item = pictureButton("btntool.png", "btntoolp.png", "btntoold.png", entry);
        if (!item) continue;
        item->setTag(kEntryTag + k);
        // Two columns, three rows; the sixth place stays empty.
        item->setPosition(w / 4 + (k % 2 == 0 ? -57.0f : 57.0f),
                          h - 50 - kEntryH / 2 - (kEntryH + 4) * static_cast<float>(k / 2));
        // Stays off until drawPage puts a free piece on the button; an unfilled button must not
        // take presses.
        item->setEnabled(false);
        m_pMenu->addChild(item);
    }
    // The picture of the chosen piece is a button as well: pressing it takes the piece off, just
    // like the take-off button.
    if (auto* shown =
            pictureButton("btn_empty9090.png", "btn_empty9090p.png", "btn_empty9090d.png", callback)) {
        shown->setTag(kShownTag);
        shown->setPosition(right - 62, h - 80);
        m_pMenu->addChild(shown);
    }
    addChild(m_pMenu.get(), 3);
}

void VxMyEquList::buildShown() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const float right = w * 3 / 4;
    m_pShownName = addLabel(this, "", 13, right - 10, h - 55, 0.0f);
    if (m_pShownName) m_pShownName->setColor(kShownNameColor);
    m_pShownLevel = addLabel(this, "", 12, right - 10, h - 78, 0.0f);
    if (m_pShownLevel) m_pShownLevel->setColor(kValueColor);
    // Ten values in two columns of five. For i = 7 the caption stands at x = right - 108 + 112 =
    // right + 4 and, in row 2, at y = h - 144 - 34 = h - 178, with its value 58 further right. The
    // value labels start at "0"; drawShown finds them by tag and fills them.
    for (int i = 0; i < kValueCount; ++i) {
        const float x = right - 108 + (i < 5 ? 0.0f : 112.0f);
        const float y = h - 144 - 17 * static_cast<float>(i % 5);
        if (engine::Label* caption = addLabel(this, VxFunc::getDataEnv(kTextCaptions + i), 11, x, y, 0.0f))
            caption->setColor(kCaptionColor);
        if (engine::Label* value = addLabel(this, "0", 11, x + 58, y, 0.0f, kValueTag + i))
            value->setColor(kValueColor);
    }
}

// --- drawing -----------------------------------------------------------------------------

void VxMyEquList::refreshEntries() {
    m_aEntries = buildEntries(m_nKindFilter, m_nShownID, m_nRoleOldID, m_nRoleSkillKind, m_bUsableOnly);
    // Stays -1 when no entry is marked as chosen. Elsewhere a value of 0 or more is taken as a
    // valid index into m_aEntries, so the two have to be renewed together.
    m_nShownEntry = -1;
    for (size_t i = 0; i < m_aEntries.size(); ++i)
        if (m_aEntries[i].state == kChosen) m_nShownEntry = static_cast<int>(i);
    // A changed filter can leave fewer pages than before, so the list goes back to the first one,
    // which exists even when the list is empty.
    m_nPage = 1;
    drawShown();
    drawPage();
}

// Refills the fixed set of entry buttons for the current page. What an earlier page left on a
// button is removed first, by tag, so a button without an entry ends up blank instead of showing
// old content.
void VxMyEquList::drawPage() {
    for (int k = 0; k < kPerPage; ++k) {
        engine::MenuItem* item = getEntryButton(k);
        if (!item) continue;
        for (int tag : {kIdTag, kNameTag, kLevelTag, kStateTag, kPictureTag}) item->removeChildByTag(tag);
        // With five entries to a page, k = 3 on page 2 gives 5 * (2 - 1) + 3 = 8. On the last page
        // i can run past the list, which the next line turns into a null entry.
        const size_t i = static_cast<size_t>(kPerPage * (m_nPage - 1) + k);
        const Entry* entry = i < m_aEntries.size() ? &m_aEntries[i] : nullptr;
        const VxEquData* piece = entry ? ownedAt(entry->owned) : nullptr;
        const VxEquDataM* catalogue = entry ? catalogueAt(entry->catalogue) : nullptr;
        // Only a free piece can be pressed. A chosen, unusable or otherwise worn piece is still
        // drawn, with a state text that tells why it can't be picked.
        item->setEnabled(entry && entry->state == kFree && piece && catalogue);
        if (!piece || !catalogue) continue;
        const engine::Size box = item->getContentSize();
        // The texts start at x = 46, so taking off 48 leaves a margin of 2 at the right edge.
        const float textWidth = box.width - 48;
        if (engine::Label* id = gameLabel(std::to_string(entry->eaid), 8)) {
            id->setVisible(false);
            item->addChild(id, 0, kIdTag);
        }
        if (engine::Sprite* picture = engine::Sprite::create(catalogue->getEqPic())) {
            picture->setPosition(24, box.height / 2);
            item->addChild(picture, 3, kPictureTag);
        }
        if (engine::Label* name =
                addLabel(item, catalogue->getEqName(), 11, 46, box.height - 12, 0.0f, kNameTag)) {
            name->setColor(kNameColor);
            VxSceneLayer::fitToWidth(name, textWidth);
        }
        addLabel(item, VxFunc::formatEnv(kTextLevel, piece->getValueByName("lv")), 10, 46, box.height / 2,
                 0.0f, kLevelTag);
        std::string state;
        if (entry->state == kChosen) state = VxFunc::getDataEnv(kTextChosen);
        if (entry->state == kNotUsable) state = VxFunc::getDataEnv(kTextNotUsable);
        if (entry->state == kWornByOther)
            state = VxFunc::formatEnv(kTextWornBy, VxFunc::getRoleNameFormCSV(piece->getValueByName("roleid"),
                                                                              nullptr, nullptr, nullptr));
        if (engine::Label* label = addLabel(item, state, 10, 46, 11, 0.0f, kStateTag)) {
            label->setColor(kStateColor);
            VxSceneLayer::fitToWidth(label, textWidth);
        }
    }
    if (m_pPage) m_pPage->setString(pageText());
    updateButtons();
}

std::string VxMyEquList::pageText() const {
    // An empty list shows no page text at all.
    if (m_aEntries.empty()) return {};
    return VxFunc::formatEnv(kTextPage, m_nPage, pageCount(static_cast<int>(m_aEntries.size())));
}

// Draws the right half for m_nShownEntry and drops the stored quote. Code that still needs the
// quote, such as the level-up handler, has to use it before calling this. Without a chosen entry
// the picture, name and level are emptied and the values go back to "0".
void VxMyEquList::drawShown() {
    // A new choice needs a new quote.
    m_quote = Quote{};
    const Entry* entry = m_nShownEntry >= 0 ? &m_aEntries[static_cast<size_t>(m_nShownEntry)] : nullptr;
    const VxEquData* piece = entry ? ownedAt(entry->owned) : nullptr;
    const VxEquDataM* catalogue = entry ? catalogueAt(entry->catalogue) : nullptr;
    if (engine::MenuItem* shown = getButton(kShownTag)) {
        shown->removeChildByTag(kPictureTag);
        if (catalogue)
            if (engine::Sprite* picture = engine::Sprite::create(catalogue->getEqPic())) {
                const engine::Size box = shown->getContentSize();
                picture->setPosition(box.width / 2, box.height / 2);
                shown->addChild(picture, 3, kPictureTag);
            }
    }
    if (m_pShownName) {
        m_pShownName->setString(catalogue ? catalogue->getEqName() : std::string());
        VxSceneLayer::fitToWidth(m_pShownName.get(), 120);
    }
    if (m_pShownLevel)
        m_pShownLevel->setString(piece ? VxFunc::formatEnv(kTextLevel, piece->getValueByName("lv"))
                                       : std::string());
    for (int i = 0; i < kValueCount; ++i) {
        engine::Label* label = getValueLabel(i);
        if (!label) continue;
        const ShownValue& value = kShownValues[i];
        if (!piece) {
            label->setString("0");
            continue;
        }
        // A null name stands for the level, read under "lv" like the level label above the values.
        const int v = piece->getValueByName(value.name ? value.name : "lv");
        label->setString(value.plus ? "+" + std::to_string(v) : std::to_string(v));
    }
    updateButtons();
}

// Sets the state of each button that depends on the choice, the filter or the page. drawShown and
// drawPage both end here, so a change followed by either of them needs no extra call. The filter
// in use has its own button switched off.
void VxMyEquList::updateButtons() {
    const bool chosen = m_nShownEntry >= 0;
    for (int tag : {kTakeOffTag, kLevelUpTag, kShownTag})
        if (engine::MenuItem* item = getButton(tag)) item->setEnabled(chosen);
    if (engine::MenuItem* all = getButton(kAllTag)) all->setEnabled(m_bUsableOnly);
    if (engine::MenuItem* usable = getButton(kUsableTag)) usable->setEnabled(!m_bUsableOnly);
    const int total = static_cast<int>(m_aEntries.size());
    if (engine::MenuItem* prev = getButton(kPrevTag)) prev->setEnabled(m_nPage != 1);
    // (total - 1) / kPerPage is the last page counted from 0. With 11 entries and five to a page
    // it is 2, so next works on pages 1 and 2 and is off on page 3.
    if (engine::MenuItem* next = getButton(kNextTag))
        next->setEnabled(total >= 1 && (total - 1) / kPerPage >= m_nPage);
}

void VxMyEquList::setMenusEnabled(bool on) {
    if (m_pMenu) m_pMenu->setEnabled(on);
}

void VxMyEquList::setStatus(const std::string& text) {
    if (m_pStatus) {
        m_pStatus->setString(text);
        VxSceneLayer::fitToWidth(m_pStatus.get(), getContentSize().width / 2 - 10);
    }
}

engine::Label* VxMyEquList::getValueLabel(int i) const {
    return i >= 0 && i < kValueCount ? getChildByTag<engine::Label>(kValueTag + i) : nullptr;
}

engine::MenuItem* VxMyEquList::getButton(int tag) const {
    return m_pMenu ? m_pMenu->getChildByTag<engine::MenuItem>(tag) : nullptr;
}

engine::MenuItem* VxMyEquList::getEntryButton(int k) const {
    return getButton(kEntryTag + k);
}

// --- presses -----------------------------------------------------------------------------------

void VxMyEquList::buttonCallback(engine::Ref* sender) {
    // Nothing is accepted while a popup is open, an answer is awaited or the panel is done. This
    // keeps the choice unchanged between a request and its answer, which the answer handlers rely
    // on.
    if (m_bFinished || m_bPopupOpen || m_bRequesting) return;
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // These presses change equipment, so they are refused while the role is in work. Close, help,
    // filters and paging stay usable.
    const bool changing = tag == kSaveTag || tag == kTakeOffTag || tag == kShownTag || tag == kLevelUpTag;
    if (changing && m_nInWork != 0) {
        showInWork();
        return;
    }
    switch (tag) {
        case kCloseTag:
            finish(kCloseTag);
            break;
        case kSaveTag:
            // With nothing changed there is nothing to send, and the panel ends with the same
            // result as the close button.
            if (m_nShownID == m_nWornID) {
                finish(kCloseTag);
                break;
            }
            send(kPathChange, changeLine(), "vx_ko_equchange", &VxMyEquList::onHttpRequestCompletedChange);
            break;
        case kTakeOffTag:
        case kShownTag:
            takeOff();
            break;
        case kLevelUpTag:
            askLevelUp();
            break;
        case kHelpTag:
            send(kPathHelp, helpLine(), "vx_ko_stronger", &VxMyEquList::onHttpRequestCompletedHelp);
            break;
        case kAllTag:
        case kUsableTag:
            m_bUsableOnly = tag == kUsableTag;
            refreshEntries();
            break;
        case kPrevTag:
        case kNextTag:
            // Keeps the page between 1 and the last one even if a press comes in at either end.
            // std::clamp needs an upper bound that isn't below 1.
            m_nPage = std::clamp(m_nPage + (tag == kNextTag ? 1 : -1), 1,
                                 pageCount(static_cast<int>(m_aEntries.size())));
            drawPage();
            break;
        default:
            break;
    }
}

void VxMyEquList::entryCallback(engine::Ref* sender) {
    if (m_bFinished || m_bPopupOpen || m_bRequesting) return;
    if (m_nInWork != 0) {
        showInWork();
        return;
    }
    const int k = static_cast<engine::Node*>(sender)->getTag() - kEntryTag;
    const size_t i = static_cast<size_t>(kPerPage * (m_nPage - 1) + k);
    // The state is checked again, although drawPage switches off buttons whose piece isn't free.
    // choose relies on this: i is in range and isn't the piece already chosen.
    if (k < 0 || k >= kPerPage || i >= m_aEntries.size() || m_aEntries[i].state != kFree) return;
    choose(i);
}

// Moves the choice without rebuilding the list, so the current page stays. The entry's state,
// m_nShownEntry and m_nShownID must change together, with at most one entry marked kChosen.
// Nothing is sent until save.
void VxMyEquList::choose(size_t i) {
    if (m_nShownEntry >= 0) m_aEntries[static_cast<size_t>(m_nShownEntry)].state = kFree;
    m_aEntries[i].state = kChosen;
    m_nShownEntry = static_cast<int>(i);
    m_nShownID = m_aEntries[i].eaid;
    drawShown();
    drawPage();
}

// Clears the choice on the panel only; the role keeps the piece until save has been accepted. The
// entry becomes free, so it can be picked again at once.
void VxMyEquList::takeOff() {
    if (m_nShownEntry >= 0) m_aEntries[static_cast<size_t>(m_nShownEntry)].state = kFree;
    m_nShownEntry = -1;
    m_nShownID = 0;
    drawShown();
    drawPage();
}

void VxMyEquList::askLevelUp() {
    if (m_nShownEntry < 0) return;
    // A quote already fetched for this choice is shown again without a new request. drawShown
    // clears it, so a new choice or a finished level-up leads to a fresh one.
    if (m_quote.exp > 0) {
        showQuote();
        return;
    }
    send(kPathQuote, quoteLine(), "vx_ko_elvin", &VxMyEquList::onHttpRequestCompletedQuote);
}

// Needs a chosen entry, because m_nShownEntry is used as an index right away; both callers check
// it first. The verdict from quoteText decides between a yes/no question and a plain notice.
void VxMyEquList::showQuote() {
    const VxEquData* piece = ownedAt(m_aEntries[static_cast<size_t>(m_nShownEntry)].owned);
    int verdict = 0;
    const std::string text = VxFunc::replaceChar(
        quoteText(m_quote, piece ? piece->getValueByName("exp") : 0, &verdict), '^', '\n');
    const DialogLook look{kQuoteColor, true, 18, 0};
    PopMsgLayer* popup = verdict == kTextCanLevelUp
                             ? VxDialogs::confirm(text, kTextYes, kTextDecline, PopMsgLayer::Callback{}, look)
                             : VxDialogs::notice(text, PopMsgLayer::Callback{}, look);
    if (!popup) return;
    // Copied into the callback, since it runs after this method has returned. "Yes" sends the
    // level-up and leaves the menu off until the answer; any other way out switches the menu on
    // again.
    const bool canLevelUp = verdict == kTextCanLevelUp;
    showPopup(popup, [this, canLevelUp](int tag) {
        if (canLevelUp && tag == VxDialogs::kYesTag)
            send(kPathLevelUp, levelUpLine(), "vx_ko_equlvup", &VxMyEquList::onHttpRequestCompletedLevelUp);
        else
            setMenusEnabled(true);
    });
}

void VxMyEquList::showInWork() {
    PopMsgLayer* popup = VxDialogs::notice(VxFunc::getDataEnv(kTextInWork), PopMsgLayer::Callback{});
    if (!popup) return;
    popup->setTag(kInWorkPopupTag);
    showPopup(popup, [this](int) { setMenusEnabled(true); });
}

void VxMyEquList::keyBackClicked() {
    // A popup closes itself on Back; an answer on its way is waited for.
    if (m_bFinished || m_bPopupOpen || m_bRequesting) return;
    finish(kCloseTag);
}

// --- requests -------------------------------------------------------------------------------

void VxMyEquList::send(int path, const MessageLine& line, const char* tag,
                       void (VxMyEquList::*handler)(engine::HttpClient*, engine::HttpResponse*)) {
    // Shared start of the requests: the status shows the talk text, and both the menu and the
    // press handlers are blocked. The flag is set before the request goes out, so a handler that
    // clears it can't be overtaken. Each handler must then finish the panel, open a popup or
    // enable the menu again.
    setStatus(VxFunc::getDataEnv(kTextTalking));
    setMenusEnabled(false);
    m_bRequesting = true;
    VxRequest::send(path, line, tag, this, handler);
}

void VxMyEquList::onHttpRequestCompletedQuote(engine::HttpClient*, engine::HttpResponse* response) {
    m_bRequesting = false;
    const QuoteAnswer answer = readQuote(VxRequest::decodeAnswer(response));
    if (m_bFinished) return;
    // A choice is required because showQuote indexes with it. A good quote without one falls
    // through to the status for no answer.
    if (answer.reply == Reply::Done && m_nShownEntry >= 0) {
        setStatus({});
        // Stored before showQuote, which reads it, and kept after the popup closes, so a second
        // press on level-up needs no request.
        m_quote = answer.quote;
        showQuote();
        return;
    }
    setStatus(answer.reply == Reply::Refused ? answer.message : VxFunc::getDataEnv(kTextNoAnswer));
    setMenusEnabled(true);
}

void VxMyEquList::onHttpRequestCompletedLevelUp(engine::HttpClient*, engine::HttpResponse* response) {
    m_bRequesting = false;
    const LevelUpAnswer answer = readLevelUp(VxRequest::decodeAnswer(response));
    if (m_bFinished) return;
    setStatus(answer.reply == Reply::NoAnswer ? VxFunc::getDataEnv(kTextNoAnswer) : answer.message);
    // The quoted values are what the server set.
    if (answer.reply == Reply::Done && m_nShownEntry >= 0 && m_quote.received) {
        const int pos = m_aEntries[static_cast<size_t>(m_nShownEntry)].owned;
        // The piece takes over the quoted values here, before drawShown below resets m_quote. The
        // other order would write an empty quote into the piece.
        if (pos >= 0 && static_cast<size_t>(pos) < G_aEquData.size())
            G_aEquData[static_cast<size_t>(pos)]->lvUp(m_quote.values);
        if (answer.hasOre)
            for (int i = 0; i < kOreKinds; ++i) VxFunc::G_setOreNum(i, answer.ore[static_cast<size_t>(i)]);
        drawShown();
        drawPage();
    }
    setMenusEnabled(true);
}

void VxMyEquList::onHttpRequestCompletedChange(engine::HttpClient*, engine::HttpResponse* response) {
    m_bRequesting = false;
    const MessageAnswer answer = readChange(VxRequest::decodeAnswer(response));
    if (m_bFinished) return;
    if (answer.reply == Reply::Done) {
        // Runs before finish, while the worn and the shown id are still those that were sent.
        applyChange();
        // The result carries the new id on top of kChangedBase; after taking a piece off the id is
        // 0 and the result is kChangedBase itself.
        finish(kChangedBase + m_nShownID);
        return;
    }
    setStatus(answer.reply == Reply::Refused ? answer.message : VxFunc::getDataEnv(kTextNoAnswer));
    setMenusEnabled(true);
}

// Brings the local lists in line with the accepted change, old piece first. Each half is skipped
// when its id is 0 or the piece isn't owned: taking off runs just the first half, and filling an
// empty slot just the second.
void VxMyEquList::applyChange() {
    const int worn = VxFunc::getEquIndex(m_nWornID);
    if (m_nWornID > 0 && worn >= 0) {
        VxFunc::clearEquToRoleByIndex(worn);
        G_aEquData[static_cast<size_t>(worn)]->changeRoleID(0);
    }
    const int shown = VxFunc::getEquIndex(m_nShownID);
    if (m_nShownID > 0 && shown >= 0) {
        // A piece has one wearer: whoever still holds it in a slot lets it go.
        VxFunc::clearEquToRoleByIndex(shown);
        // The wearer is stored as m_nRoleOldID, the same number that buildEntries compares with
        // "roleid". It is set before the slot is filled, because the next call is given nothing
        // but the piece's index.
        G_aEquData[static_cast<size_t>(shown)]->setRoleID(m_nRoleOldID);
        VxFunc::setEquToRoleByIndex(shown);
    }
}

void VxMyEquList::onHttpRequestCompletedHelp(engine::HttpClient*, engine::HttpResponse* response) {
    m_bRequesting = false;
    const MessageAnswer answer = readHelp(VxRequest::decodeAnswer(response));
    if (m_bFinished) return;
    // send replaced the status with the talk text. Help can be opened while the role is in work,
    // so that notice has to be put back here.
    setStatus(m_nInWork != 0 ? VxFunc::getDataEnv(kTextInWork) : std::string());
    const std::string text =
        answer.reply == Reply::NoAnswer ? VxFunc::getDataEnv(kTextUnreadable) : answer.message;
    PopMsgLayer* popup =
        VxDialogs::notice(text, PopMsgLayer::Callback{}, DialogLook{kHelpColor, true, 18, 2});
    // Without a popup no close callback would come, so the menu is enabled here.
    if (!popup) {
        setMenusEnabled(true);
        return;
    }
    showPopup(popup, [this](int) { setMenusEnabled(true); });
}
