// The shared labels, list rows and page arrows of the league screens.
#include "game/scenes/league/VxLeagueUi.h"

#include <algorithm>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/NineSlice.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "game/core/VxFunc.h"
#include "game/core/VxSceneLayer.h"
#include "game/scenes/league/VxLeague.h"

namespace {

// Makes the labels, input boxes, list rows and paging state that the league screens have in
// common. It keeps no state of its own: what a row stands for is stored in the row, as a hidden
// label that fillRows() writes and keyOf() reads back when the row is tapped. For a member list,
// memberRows() turns the raw entries into rows, fillRows() puts them in a menu, and setPaging()
// then sets the arrows and the page indicator.
constexpr int kRowTextSize = 16;
constexpr int kFigureText = 486;
constexpr int kVipFigureText = 633;

}  // namespace

engine::Label* VxLeagueUi::label(engine::Node* parent, const std::string& text, int size, const engine::Vec2& offset,
                                 const engine::Vec2& anchor, const engine::Color3B& colour) {
    const std::string font = VxFunc::getFontName();
    engine::Label* l = engine::Label::create(text, font, static_cast<float>(VxFunc::getFontSizeVX(size, 1)));
    if (!l) return nullptr;
    l->setAnchorPoint(anchor);
    l->setColor(colour);
    // Offsets count from the top left corner, so a negative y moves the label down.
    l->setPosition(VxFunc::leftTopDesion() + offset);
    parent->addChild(l, VxSceneLayer::kMenuZOrder + 1);
    return l;
}

// The box is returned without a parent or a position; the caller sets both, placing it by the
// middle of its left edge.
engine::EditBox* VxLeagueUi::box(float width, int maxLength, const std::string& placeholder,
                                 engine::EditBoxInputMode mode) {
    engine::EditBox* box = engine::EditBox::create(engine::Size(width, 26), engine::NineSlice::create("inputbg.png"));
    if (!box) return nullptr;
    box->setFont(VxFunc::getFontName(), static_cast<float>(VxFunc::getFontSizeVX(14, 1)));
    box->setFontColor({0, 0, 0});
    box->setPlaceHolder(placeholder);
    box->setMaxLength(maxLength);
    box->setInputMode(mode);
    box->setReturnType(engine::EditBoxReturnType::Done);
    box->setAnchorPoint({0, 0.5f});
    return box;
}

