// The province scene: the standing fetched on entry, labels and office
// holders drawn from it, the two lists and the tactic edited in layers above
// it, the help texts and the way to the province lobby.
#include "game/scenes/war/VxZhouScene.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/scenes/select/VxSelectRole.h"
#include "game/scenes/war/VxTactics.h"

namespace {

constexpr int kAttackText = 834;
constexpr int kBackText = 833;
constexpr int kDefenceListText = 877;
constexpr int kAttackListText = 878;
constexpr int kTacticsText = 883;
constexpr int kHelp17Text = 787;
constexpr int kHelp18Text = 788;
constexpr int kHelp20Text = 853;
constexpr int kTitleText = 765;
constexpr int kRankText = 764;
constexpr int kOfficersText = 775;
constexpr int kVacantText = 776;
constexpr int kSummary1Caption = 770;
constexpr int kSummary2Caption = 772;
constexpr int kMeritCaption = 773;
constexpr int kHonourCaption = 882;
// Indexed by office number minus one: offices 3 and 4 share a title, and 5 to 10 share another.
constexpr int kOfficeTitles[ProvinceRules::kOffices] = {777, 778, 779, 779, 780, 780, 780, 780, 780, 780};
constexpr int kMarkText = 791;
constexpr int kCountText = 799;
constexpr int kEmptyAttackText = 801;
constexpr int kTroopsText = 796, kTroopsBig = 797;
constexpr int kGrainText = 849, kGrainBig = 850;
constexpr int kWallsText = 851, kWallsBig = 852;
constexpr int kBigText = 848;
constexpr int kPointsText = 846, kPointsBig = 847;
constexpr int kLabelSize = 14;
// Values keep clear of the office titles, V15 of nothing but the edge of the left half.
constexpr float kValueWidth = 195;
constexpr float kHonourWidth = 60;
constexpr int kInfoSize = 12;
constexpr int kDefenceKind = 1;  // use kind 10n + 1; the attack list is 10n + 2
constexpr int kAttackKind = 2;

const engine::Color3B kOrange{255, 102, 0};
const engine::Color3B kCaption{0, 153, 204};
const engine::Color3B kHolder{102, 255, 255};
const engine::Color3B kMark{51, 102, 204};

// The province marks on the small map, from its lower-left corner (y upwards).
constexpr float kMarkX[ProvinceRules::kProvinces] = {56, 93, 90, 79, 75, 87, 76, 57, 62, 87, 35, 33, 50};
constexpr float kMarkY[ProvinceRules::kProvinces] = {40, 30, 45, 38, 49, 14, 26, 22, 64, 65, 30, 64, 82};

}  // namespace

// Looks up province n in the list the battle centre keeps and, besides returning the state, stores
// it in GInt::ProvinceLeagueWar. The caller in resetFields uses it for that stored value alone.
int VxZhouScene::getLianMengZhan(int n) {
    const int state = ProvinceRules::stateOf(ProvinceRules::readStates(VxFunc::getGString(GString::ProvinceList)), n);
    VxFunc::setGInt(GInt::ProvinceLeagueWar, state);
    return state;
}

int VxZhouScene::sceneNumber() const {
    return SceneNum::kZhou;
}

// Takes the province from the global value the battle centre sets before leaving; the map mark,
// the title and the request all depend on it, so this has to run before they are made.
void VxZhouScene::resetFields() {
    // Drops the tactic left from another province. Until the answer brings the real one,
    // refreshCounts shows the name of tactic 0.
    VxFunc::setGInt(GInt::TacticsOrOre, 0);
    m_nProvince = VxFunc::getGInt(GInt::Province);
    getLianMengZhan(m_nProvince);
    m_values.fill(0);
    m_offices = {};
    m_labels.fill(nullptr);
    m_bAsked = false;
    m_bLoaded = false;
    m_bLayerOpen = false;
}

