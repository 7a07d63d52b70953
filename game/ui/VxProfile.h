// A small panel of four text lines on a picture: the duel shows one per
// active role (name, HP, MP, level) in the top corners and rewrites its lines
// after every change. Each line is an ordinary label or a bitmap-font one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class BitmapLabel;
class Label;
class Menu;
class Sprite;
}  // namespace engine

class VxProfile : public engine::Layer {
public:
    static constexpr int kLines = 4;
    static constexpr const char* kBitmapFont = "kaiti20.fnt";

    VxProfile() = default;
    ~VxProfile() override;
    static VxProfile* create(const std::string& picture);
    bool initWithPicture(const std::string& picture);
    const char* getClassName() const override { return "VxProfile"; }

    // 1 centre, 2 right (bottom), anything else left (top); before the panel is shown.
    void setAlignX(int v) { alignX_ = v; }
    void setAlignY(int v) { alignY_ = v; }

    // Colours apply to labels made afterwards.
    void setTextColor1(uint8_t r, uint8_t g, uint8_t b) { setTextColor(1, r, g, b); }
    void setTextColor2(uint8_t r, uint8_t g, uint8_t b) { setTextColor(2, r, g, b); }
    void setTextColor3(uint8_t r, uint8_t g, uint8_t b) { setTextColor(3, r, g, b); }
    void setTextColor4(uint8_t r, uint8_t g, uint8_t b) { setTextColor(4, r, g, b); }
    void setContentText1(const std::string& text) { setContentText(1, text); }
    void setContentText2(const std::string& text) { setContentText(2, text); }
    void setContentText3(const std::string& text) { setContentText(3, text); }
    void setContentText4(const std::string& text) { setContentText(4, text); }
    void setContentTextBM1(const std::string& text) { setContentTextBM(1, text); }
    void setContentTextBM2(const std::string& text) { setContentTextBM(2, text); }
    void setContentTextBM3(const std::string& text) { setContentTextBM(3, text); }
    void setContentTextBM4(const std::string& text) { setContentTextBM(4, text); }
    // Nothing when the line has no such label.
    void editText1(const std::string& text) { editText(1, text); }
    void editText2(const std::string& text) { editText(2, text); }
    void editText3(const std::string& text) { editText(3, text); }
    void editText4(const std::string& text) { editText(4, text); }
    void editTextBM2(const std::string& text) { editTextBM(2, text); }
    void editTextBM3(const std::string& text) { editTextBM(3, text); }

    // Lines are numbered 1 to 4; other numbers do nothing or give null.
    void setTextColor(int line, uint8_t r, uint8_t g, uint8_t b);
    // Line 1 at font size 22, lines 2 to 4 at 14, in the line's colour.
    void setContentText(int line, const std::string& text);
    void setContentTextBM(int line, const std::string& text);
    void editText(int line, const std::string& text);
    void editTextBM(int line, const std::string& text);

    engine::Label* getLabel(int line) const;
    void setLabel(int line, engine::Label* label);
    engine::BitmapLabel* getLabelBM(int line) const;
    void setLabelBM(int line, engine::BitmapLabel* label);
    engine::Sprite* getBackground() const { return background_.get(); }
    void setBackground(engine::Sprite* background);
    engine::Menu* getMenu() const { return menu_.get(); }
    void setMenu(engine::Menu* menu);

    // The centre of the panel on the screen, once shown.
    engine::Vec2 getPanelCenter() const;

    void onEnter() override;

private:
    static bool validLine(int line) { return line >= 1 && line <= kLines; }
    static size_t slot(int line) { return static_cast<size_t>(line - 1); }
    void layout();
    // Puts the line's shown label (bitmap-font first) in place, replacing what it showed.
    void placeLine(int line);

    engine::RefPtr<engine::Menu> menu_;
    engine::RefPtr<engine::Sprite> background_;
    std::array<engine::RefPtr<engine::Label>, kLines> labels_;
    std::array<engine::RefPtr<engine::BitmapLabel>, kLines> labelsBM_;
    std::array<engine::Node*, kLines> shown_{};  // the label each line shows (a child), or null
    std::array<engine::Color3B, kLines> colors_{};
    int alignX_ = 0;
    int alignY_ = 0;
    bool laidOut_ = false;
};
