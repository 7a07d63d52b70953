// What the three league popups share: a panel over the opener with a title,
// a status line, caption and value pairs, a menu whose close button (tag 9)
// and the Back key report the popup's result, and a busy flag that holds
// both while an action is on its way.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/MenuItem.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxPanel.h"

namespace engine {
class Label;
class Menu;
}  // namespace engine

class VxLeaguePopup : public VxPanel {
public:
    static constexpr int kCloseTag = 9;
    static constexpr int kStatusTag = 700;
    static constexpr int kFirstValueTag = 801;  // the values, in the order they were added

    std::string getValue(int k) const;

    void keyBackClicked() override;

    engine::Menu* getMenu() const { return menu_; }
    std::string getStatus() const;
    int getResult() const { return result_; }
    bool isBusy() const { return busy_; }

protected:
    static constexpr engine::Color3B kValueColour{0, 0, 0};

    bool initPopup(const std::string& background, int title);
    void build() final;
    // What the popup shows besides its frame.
    virtual void buildContent() = 0;
    // The first request, when the popup has grown to its size.
    virtual void appeared() = 0;
    virtual void buttonPressed(int tag) = 0;
    void setMenusEnabled(bool on) override;

    void setStatus(const std::string& text);
    // A caption and its value on row `row` of column `column` (0 or 1); the
    // value is the next of values_, tagged kFirstValueTag + its place.
    engine::Label* addValue(int caption, int column, int row);
    // The values' texts, in their order.
    void showValues(const std::vector<std::string>& texts);
    // Each value shrunk to what its column leaves beside its caption.
    void fitValues();
    engine::MenuItem* addButton(int tag, int text, const engine::Vec2& at);
    void close();
    // Asks the question on the small background; yes runs onYes, no gives the menus back.
    void ask(int question, std::function<void()> onYes);

    engine::Menu* menu_ = nullptr;
    engine::Label* status_ = nullptr;
    std::vector<engine::Label*> values_;
    int result_ = -1;
    bool busy_ = false;

private:
    int title_ = 0;
    std::vector<std::pair<engine::Label*, float>> valueWidths_;
    void menuCallback(engine::Ref* sender);
};