void VxZhouScene::initBG() {
    addBackground("mg005.png", false);
    if (engine::Sprite* band = addBackground("mg016.png", false)) {
        band->setAnchorPoint({0.5f, 1});
        band->setPosition(VxFunc::topCenterDesion() + engine::Vec2(0, -134));
    }
    if (engine::Sprite* map = addBackground("mg019.png", false)) {
        map->setAnchorPoint({1, 1});
        map->setPosition(VxFunc::rightTopDesion() + engine::Vec2(-10, -8));
        // Guards the two tables against a province number outside 1 to 13; for such a number the
        // mark goes to (-100, 200), off the map.
        const bool known = m_nProvince >= 1 && m_nProvince <= ProvinceRules::kProvinces;
        // The table counts y from the top, the picture from the bottom: province 1 at (56, 40)
        // stands at (56, 60).
        const engine::Vec2 at = known ? engine::Vec2(kMarkX[m_nProvince - 1], 100 - kMarkY[m_nProvince - 1])
                                      : engine::Vec2(-100, 200);
        if (engine::Label* mark = makeLabel(VxFunc::getDataEnv(kMarkText), 12, 3)) {
            mark->setColor(kMark);
            mark->setPosition(at);
            // The mark is a child of the map, so its place is measured from the map's own corner
            // and moves with it.
            map->addChild(mark, 1);
        }
    }
}

void VxZhouScene::createMenu() {
    const struct {
        int tag;
        int text;
    } menu[] = {{kAttackTag, kAttackText},      {kDefenceListTag, kDefenceListText},
                {kAttackListTag, kAttackListText}, {kTacticsTag, kTacticsText},
                {kHelp17Tag, kHelp17Text},      {kHelp18Tag, kHelp18Text},
                {kHelp20Tag, kHelp20Text},      {kBackTag, kBackText}};
    const engine::Vec2 zero = VxFunc::getZeroDesion();
    // The eight buttons stand 58 apart, from x = 32 to 32 + 7 * 58 = 438, in the order of the
    // table.
    float x = 32;
    for (const auto& b : menu) {
        addButton(b.tag, kSmallButton, VxFunc::getDataEnv(b.text), zero + engine::Vec2(x, 22));
        x += 58;
    }
    const engine::Vec2 top = VxFunc::leftTopDesion();
    // Odd offices stand in the left column and even ones in the right, two to a row. Office 4 gets
    // x = 399 and y = -156 - 20 * (3 / 2) = -176, where the whole-number division gives 1. Buttons
    // start as vacant; refreshLabels fills in the holders.
    for (int office = 1; office <= ProvinceRules::kOffices; ++office) {
        const float bx = office % 2 == 1 ? 285 : 399;
        const float by = -156.0f - 20.0f * static_cast<float>((office - 1) / 2);
        addButton(kOfficeTag + office, kNameButton, VxFunc::getDataEnv(kVacantText), top + engine::Vec2(bx, by), 12);
        // The title ends 38 left of the button's middle and is squeezed to 38, so that a long one
        // does not run into the column before it.
        if (engine::Label* title = addCornerLabel(VxFunc::getDataEnv(kOfficeTitles[office - 1]), 11,
                                                  {bx - 38, by}, {1, 0.5f})) {
            title->setColor(kCaption);
            fitToWidth(title, 38);
        }
    }
}

// Makes the captions and the value labels. The values stay blank until refreshLabels, which finds
// them again through m_labels; a label that could not be made stays null there, and its users
// check for that.
void VxZhouScene::createTtfMsg() {
    const std::string name = ProvinceRules::provinceName(m_nProvince);
    setStatus("");
    if (status_) {
        status_->setPosition(VxFunc::leftTopDesion() + engine::Vec2(170, -12));
        status_->setDimensions({170, 0});
    }
    m_labels[kTitle] = addCornerLabel(VxFunc::formatEnv(kTitleText, name), 18, {10, -10});
    if (m_labels[kTitle]) m_labels[kTitle]->setColor(kOrange);
    // The two headings stand on the edge of the lower panel.
    m_labels[kRank] = addCornerLabel("", kLabelSize, {10, -133}, {0, 0});
    if (engine::Label* officers = addCornerLabel(VxFunc::formatEnv(kOfficersText, name), kLabelSize, {244, -133}, {0, 0}))
        officers->setColor(kCaption);
    const struct {
        LabelKind kind;
        int caption;
        engine::Vec2 at;
    } rows[] = {{kSummary1, kSummary1Caption, {10, -150}},
                {kSummary2, kSummary2Caption, {10, -181}},
                {kMerit, kMeritCaption, {10, -210}},
                {kHonour, kHonourCaption, {130, -210}}};
    for (const auto& r : rows) {
        if (engine::Label* caption = addCornerLabel(VxFunc::getDataEnv(r.caption), kLabelSize, r.at))
            caption->setColor(kCaption);
        // A value stands 15 below its caption; kHonour alone is also moved 46 to the right.
        m_labels[r.kind] = addCornerLabel("", kLabelSize, r.at + engine::Vec2(r.kind == kHonour ? 46 : 0, -15));
    }
    m_labels[kPoints] = addCornerLabel("", kLabelSize, {10, -240});
    m_labels[kDefenceCount] = addCornerLabel("", kLabelSize, {10, -256});
    m_labels[kAttackCount] = addCornerLabel("", kLabelSize, {90, -256});
    m_labels[kTactic] = addCornerLabel("", kLabelSize, {170, -256});
    m_labels[kInfo] = addCornerLabel("", kInfoSize, {10, -36});
    if (m_labels[kInfo]) m_labels[kInfo]->setDimensions({330, 80});
    // The counts can be shown before any answer, because they come from the lists saved on the
    // device.
    refreshCounts();
}

