// The tools tab of the role property layer: the tools list and its pages,
// using a tool with every effect kind, and the two answers read into values.
#include "game/ui/VxProperty.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/core/VxSceneLayer.h"
#include "game/data/StringUtil.h"
#include "game/roles/Player.h"
#include "game/ui/PictureButton.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"

namespace {

constexpr int kPathMyTools = 628;
constexpr int kPathUseTool = 630;
constexpr int kTextTalking = 350;
constexpr int kTextPage = 400;
constexpr int kTextNoAnswer = 487;
constexpr int kTextUseQuestion = 629;
constexpr int kTextUse = 1222;
constexpr int kTextKeep = 1223;
constexpr int kTextCount = 874;
constexpr int kTextNoTools = 1602;  // an empty list says where tools come from

const engine::Color3B kDivineColor{255, 0, 0};
constexpr engine::Color3B kOutcomeColor{51, 102, 153};

// Tools that raise one ability: effect kind, training index, information row.
struct AbilityTool {
    int kind;
    int training;
    int row;
};
// The table is searched by kind, not by position, so its order carries no meaning. Kind 9 has no
// entry and falls through to the last branch of applyTool, while kinds 7 and 8 map to trainings 7
// and 6. A tool of kind 10, for example, raises training 8 and has row 14 rewritten.
constexpr AbilityTool kAbilityTools[] = {
    {1, 0, 4}, {2, 1, 11}, {3, 2, 5}, {4, 3, 12}, {5, 4, 6}, {6, 5, 13}, {7, 7, 7}, {8, 6, 10}, {10, 8, 14},
};
constexpr int kToolExp = 11;
constexpr int kToolDivine = 51;
constexpr int kToolVip = 52;
constexpr int kToolKind8 = 68;
constexpr int kToolKind9 = 69;

}  // namespace

// Keeps the text before the first full stop. Without one, find gives npos and substr returns the
// whole description.
std::string VxProperty::ToolEntry::shortDescription() const {
    const std::string& text = description();
    return text.substr(0, text.find('.'));
}

// Writes the entry back in the form readToolList reads: the fields, each followed by "_", and the
// count last.
std::string VxProperty::ToolEntry::text() const {
    std::string out;
    for (const std::string& field : fields) out += field + "_";
    return out + std::to_string(count);
}

// Entries are separated by "#" and their parts by "_". A piece with fewer than seven parts is
// dropped without stopping the rest, an eighth part is the count, and a missing count is 0.
// "a_b_c_d_e_f_g_3#x_y" therefore gives one entry with count 3.
std::vector<VxProperty::ToolEntry> VxProperty::readToolList(std::string_view text) {
    std::vector<ToolEntry> out;
    const StringUtil* split = StringUtil::sharedStrUtil();
    for (const std::string& piece : split->split(text, '#')) {
        const std::vector<std::string> parts = split->split(piece, '_');
        if (parts.size() < 7) continue;
        ToolEntry entry;
        // The copy takes as many parts as fields holds, so the minimum of seven above must never
        // be less than that size.
        std::copy_n(parts.begin(), entry.fields.size(), entry.fields.begin());
        entry.count = parts.size() > 7 ? VxFunc::toInt(parts[7]) : 0;
        out.push_back(std::move(entry));
    }
    return out;
}

// Using up the last tool of the last page would leave that page empty. Page 3 is kept while total
// is above 2 * kToolsPerPage and becomes page 2 once total equals it. Page 1 stays even when
// nothing is left, and the step is one page at most.
int VxProperty::pageAfterUse(int page, int total) {
    if (page > 1 && kToolsPerPage * (page - 1) >= total) return page - 1;
    return page;
}

