// Single-line edit boxes.
#include "engine/EditBox.h"

#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"

namespace engine {
namespace {

// Decodes one UTF-8 character at i (advancing i); bad bytes come out as U+FFFD.
char32_t nextChar(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC3 shifted right by 5 is 6, so two bytes.
    // A continuation byte (0x80 to 0xBF) matches no case and gets 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A stray byte or a character cut off by the end of the string uses up just one byte. Since i
    // moves on in every branch, the callers' loops always end.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so a good character right after it survives: C3 41 gives
        // U+FFFD and then 'A'.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

// Counts in the same steps as setText() and insertText(), a bad byte being one character, so all
// three agree on the length limit.
size_t countChars(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) nextChar(s, i);
    return n;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Node* background) {
    return createAutoreleasedWith<EditBox>(&EditBox::initWithSize, size, background);
}

// The background and the label have to exist before setContentSize() runs, because that call
// places both of them.
bool EditBox::initWithSize(const Size& size, Node* background) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    fontName_ = FontCache::defaultFallbackFontPath();
    // A background that already has a parent is left out, and the box then has none.
    if (background && !background->getParent()) {
        background_ = background;
        addChild(background_, -1);
    }
    label_ = Label::create("", fontName_, fontSize_);
    label_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label_, 1);
    setContentSize(size);
    refreshLabel();
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) {
        // A picture is stretched to the box; other nodes (nine-slice) lay
        // themselves out for the size they are given.
        const Size own = background_->getContentSize();
        if (dynamic_cast<Sprite*>(background_)) {
            // An empty picture keeps its scale, as there is no size to divide by.
            if (own.width > 0 && own.height > 0)
                background_->setScale(size.width / own.width, size.height / own.height);
        } else {
            background_->setContentSize(size);
        }
        background_->setAnchorPoint(Vec2(0.5f, 0.5f));
        background_->setPosition(Vec2(size.width / 2, size.height / 2));
    }
    // There is no label yet if the box is sized before initWithSize() has made one.
    if (label_) {
        // Zero dimensions switch off wrapping in the label, which keeps the text on one line at
        // its natural width.
        label_->setDimensions(Size(0, 0));
        label_->setPosition(Vec2(4, size.height / 2));
    }
}

// Keeps at most maxLength_ whole characters, or all of them when the limit is 0 or less. Unlike
// insertText(), it neither filters through allows() nor tells the delegate.
void EditBox::setText(const std::string& newText) {
    const std::string text = newText;  // may be our own text_
    text_.clear();
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        nextChar(text, i);
        if (maxLength_ > 0 && count >= size_t(maxLength_)) break;
        // The source bytes are copied, not the decoded value, so a bad byte stays as it was.
        text_.append(text, start, i - start);
        ++count;
    }
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    label_->setFontName(fontName);
    label_->setFontSize(fontSize);
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // Text that is already too long is cut by sending it through setText() again, with text_
    // itself as the argument.
    if (maxLength_ > 0 && countChars(text_) > size_t(maxLength_)) setText(text_);
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) unfocus();
}

std::string EditBox::getDisplayedText() const {
    if (text_.empty()) return placeholder_;
    // One star for each character, not each byte: "añb" is four bytes but shows three stars. The
    // placeholder above is shown in clear even in password mode.
    if (inputFlag_ == EditBoxInputFlag::Password) return std::string(countChars(text_), '*');
    return text_;
}

// The label is derived from the text, placeholder, flag and colours, so every setter that changes
// one of them has to end up here.
void EditBox::refreshLabel() {
    if (!label_) return;
    label_->setString(getDisplayedText());
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
}

bool EditBox::focus() {
    if (!isRunning() || !enabled_) return false;
    Director::getInstance()->setFocusedEditBox(this);
    // The Director holds the focus, so the result is read back from it.
    return isFocused();
}

void EditBox::unfocus() {
    // Without the test, this would take the focus away from another box.
    if (isFocused()) Director::getInstance()->setFocusedEditBox(nullptr);
}

bool EditBox::isFocused() const { return Director::getInstance()->getFocusedEditBox() == this; }

void EditBox::focusGained() {
    // The delegate may drop the last other reference to this box, so one is held until the call is
    // over.
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::focusLost() {
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

bool EditBox::allows(char32_t c) const {
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;  // control characters, line feeds, bad bytes
    switch (inputMode_) {
        case EditBoxInputMode::Numeric:
            return c >= '0' && c <= '9';
        case EditBoxInputMode::Decimal:
            // text_ grows while insertText() runs, so a second point within one input is refused
            // as well: "1.2.3" typed into an empty box becomes "1.23".
            return (c >= '0' && c <= '9') || (c == '.' && text_.find('.') == std::string::npos);
        case EditBoxInputMode::PhoneNumber:
            return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '(' || c == ')' || c == ' ';
        default:
            return true;
    }
}

// Refused characters do not count towards the limit: with a limit of 2 in Numeric mode, "a1b2c"
// gives "12".
void EditBox::insertText(std::string_view utf8) {
    if (!enabled_) return;
    size_t count = countChars(text_);
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        char32_t c = nextChar(utf8, i);
        if (maxLength_ > 0 && count >= size_t(maxLength_)) break;
        if (!allows(c)) continue;
        text_.append(utf8.substr(start, i - start));
        ++count;
        changed = true;
    }
    // The delegate hears of an input once, however many characters it added, and not at all if
    // none was accepted.
    if (!changed) return;
    refreshLabel();
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::deleteBackward() {
    if (!enabled_ || text_.empty()) return;
    // Steps back over continuation bytes to the start of the last character: in 61 C3 A9, end goes
    // from 2 to 1, and erasing from there leaves 61.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    refreshLabel();
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::insertReturn() {
    RefPtr<EditBox> keep(this);
    // Focus is given up before the delegate hears of the return key.
    unfocus();
    if (delegate_) delegate_->editBoxReturn(this);
}

bool EditBox::containsWorldPoint(const Vec2& p) const {
    const Size& size = getContentSize();
    // The point is brought into the box's own space, so its position, scale and rotation are
    // already accounted for. The ancestors' clips are tested too, so a part that is scrolled out
    // of view does not react.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(p)) && isPointInsideAncestorClips(p);
}

bool EditBox::onTouchBegan(const Touch& touch) {
    if (!enabled_ || !isVisibleInTree() || !containsWorldPoint(touch.getLocation())) return false;
    pressed_ = true;
    return true;
}

// Focus needs both the press and the release inside the box; sliding off before letting go cancels
// it.
void EditBox::onTouchEnded(const Touch& touch) {
    if (!pressed_) return;
    pressed_ = false;
    if (containsWorldPoint(touch.getLocation())) focus();
}

void EditBox::onEnter() {
    Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kDefaultTouchPriority, true);
    registered_ = true;
    Node::onEnter();
}

void EditBox::onExit() {
    if (registered_) Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    registered_ = false;
    // A press cut short by leaving the scene must not count as a tap after the box enters again.
    pressed_ = false;
    unfocus();
    Node::onExit();
}

}  // namespace engine