void VxZhouScene::onEnterTransitionDidFinish() {
    VxSceneLayer::onEnterTransitionDidFinish();
    // One request for each reset of the scene, even if the scene is entered again.
    if (m_bAsked) return;
    m_bAsked = true;
    askProvince();
}

// Asks for the province's standing with the menus off. onProvince turns them on when the answer is
// accepted.
void VxZhouScene::askProvince() {
    WarScreen::setMenusEnabled(false);
    setStatus(VxFunc::getDataEnv(kWaitText));
    m_values.fill(0);
    // The news is asked for only when none is kept for this province; onProvince keeps what
    // arrives, so later visits do without it.
    const bool askNews = VxFunc::getGString(provinceNotice(m_nProvince)).empty();
    VxRequest::send(ProvinceRules::kProvincePath, ProvinceRules::provinceLine(m_nProvince, askNews),
                    ProvinceRules::kProvinceTag, this, [this](engine::HttpClient*, engine::HttpResponse* response) {
                        onProvince(ProvinceRules::readProvince(VxRequest::decodeAnswer(response)));
                    });
}

// Stores the answer first and draws afterwards, because refreshLabels reads the offices, the news
// and the tactic from the global values and not from the answer. An answer that is not accepted
// ends here with m_bLoaded still false.
void VxZhouScene::onProvince(const ProvinceRules::ProvinceAnswer& answer) {
    if (!accepted(answer.outcome, answer.message)) return;
    m_values = answer.values;
    // An answer without office text leaves the stored one in place, and the holders are then drawn
    // from that.
    if (!answer.offices.empty()) VxFunc::setGString(provinceInfo(m_nProvince), answer.offices);
    if (answer.hasTactic) VxFunc::setGInt(GInt::TacticsOrOre, answer.tactic);
    if (!answer.news.empty()) VxFunc::setGString(provinceNotice(m_nProvince), answer.news);
    // Has to be set before setMenusEnabled, which otherwise offers just two buttons. refreshLabels
    // must come before it too, as it fills the offices that decide which office buttons work.
    m_bLoaded = true;
    refreshLabels();
    setStatus("");
    setMenusEnabled(true);
}

