// A text menu item around a label node: grey when disabled, enlarged by a
// fifth while pressed.
#pragma once

#include "engine/Label.h"
#include "engine/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    MenuItemLabel() = default;
    static MenuItemLabel* create(Node* label, MenuCallback callback = nullptr);
    bool initWithLabel(Node* label, MenuCallback callback);
    const char* getClassName() const override { return "MenuItemLabel"; }

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    // The label's text when it is a Label; empty otherwise.
    std::string getString() const;
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void setColor(const Color3B& color) override;

private:
    Node* label_ = nullptr;  // child of the item
    Color3B colorBackup_ = Color3B::WHITE;
    Color3B disabledColor_{126, 126, 126};
    float originalScale_ = 1;
};

}  // namespace engine
