// A single-line text field. A touch released on it focuses it (one box has the
// focus at a time, see Director::setFocusedEditBox); the host then feeds typed
// text, Backspace and Return to the focused box. The delegate hears when
// editing begins, the text changes, editing ends, and Return is pressed
// (ending the editing first). The maximum length counts characters.
#pragma once

#include <string>
#include <string_view>

#include "engine/Node.h"

namespace engine {

class EditBox;
class Label;

enum class EditBoxInputMode {
    Any,
    EmailAddress,
    Numeric,      // digits
    PhoneNumber,  // digits, + - ( ) and spaces
    Url,
    Decimal,      // digits and one decimal point
    SingleLine,
};

enum class EditBoxInputFlag {
    None,
    Password,  // shown as one * per character
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters,
};

enum class EditBoxReturnType { Default, Done, Send, Search, Go };

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public Node {
public:
    EditBox() = default;
    static constexpr int kDefaultTouchPriority = -128;

    // background (optional) is sized to the box and centred in it.
    static EditBox* create(const Size& size, Node* background = nullptr);
    bool initWithSize(const Size& size, Node* background);
    const char* getClassName() const override { return "EditBox"; }

    // Cut to the maximum length; does not call the delegate.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    // Characters, not bytes; 0 or less means no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(EditBoxReturnType type) { returnType_ = type; }
    EditBoxReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Takes the focus (false when the box is not in the running scene or disabled).
    bool focus();
    void unfocus();
    bool isFocused() const;

    // Input from the host while focused: characters the mode does not allow
    // and characters beyond the maximum length are dropped.
    void insertText(std::string_view utf8);
    void deleteBackward();
    void insertReturn();

    // What the box shows: the text (masked for passwords) or the placeholder.
    std::string getDisplayedText() const;
    Label* getLabel() const { return label_; }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onEnter() override;
    void onExit() override;
    void setContentSize(const Size& size) override;

    // True when the world point is inside the box (the director unfocuses a
    // box when a touch begins elsewhere).
    bool containsWorldPoint(const Vec2& p) const;
    // Called by the director when the focus moves.
    void focusGained();
    void focusLost();

private:
    bool allows(char32_t c) const;
    void refreshLabel();

    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 16;
    Color3B fontColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    int maxLength_ = 0;
    EditBoxInputMode inputMode_ = EditBoxInputMode::SingleLine;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::InitialCapsAllCharacters;
    EditBoxReturnType returnType_ = EditBoxReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
    bool pressed_ = false;
    Node* background_ = nullptr;  // children
    Label* label_ = nullptr;
};

}  // namespace engine