// Draws everything that depends on the answer: the value labels from m_values, the notice and the
// office holders from the global texts. It can be run again, since it replaces texts and adds no
// nodes.
void VxZhouScene::refreshLabels() {
    using R = ProvinceRules;
    const auto& v = m_values;
    // Sets and then fits one value label, with a narrower limit for kHonour, which starts further
    // to the right than the rest.
    auto set = [this](LabelKind kind, const std::string& text) {
        if (!m_labels[kind]) return;
        m_labels[kind]->setString(text);
        fitToWidth(m_labels[kind], kind == kHonour ? kHonourWidth : kValueWidth);
    };
    if (m_labels[kInfo]) {
        const std::string news = VxFunc::getGString(provinceNotice(m_nProvince));
        // The news comes before the province's description; the ^ between them is left out when
        // there is no news, so the text does not begin with a separator.
        m_labels[kInfo]->setString(R::lineBreaks(news + (news.empty() ? "" : "^") +
                                                 VxFunc::getDataEnv(R::kDescriptionText + m_nProvince)));
    }
    set(kSummary1, R::shown(v[R::V6], kTroopsText, kTroopsBig, 99999) + "  " +
                       R::shown(v[R::V8], kGrainText, kGrainBig, 99999) + "  " +
                       R::shown(v[R::V10], kWallsText, kWallsBig, 99999));
    set(kSummary2, R::shown(v[R::V7], kTroopsText, kTroopsBig, 99999) + "  " +
                       R::shown(v[R::V9], kGrainText, kGrainBig, 99999));
    set(kPoints, R::shown(v[R::V2], kPointsText, kPointsBig, 999999) + "  " +
                     R::shown(v[R::V3], kPointsText, kPointsBig, 99999));
    set(kMerit, R::shownPlain(v[R::V4], kBigText, 999999999, -99999998));
    set(kHonour, std::to_string(v[R::V15]));
    set(kRank, VxFunc::formatEnv(kRankText, koVxEvn.getStringForKey("ARMY_NAME"), R::provinceName(m_nProvince),
                                 v[R::V12] + 1));
    refreshCounts();
    // Read before the loop and kept in m_offices, where setMenusEnabled and onButton look up the
    // names and keys later.
    m_offices = R::readOffices(VxFunc::getGString(provinceInfo(m_nProvince)));
    for (int office = 1; office <= R::kOffices; ++office) {
        const R::Office& holder = m_offices[static_cast<size_t>(office - 1)];
        // An office without a name shows the vacant text, in the main colour instead of the
        // holder's, so a place that has become empty loses its old look.
        setCaption(kOfficeTag + office, holder.name.empty() ? VxFunc::getDataEnv(kVacantText) : holder.name);
        if (engine::MenuItem* item = getItem(kOfficeTag + office)) {
            if (auto* caption = item->getChildByTag<engine::Label>(kCaptionTag))
                caption->setColor(holder.name.empty() ? VxFunc::getMainColor() : kHolder);
        }
    }
}

// Reads the two list sizes and the tactic afresh from where they are stored, so the layers'
// callbacks need not pass on what changed in the lists.
void VxZhouScene::refreshCounts() {
    using R = ProvinceRules;
    if (m_labels[kDefenceCount])
        m_labels[kDefenceCount]->setString(
            VxFunc::formatEnv(kCountText, static_cast<int>(R::storedList(R::defenceKey(m_nProvince)).size())));
    if (m_labels[kAttackCount])
        m_labels[kAttackCount]->setString(
            VxFunc::formatEnv(kCountText, static_cast<int>(R::storedList(R::attackKey(m_nProvince)).size())));
    // A tactic out of range leaves the label as it was, since the name is found by adding the
    // number to a base text number.
    const int tactic = VxFunc::getGInt(GInt::TacticsOrOre);
    if (m_labels[kTactic] && tactic >= 0 && tactic < R::kTactics)
        m_labels[kTactic]->setString(VxFunc::getDataEnv(R::kTacticNameText + tactic));
}

// The base class switches everything; this narrows the result to what the loaded data allows.
// Switching off needs no more than the base call.
void VxZhouScene::setMenusEnabled(bool on) {
    WarScreen::setMenusEnabled(on);
    if (!on) return;
    if (!m_bLoaded) {
        // A province that did not load: back and the guide only.
        WarScreen::setMenusEnabled(false);
        // The menu as a whole must be on again for the two items enabled below to take presses.
        if (menu_) menu_->setEnabled(true);
        setItemEnabled(kBackTag, true);
        setItemEnabled(kHelp20Tag, true);
        return;
    }
    // An office without a holder has no army to show, so its button stays off.
    for (int office = 1; office <= ProvinceRules::kOffices; ++office)
        setItemEnabled(kOfficeTag + office, !m_offices[static_cast<size_t>(office - 1)].name.empty());
}

// The index is checked before the array is read; a bad index or a label that was not made gives an
// empty text.
std::string VxZhouScene::labelText(int which) const {
    if (which < 0 || which >= kLabelKinds || !m_labels[static_cast<size_t>(which)]) return {};
    return m_labels[static_cast<size_t>(which)]->getString();
}

std::string VxZhouScene::officeName(int office) const {
    engine::MenuItem* item = getItem(kOfficeTag + office);
    auto* caption = item ? item->getChildByTag<engine::Label>(kCaptionTag) : nullptr;
    return caption ? caption->getString() : std::string();
}

