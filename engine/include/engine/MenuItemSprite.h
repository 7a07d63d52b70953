// A menu item showing one of three nodes: normal, selected (pressed) and
// disabled. A missing selected or disabled picture falls back to the normal one.
#pragma once

#include "engine/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite() = default;
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  MenuCallback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    const char* getClassName() const override { return "MenuItemSprite"; }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

private:
    void replaceImage(Node*& slot, Node* image, int zOrder);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