// The result has three states: ok with a list, refused with the server's message, or neither,
// which the caller shows as no answer. A successful answer with fewer than five fields counts as
// the third.
VxProperty::ToolsAnswer VxProperty::readMyTools(const HttpAnswer& answer) {
    ToolsAnswer out;
    if (!answer.ok) return out;
    if (answer.resultCode != 0) {
        out.refused = true;
        out.message = answer.field(1);
        // This refusal can carry the divine flag in field 2. The completion handler applies it
        // before it looks at ok, so the role is updated although no list came.
        if (answer.resultCode == 8007 && answer.fields.size() >= 3)
            out.divine = VxFunc::toInt(answer.field(2));
        return out;
    }
    if (answer.fields.size() < 5) return out;
    out.ok = true;
    out.total = VxFunc::toInt(answer.field(3));
    out.list = answer.field(4);
    if (answer.fields.size() > 5) out.divine = VxFunc::toInt(answer.field(5));
    return out;
}

// The fields are not laid out as in readMyTools: a refusal has its message in field 1, a success
// in field 2, followed by kind, value, new total and list. A success that is too short leaves the
// outcome at its default.
VxProperty::UseAnswer VxProperty::readUseTool(const HttpAnswer& answer) {
    UseAnswer out;
    if (!answer.ok) return out;
    if (answer.resultCode != 0) {
        out.outcome = kUseRefused;
        out.message = answer.field(1);
        return out;
    }
    if (answer.fields.size() < 6) return out;
    out.outcome = kUseDone;
    out.message = answer.field(2);
    out.kind = VxFunc::toInt(answer.field(3));
    out.value = VxFunc::toInt(answer.field(4));
    out.total = VxFunc::toInt(answer.field(5));
    out.list = answer.field(6);
    return out;
}

MessageLine VxProperty::myToolsLine() const {
    MessageLine line = VxRequest::commonLine(m_nToolsPage, 0);
    line.add(m_pRole ? m_pRole->m_nRoleNo : 0).add(m_pRole ? m_pRole->m_nOldID : 0);
    return line;
}

// The tool is named by the global ToolKey, which toolCallback sets before the question opens, so
// nothing may overwrite it until this line is built. The page sent is the one from before the use;
// pageAfterUse corrects it when the answer is in.
MessageLine VxProperty::useToolLine() const {
    const int number = m_pRole ? m_pRole->m_nRoleNo : 0;
    const std::string name = m_pRole ? m_pRole->m_strName : std::string();
    MessageLine line = VxRequest::commonLine(VxFunc::getGString(GString::ToolKey), number, name,
                                             m_pRole ? m_pRole->m_nOldID : 0);
    line.add(m_pRole ? m_pRole->m_nKind : 0).add(m_pRole ? m_pRole->m_nSkillKind : 0).add(m_nToolsPage);
    return line;
}

void VxProperty::buildTools() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    m_pTools = engine::Menu::create();
    m_pTools->setPosition(0, 0);
    for (int i = 0; i < kToolsPerPage; ++i) {
        engine::MenuItemImage* item = pictureButton("btntool.png", "btntoolp.png", "btntoold.png",
                                                    engine::menuCallback(this, &VxProperty::toolCallback));
        if (!item) continue;
        // The tag carries the slot number, which toolCallback turns back into an index into
        // m_aTools.
        item->setTag(kToolTag + i);
        // Two columns, with even slots on the left, and i / 2 as the row. Slot 3 lands at x = w /
        // 2 + 177 and y = h - 130.
        item->setPosition(w / 2 + 120 + (i % 2 == 0 ? -57.0f : 57.0f),
                          h - 75 - 55 * static_cast<float>(i / 2));
        // A button stays disabled until drawToolList has an entry for it.
        item->setEnabled(false);
        m_pTools->addChild(item);
    }
    const engine::MenuCallback arrows = engine::menuCallback(this, &VxProperty::buttonCallback);
    if (auto* prev = pictureButton("btnpre.png", "btnprep.png", "btnpred.png", arrows)) {
        prev->setTag(kToolPrevTag);
        prev->setPosition(w / 2 + 60, h - 180);
        m_pTools->addChild(prev);
    }
    if (auto* next = pictureButton("btnnext.png", "btnnextp.png", "btnnextd.png", arrows)) {
        next->setTag(kToolNextTag);
        next->setPosition(w / 2 + 180, h - 180);
        m_pTools->addChild(next);
    }
    m_pTools->setVisible(false);
    addChild(m_pTools.get(), 3);
    m_pStatus = gameLabel("", 14);
    if (m_pStatus) {
        m_pStatus->setColor(engine::Color3B(153, 51, 0));
        // Server messages and hints wrap inside the panel, under the arrows.
        m_pStatus->setDimensions({220, 0});
        m_pStatus->setHorizontalAlignment(engine::TextHAlignment::Center);
        // Anchored at its top edge, so a message that wraps grows downwards and not into the
        // arrows.
        m_pStatus->setAnchorPoint({0.5f, 1});
        m_pStatus->setPosition(w / 2 + 120, h - 196);
        m_pStatus->setVisible(false);
        addChild(m_pStatus.get(), 3);
    }
}