void VxZhouScene::onButton(int tag) {
    // While a list or the tactics layer is open, presses meant for the scene below are dropped.
    if (m_bLayerOpen) return;
    switch (tag) {
        case kBackTag:
            leaveTo(SceneId::BattleCenter);
            return;
        case kAttackTag:
            // Both ways out of this case need the menus off: the change of scene, and the dialog,
            // whose callback switches them on again.
            WarScreen::setMenusEnabled(false);
            // An attack needs at least one entry in the province's saved attack list; with an
            // empty list the player gets a notice instead of the lobby.
            if (!ProvinceRules::storedList(ProvinceRules::attackKey(m_nProvince)).empty()) {
                leaveTo(SceneId::LobbyZhou);
                return;
            }
            showText(VxFunc::getDataEnv(kEmptyAttackText), DialogLook{VxDialogs::kBlue, false, 20, 1},
                     [this](int) { setMenusEnabled(true); });
            return;
        case kDefenceListTag:
            openList(kDefenceKind);
            return;
        case kAttackListTag:
            openList(kAttackKind);
            return;
        case kTacticsTag:
            openTactics();
            return;
        case kHelp17Tag:
        case kHelp18Tag:
        case kHelp20Tag: {
            // The three tags map to help kinds 17, 18 and 20. Kind 20 is shown in size 20, the
            // others in 15, and a refusal goes to the status line.
            const int kind = tag == kHelp17Tag ? 17 : (tag == kHelp18Tag ? 18 : 20);
            askHelp(kind, kind == 20 ? 20 : 15, 1,
                    [this](const std::string& refusal) { setStatus(refusal); }, nullptr);
            return;
        }
        default:
            break;
    }
    // Whatever tag is left is taken as an office: kOfficeTag + 4 gives 4, and a number outside the
    // offices is ignored.
    const int office = tag - kOfficeTag;
    if (office < 1 || office > ProvinceRules::kOffices) return;
    const std::string& key = m_offices[static_cast<size_t>(office - 1)].key;
    // A key shorter than the least length names no army, so the press does nothing.
    if (key.size() < ProvinceRules::kLeastKey) return;
    // The province and the army's key are handed over through global values, which must be in
    // place before the scene changes.
    VxFunc::setGInt(GInt::Province, m_nProvince);
    VxFunc::setGString(GString::OpponentKey, key);
    leaveTo(SceneId::ArmyInfo);
}

// Opens the defence or attack list of this province in a layer. The use kind packs both numbers:
// the attack list of province 3 is 10 * 3 + 2 = 32, the defence list of province 13 is 131.
void VxZhouScene::openList(int which) {
    VxSelectRole::sm_nUseKind = 10 * m_nProvince + which;
    VxSelectRole* layer = VxSelectRole::create();
    // Nothing has been switched off yet at this point, so the scene stays usable if the layer
    // cannot be made.
    if (!layer) return;
    WarScreen::setMenusEnabled(false);
    // Blocks onButton and the back key until the layer's callback clears it; without that callback
    // the scene would stay locked.
    m_bLayerOpen = true;
    layer->setCallbackFunc([this](engine::Node*) {
        // Whatever was saved, the counts are read again from the save.
        m_bLayerOpen = false;
        refreshCounts();
        setMenusEnabled(true);
    });
    addChild(layer, kLayerZOrder);
}

// Opens the tactics layer over the scene and locks the scene in the same way as openList. The
// layer saves on the server by itself; the callback takes over the outcome.
void VxZhouScene::openTactics() {
    VxTactics* layer = VxTactics::create();
    if (!layer) return;
    WarScreen::setMenusEnabled(false);
    m_bLayerOpen = true;
    layer->setCallbackFunc([this](engine::Node* node) {
        m_bLayerOpen = false;
        // The layer passes its result as the node's tag; -1, for no change, fails the range check
        // below, so the tactic stays as it is.
        const int tactic = node ? node->getTag() : -1;
        if (tactic >= 0 && tactic < ProvinceRules::kTactics) {
            // The global value is updated here, after a successful save. The next VxTactics starts
            // from it and compares against it to see whether anything changed.
            VxFunc::setGInt(GInt::TacticsOrOre, tactic);
            refreshCounts();
        }
        setMenusEnabled(true);
    });
    addChild(layer, kLayerZOrder);
}

// Leads where the back button leads, unless a layer, dialog or notice is open or the menu is off.
void VxZhouScene::keyBackClicked() {
    if (m_bLayerOpen || isDialogOpen() || VxDialogs::isNoticeOpen(this) || !menu_ || !menu_->isEnabled()) return;
    // The back item can be off while the menu is on, and then the key is ignored as well.
    if (engine::MenuItem* back = getItem(kBackTag); back && !back->isEnabled()) return;
    leaveTo(SceneId::BattleCenter);
}
