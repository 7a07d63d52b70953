// Pieces the league screens share: labels placed from the visible top left,
// the rows of a member or league list as buttons that keep their entry, and
// the page arrows with their indicator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Geometry.h"
#include "engine/MenuItem.h"
#include "game/scenes/start/AnswerOutcome.h"

namespace engine {
class Label;
class Menu;
class Node;
}  // namespace engine

class VxLeagueUi {
public:
    static constexpr int kFirstRowTag = 6001;
    static constexpr int kPrevTag = 7777;
    static constexpr int kNextTag = 7778;
    static constexpr int kPageTag = 990;
    static constexpr int kHiddenTag = 77;  // the entry's key inside its row
    static constexpr engine::Color3B kWhite{255, 255, 255};
    // Values on the parchment backgrounds.
    static constexpr engine::Color3B kInk{40, 30, 20};

    // One row: up to three texts side by side, and the key it hands on.
    struct Cell {
        std::string text;
        engine::Color3B colour = kWhite;
    };
    struct Row {
        std::string key;
        std::vector<Cell> cells;
    };

    // A game-font label added to parent at offset from the visible top left.
    static engine::Label* label(engine::Node* parent, const std::string& text, int size, const engine::Vec2& offset,
                                const engine::Vec2& anchor = {0, 0.5f}, const engine::Color3B& colour = kInk);
    // An input box on "inputbg.png" in the game font, black, at most maxLength characters.
    static engine::EditBox* box(float width, int maxLength, const std::string& placeholder, engine::EditBoxInputMode mode);
    // Rebuilds the rows of menu (tags kFirstRowTag…): rows of that width and
    // height from offset down, the cells spread evenly, each row tapping
    // into callback.
    static void fillRows(engine::Menu* menu, const std::vector<Row>& rows, const engine::Vec2& offset,
                         const engine::Size& row, engine::MenuCallback callback);
    static constexpr engine::Size kMemberRow{300, 26};
    static constexpr engine::Size kLeagueRow{360, 22};
    // A page of member entries as rows: name, level and rank in their colours.
    static std::vector<Row> memberRows(std::string_view entries);
    // The key a row keeps.
    static std::string keyOf(engine::Node* row);
    // The status line for an answer not accepted: the server's own text when
    // it refused, else the screen's text for an unreadable or a missing answer.
    static std::string failureText(AnswerOutcome outcome, const std::string& message, int unreadableText,
                                   int noAnswerText);
    // Arrows in menu enabled as the page allows, the indicator in label.
    static void setPaging(engine::Menu* menu, engine::Label* indicator, int total, int page, int perPage, bool on,
                          int prevTag = kPrevTag, int nextTag = kNextTag);
};