void VxProperty::toolCallback(engine::Ref* sender) {
    if (m_bFinished || m_bPopupOpen || !m_bToolsIdle) return;
    // A tag below kToolTag gives a negative difference, which turns into a huge size_t, so the one
    // comparison below rejects it as well as slots past the end of the list.
    const size_t i = static_cast<size_t>(static_cast<engine::Node*>(sender)->getTag() - kToolTag);
    if (i >= m_aTools.size()) return;
    const ToolEntry& tool = m_aTools[i];
    VxFunc::setGString(GString::ToolKey, tool.key());
    // Blocks further taps through the question, the request and the outcome message. It is
    // released when the player declines, when a popup cannot be made, or in onOutcomeClosed.
    m_bToolsIdle = false;
    PopMsgLayer* popup =
        VxDialogs::confirm(VxFunc::formatEnv(kTextUseQuestion, tool.name(), tool.description()), kTextUse,
                           kTextKeep, PopMsgLayer::Callback{}, DialogLook{VxDialogs::kBlue, true, 20, 4});
    // Without a popup no answer will ever arrive, so the lock has to be released here or the tools
    // would stay dead.
    if (!popup) {
        m_bToolsIdle = true;
        return;
    }
    showPopup(popup, [this](int tag) { onUseConfirm(tag); });
}

// Hides the list and disables the menus for the length of the request; the completion handler
// undoes both on success and on failure.
void VxProperty::getHttpMyTools() {
    if (m_pStatus) m_pStatus->setString(VxFunc::getDataEnv(kTextTalking));
    showTools(false);
    setMenusEnabled(false);
    m_bRequesting = true;
    VxRequest::send(kPathMyTools, myToolsLine(), "vx_ko_mytools", this,
                    &VxProperty::onHttpRequestCompletedMyTools);
}

void VxProperty::onHttpRequestCompletedMyTools(engine::HttpClient*, engine::HttpResponse* response) {
    m_bRequesting = false;
    const ToolsAnswer answer = readMyTools(VxRequest::decodeAnswer(response));
    // Once the layer is finished the answer is read but changes nothing, neither role nor labels.
    if (m_bFinished) return;
    // Tested for refusals too, and only for a role not yet divine, so a repeated flag does not set
    // it again.
    if (answer.divine == 1 && m_pRole && !m_pRole->m_bKami) {
        m_pRole->setKami(true);
        writeLevel();
    }
    if (answer.ok) {
        m_nToolsTotal = answer.total;
        m_strToolList = answer.list;
        drawToolList(true);
    } else {
        // On failure the previous list is drawn again without the page indicator, which leaves the
        // status label free for the reason written next.
        drawToolList(false);
        if (m_pStatus)
            m_pStatus->setString(answer.refused ? answer.message : VxFunc::getDataEnv(kTextNoAnswer));
    }
    setMenusEnabled(true);
}

