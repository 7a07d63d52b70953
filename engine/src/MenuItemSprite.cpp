// Image menu items: one of three pictures shows at a time.
#include "engine/MenuItemSprite.h"

namespace engine {

// Keeps up to three child nodes as pictures and makes at most one visible, according to the
// enabled and selected state. The image setters fill their slots through replaceImage, and state
// changes go to the base class first; both then call updateImagesVisibility, which reads the new
// state. The normal picture sets the item's size and stands in when the picture for a state is
// absent.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    return createAutoreleasedWith<MenuItemSprite>(&MenuItemSprite::initWithNodes, normal, selected, disabled,
                                                  std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    MenuItem::initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
    // Without this test a picture set again would fail the parent check below, since it is already
    // a child here, and its slot would be emptied.
    if (slot == image) return;
    if (image && image->getParent()) {
        image = nullptr;  // a node already shown elsewhere cannot be reused
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, zOrder);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // With no normal picture the previous size stays.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 1);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 2);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    // A disabled item ignores selection: without a disabled picture it shows the normal one, not
    // the selected one.
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_)
        shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    // Hidden pictures are tinted too, so a state change keeps the colour; a picture set later
    // keeps its own.
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setColor(color);
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    // Opacity passes to the pictures through drawing already; keep our own.
    MenuItem::setOpacity(opacity);
}

}  // namespace engine