void VxLeagueUi::fillRows(engine::Menu* menu, const std::vector<Row>& rows, const engine::Vec2& offset,
                          const engine::Size& row, engine::MenuCallback callback) {
    const float width = row.width;
    const float kRowHeight = row.height;
    if (!menu) return;
    // Clears every possible slot and not just as many as there are new rows, so a short page
    // leaves nothing of a longer one behind. A list longer than kLeaguesPerPage would escape this
    // clearing.
    for (int i = 0; i < VxLeague::kLeaguesPerPage; ++i) {
        if (engine::Node* old = menu->getChildByTag(kFirstRowTag + i)) old->removeFromParent();
    }
    const std::string font = VxFunc::getFontName();
    const float size = static_cast<float>(VxFunc::getFontSizeVX(kRowTextSize, 1));
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* item = engine::MenuItemImage::create("btnother.png", "btnother.png", "btnother.png", callback);
        if (!item) continue;
        item->setTag(kFirstRowTag + static_cast<int>(i));
        const engine::Size picture = item->getContentSize();
        item->setScaleX(width / picture.width);
        item->setScaleY(kRowHeight / picture.height);
        item->setAnchorPoint({0, 1});
        // Rows hang from their top left corner with a gap of 2: at a height of 26, the third row
        // starts 56 below the first.
        item->setPosition(VxFunc::leftTopDesion() + offset - engine::Vec2(0, static_cast<float>(i) * (kRowHeight + 2)));
        if (auto* key = engine::Label::create(rows[i].key, font, size)) {
            key->setVisible(false);
            key->setTag(kHiddenTag);
            item->addChild(key);
        }
        const std::vector<Cell>& cells = rows[i].cells;
        // A row without cells divides by 1 instead of 0.
        const float cellWidth = width / static_cast<float>(cells.empty() ? 1 : cells.size());
        for (size_t c = 0; c < cells.size(); ++c) {
            engine::Label* text = engine::Label::create(cells[c].text, font, size);
            if (!text) continue;
            text->setColor(cells[c].colour);
            // The row is stretched to its size: its texts are scaled back,
            // and down to their cell.
            const float own = text->getContentSize().width;
            // The row's edge, stretched with it, stays clear on both sides.
            const float room = cellWidth - 2 * (2 * width / picture.width + 2);
            const float fit = own > room && own > 0 ? room / own : 1.0f;
            const float fitY = text->getContentSize().height > kRowHeight - 6
                                   ? (kRowHeight - 6) / text->getContentSize().height
                                   : 1.0f;
            // One factor serves both directions, so the letters keep their proportions. With a
            // room of 84, a text 105 wide shrinks to 0.8.
            const float shrink = std::min(fit, fitY);
            // The text is a child of the stretched item, so the stretch is divided out again: a
            // shrink of 0.8 in a row stretched threefold becomes a scale of about 0.27.
            text->setScaleX(shrink * picture.width / width);
            text->setScaleY(shrink * picture.height / kRowHeight);
            // Positions are in the unstretched picture's units. In the same example the middle
            // cell's centre, 150 along the row, becomes 50.
            text->setPosition((static_cast<float>(c) + 0.5f) * cellWidth * picture.width / width, picture.height / 2);
            item->addChild(text, 1);
        }
        menu->addChild(item);
    }
}

std::vector<VxLeagueUi::Row> VxLeagueUi::memberRows(std::string_view entries) {
    std::vector<Row> rows;
    for (const VxLeague::Member& m : VxLeague::members(entries)) {
        // Entries beyond one page are dropped.
        if (rows.size() == VxLeague::kMembersPerPage) break;
        rows.push_back({m.army,
                        {{m.shown, m.marked ? engine::Color3B{51, 153, 102} : kWhite},
                         {VxFunc::formatEnv(m.vip ? kVipFigureText : kFigureText, m.figure), m.vip ? engine::Color3B{255, 204, 0} : engine::Color3B{204, 204, 204}},
                         {VxLeague::rankText(m.rank, 0), VxLeague::rankColour(m.rank, kWhite)}}});
    }
    return rows;
}

// Meant for answers that were not accepted: any outcome other than Refused or Malformed gets the
// no-answer text.
std::string VxLeagueUi::failureText(AnswerOutcome outcome, const std::string& message, int unreadableText,
                                    int noAnswerText) {
    if (outcome == AnswerOutcome::Refused) return message;
    return VxFunc::getDataEnv(outcome == AnswerOutcome::Malformed ? unreadableText : noAnswerText);
}

// A null row and a row without a key label both give an empty string.
std::string VxLeagueUi::keyOf(engine::Node* row) {
    auto* key = row ? row->getChildByTag<engine::Label>(kHiddenTag) : nullptr;
    return key ? key->getString() : std::string();
}

// Pages count from 1. With on false both arrows go off whatever the page, while the indicator is
// still updated. A missing arrow is skipped, since the cast then gives null.
void VxLeagueUi::setPaging(engine::Menu* menu, engine::Label* indicator, int total, int page, int perPage, bool on,
                           int prevTag, int nextTag) {
    if (indicator) indicator->setString(VxLeague::pageText(total, page, perPage));
    if (!menu) return;
    if (auto* prev = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(prevTag)))
        prev->setEnabled(on && page != 1);
    if (auto* next = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(nextTag)))
        next->setEnabled(on && VxLeague::hasNext(total, page, perPage));
}
