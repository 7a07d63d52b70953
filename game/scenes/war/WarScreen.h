// What the province war's screens share: one menu of captioned buttons, a
// red status line, the dialogs they wait on, and the help texts the server
// sends by number.
#pragma once

#include <functional>
#include <string>

#include "game/core/VxSceneLayer.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/start/AnswerOutcome.h"
#include "game/ui/VxDialogs.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Ref;
}  // namespace engine

class WarScreen : public VxSceneLayer {
public:
    static constexpr int kCaptionTag = 1;
    static constexpr int kStatusSize = 18;
    static constexpr int kWaitText = 477;
    static constexpr int kNoAnswerText = 487;
    static constexpr int kUnreadableText = 508;

    engine::Menu* getMenu() const { return menu_; }
    engine::MenuItem* getItem(int tag) const;
    engine::Label* getStatusLabel() const { return status_; }
    std::string getStatus() const;
    bool isDialogOpen() const { return dialogOpen_; }

protected:
    static constexpr ButtonPictures kSmallButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};
    static constexpr ButtonPictures kNameButton{"btn7220.png", "btn7220p.png", "btn7220d.png"};
    static constexpr ButtonPictures kGreenButton{"btn6036g.png", "btn6036gp.png", "btn6036gd.png"};
    static constexpr ButtonPictures kFrame{"frame6050b.png", "frame6050o.png", "frame6050h.png"};
    // A button on the menu at pos (design units), with its caption.
    engine::MenuItem* addButton(int tag, const ButtonPictures& pictures, const std::string& caption,
                                const engine::Vec2& pos, int captionSize = 18);
    void setCaption(int tag, const std::string& text);
    void setStatus(const std::string& text);
    // A label at offset from the top-left corner of the design area.
    engine::Label* addCornerLabel(const std::string& text, int size, const engine::Vec2& offset,
                                  const engine::Vec2& anchor = {0, 1});
    void setItemEnabled(int tag, bool on);
    // Every menu item and the menu, as the screen's own rules leave them.
    virtual void setMenusEnabled(bool on);
    // Shows the dialog; handler gets the tag of the button that closed it.
    // Without a dialog the handler runs at once, as if it had closed.
    void showDialog(PopMsgLayer* dialog, std::function<void(int)> handler, int zOrder = kDialogZOrder);
    void showText(const std::string& text, const DialogLook& look, std::function<void(int)> handler);
    // Help text kind: menus off, the wait text, the request; then the text
    // (or the server's refusal, or env 508) in a big dialog of that size and
    // speed. onAnswer runs before the dialog with the refusal text (or "");
    // onClose when it closes.
    void askHelp(int kind, int size, int speed, std::function<void(const std::string&)> onAnswer,
                 std::function<void()> onClose);
    // True for an accepted answer; otherwise the status line says why (the
    // server's text, env 508 for an answer short of fields, env 487 for none)
    // and the menus come back as the screen leaves them.
    bool accepted(AnswerOutcome outcome, const std::string& message);
    // Menus off, then the scene; when it cannot open, the menus come back.
    bool leaveTo(SceneId id);

    engine::Menu* menu_ = nullptr;
    engine::Label* status_ = nullptr;

private:
    void menuPressed(engine::Ref* sender);
    virtual void onButton(int tag) = 0;

    bool dialogOpen_ = false;
    std::function<void(int)> dialogHandler_;
};