// Rebuilds the page from m_strToolList, so it can be called again without a new answer. Entries
// beyond one page are cut off, and slots without an entry are emptied and disabled.
void VxProperty::drawToolList(bool withIndicator) {
    m_aTools = readToolList(m_strToolList);
    if (m_aTools.size() > static_cast<size_t>(kToolsPerPage)) m_aTools.resize(kToolsPerPage);
    for (int i = 0; i < kToolsPerPage; ++i) {
        engine::MenuItem* item = getToolButton(i);
        if (!item) continue;
        // The children of the last drawing go first; otherwise new names and pictures would pile
        // up on the old ones.
        for (int tag : {kEntryTag, kToolNameTag, kToolDescTag, kToolCountTag, kPictureTag})
            item->removeChildByTag(tag);
        const bool shown = static_cast<size_t>(i) < m_aTools.size();
        item->setEnabled(shown);
        if (!shown) continue;
        const ToolEntry& tool = m_aTools[static_cast<size_t>(i)];
        const engine::Size size = item->getContentSize();
        if (engine::Label* whole = gameLabel(tool.text(), 8)) {
            whole->setVisible(false);
            item->addChild(whole, 0, kEntryTag);
        }
        if (engine::Sprite* picture = engine::Sprite::create(tool.picture())) {
            picture->setPosition(24, size.height / 2);
            item->addChild(picture, kOverPictures, kPictureTag);
        }
        // Names and descriptions are the server's: they shrink to the button.
        const float textWidth = size.width - 50;
        if (engine::Label* name = gameLabel(tool.name(), 12)) {
            name->setAnchorPoint({0, 0.5f});
            name->setPosition(46, size.height - 14);
            VxSceneLayer::fitToWidth(name, textWidth);
            item->addChild(name, kOverPictures + 1, kToolNameTag);
        }
        if (engine::Label* description = gameLabel(tool.shortDescription(), 10)) {
            description->setAnchorPoint({0, 0.5f});
            description->setPosition(46, size.height / 2 - 4);
            VxSceneLayer::fitToWidth(description, textWidth);
            item->addChild(description, kOverPictures + 1, kToolDescTag);
        }
        // The cap applies to the displayed number only. The entry, and the hidden label with its
        // text, keep the real count.
        if (engine::Label* count =
                gameLabel(VxFunc::formatEnv(kTextCount, std::min(tool.count, kToolCountMax)), 10)) {
            count->setAnchorPoint({1, 0});
            count->setPosition(size.width - 6, 4);
            item->addChild(count, kOverPictures + 1, kToolCountTag);
        }
    }
    if (m_pTools) {
        // (total - 1) / kToolsPerPage is the last page number minus one. With 2 * kToolsPerPage +
        // 1 tools it is 2, so the arrow works on pages 1 and 2 and is off on page 3.
        if (auto* next = m_pTools->getChildByTag<engine::MenuItem>(kToolNextTag))
            next->setEnabled(m_nToolsTotal >= 1 && (m_nToolsTotal - 1) / kToolsPerPage >= m_nToolsPage);
        if (auto* prev = m_pTools->getChildByTag<engine::MenuItem>(kToolPrevTag))
            prev->setEnabled(m_nToolsPage != 1);
    }
    if (withIndicator) writePageIndicator();
    // The buttons are filled whichever tab is open, but they become visible only on tab 1.
    showTools(m_nTab == 1);
}

void VxProperty::writePageIndicator() {
    if (!m_pStatus) return;
    m_pStatus->setString(m_nToolsTotal < 1
                             ? VxFunc::getDataEnv(kTextNoTools)
                             : VxFunc::formatEnv(kTextPage, m_nToolsPage, lastToolPage(m_nToolsTotal)));
}

// Tag 1 sends the request and keeps m_bToolsIdle false until the outcome is closed. Any other tag
// is a refusal: nothing is sent and the tools are released.
void VxProperty::onUseConfirm(int tag) {
    if (tag == 1) {
        getHttpUseTool();
        return;
    }
    m_bToolsIdle = true;
    setMenusEnabled(true);
}

void VxProperty::getHttpUseTool() {
    setMenusEnabled(false);
    m_bRequesting = true;
    if (m_pStatus) m_pStatus->setString(VxFunc::getDataEnv(kTextTalking));
    VxRequest::send(kPathUseTool, useToolLine(), "vx_ko_usetool", this,
                    &VxProperty::onHttpRequestCompletedUseTool);
}

