// Text menu items.
#include "engine/MenuItemLabel.h"

namespace engine {

// Wraps one text node as a menu item that takes its size from the text and shows menu state
// through the text's colour and its own scale. setLabel adopts the node as a child and records its
// colour in colorBackup_, which setColor updates and setEnabled puts back. selected and unselected
// share originalScale_ in a similar way; the old state has to be tested before the base call is
// told the new one.
MenuItemLabel* MenuItemLabel::create(Node* label, MenuCallback callback) {
    return createAutoreleasedWith<MenuItemLabel>(&MenuItemLabel::initWithLabel, label, std::move(callback));
}

bool MenuItemLabel::initWithLabel(Node* label, MenuCallback callback) {
    MenuItem::initWithCallback(std::move(callback));
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label && label->getParent()) label = nullptr;
    if (label_) removeChild(label_, true);
    label_ = label;
    if (!label_) {
        setContentSize(Size());
        return;
    }
    addChild(label_);
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(Vec2(0, 0));
    colorBackup_ = label_->getColor();
    setContentSize(label_->getContentSize());
}

std::string MenuItemLabel::getString() const {
    if (auto* label = dynamic_cast<Label*>(label_)) return label->getString();
    return {};
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(label_)) {
        label->setString(text);
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (isEnabled() != enabled && label_) label_->setColor(enabled ? colorBackup_ : disabledColor_);
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected() {
    // Saved on the first of several selected calls only; otherwise 1.0 would grow to 1.2 and then
    // to 1.44.
    if (!isSelected()) originalScale_ = getScale();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    if (isSelected()) setScale(originalScale_);
    MenuItem::unselected();
}

void MenuItemLabel::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    colorBackup_ = color;
    // While the item is disabled, the new colour waits in colorBackup_ until setEnabled(true).
    if (label_ && isEnabled()) label_->setColor(color);
}

}  // namespace engine