// Changes the role and the stored list at once, but leaves the buttons alone: they are redrawn in
// onOutcomeClosed, after the player has closed the message.
void VxProperty::onHttpRequestCompletedUseTool(engine::HttpClient*, engine::HttpResponse* response) {
    m_bRequesting = false;
    const UseAnswer answer = readUseTool(VxRequest::decodeAnswer(response));
    if (m_bFinished) return;
    m_nUseOutcome = answer.outcome;
    std::string message = answer.message;
    if (answer.outcome == kUseNoAnswer) message = VxFunc::getDataEnv(kTextNoAnswer);
    if (answer.outcome == kUseDone) {
        // The home base synchronises the army again when next shown.
        VxFunc::state().baseAreaTimeLast = 0;
        applyTool(answer.kind, answer.value);
        // Replaces the done outcome, so that closing the message closes the whole layer instead of
        // redrawing the list.
        if (answer.kind == kToolKind8 || answer.kind == kToolKind9) m_nUseOutcome = kUseKindChanged;
        m_nToolsTotal = answer.total;
        // Needs the new total, so it must follow the assignment above.
        m_nToolsPage = pageAfterUse(m_nToolsPage, m_nToolsTotal);
        m_strToolList = answer.list;
    }
    showUseOutcome(message);
}

// Repeats on the local role what the server has already granted. Without a role nothing is
// applied, and an unknown kind changes nothing.
void VxProperty::applyTool(int kind, int value) {
    if (!m_pRole) return;
    Player& role = *m_pRole;
    bool roleChanged = true;
    const auto* ability = std::find_if(std::begin(kAbilityTools), std::end(kAbilityTools),
                                       [kind](const AbilityTool& t) { return t.kind == kind; });
    if (ability != std::end(kAbilityTools)) {
        role.plusSingleAbility(ability->training, value, true);
        role.setAb(false);
        writeInfoRow(ability->row);
    } else if (kind == kToolExp) {
        // Added in 64 bits and then clamped, so a large gain cannot overflow: 2147483600 plus 100
        // becomes 2147483647, and a negative sum becomes 0.
        role.m_nExp = static_cast<int>(std::clamp<int64_t>(int64_t{role.m_nExp} + value, 0, INT32_MAX));
        VxFunc::addExpByTool(role.m_nRoleNo, value, true);
        writeInfoRow(2);
    } else if (kind == kToolDivine) {
        role.setKami(true);
        writeLevel();
        if (engine::Label* level = getInfoLabel(1)) level->setColor(kDivineColor);
    } else if (kind == kToolVip) {
        // This effect belongs to the army, not to the role. It is saved right here and does not
        // mark a backup as due.
        VxFunc::setVipArmy(true);
        koVxEvn.saveEnvData();
        roleChanged = false;
    } else if (kind == kToolKind8) {
        VxFunc::editRoleKindTo8(role.m_nRoleNo);
    } else if (kind == kToolKind9) {
        VxFunc::editRoleKindTo9(role.m_nRoleNo);
    } else {
        roleChanged = false;
    }
    if (roleChanged) VxFunc::setGInt(GInt::Backup, BackupState::kDue);
}

void VxProperty::showUseOutcome(const std::string& message) {
    // Typed out, for it can be long.
    PopMsgLayer* popup =
        VxDialogs::notice(message, PopMsgLayer::Callback{}, DialogLook{kOutcomeColor, true, 20, 3});
    // The closing step must run even if no message can be shown, for it alone releases the tools
    // after a request.
    if (!popup) {
        onOutcomeClosed();
        return;
    }
    showPopup(popup, [this](int) { onOutcomeClosed(); });
}

// After a change of kind the layer finishes with its tools still locked. After a successful use
// the new list is drawn.
void VxProperty::onOutcomeClosed() {
    if (m_nUseOutcome == kUseKindChanged) {
        finish(kCloseTag);
        return;
    }
    m_bToolsIdle = true;
    if (m_nUseOutcome == kUseDone) {
        drawToolList(true);
    } else {
        // Refused or unanswered: the buttons still hold the old list, so only the status label,
        // overwritten when the request began, is restored.
        writePageIndicator();
        showTools(true);
    }
    setMenusEnabled(true);
}
