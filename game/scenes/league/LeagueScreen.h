// What the four league scenes share: the parchment background, one menu of
// captioned buttons, a red status line, the questions and popups they wait
// on, the way to another scene that gives the menus back when it cannot
// open, and a page of league members with its arrows. A league scene is this
// screen with its own buttons, labels and answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/VxSceneLayer.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/league/VxLeagueUi.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class VxPanel;

class LeagueScreen : public VxSceneLayer {
public:
    static constexpr int kStatusTag = 700;
    static constexpr int kPopupZOrder = 12;
    static constexpr int kFirstValueTag = 801;  // the values, in the order they were kept

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    engine::Menu* getMenu() const { return menu_; }
    std::string getStatus() const;
    std::string getValue(int k) const;
    int getPage() const { return page_; }
    int getTotal() const { return total_; }

protected:
    static constexpr ButtonPictures kButton{"btn_10045.png", "btn_10045p.png", "btn_10045d.png"};
    static constexpr ButtonPictures kSmallButton{"btn_empty5030.png", "btn_empty5030p.png", "btn_empty5030d.png"};
    static constexpr ButtonPictures kNextButton{"btnnext.png", "btnnextp.png", "btnnextd.png"};
    static constexpr ButtonPictures kPrevButton{"btnpre.png", "btnprep.png", "btnpred.png"};
    static constexpr int kWaitText = 477;
    static constexpr int kUnreadableText = 508;
    static constexpr int kNoAnswerText = 487;
    static constexpr engine::Color3B kCaptionColour{153, 51, 0};

    LeagueScreen() = default;

    void initBG() final;
    void createMenu() final;
    void createTtfMsg() final;
    // The scene's own buttons (on menu_) and labels, built in that order.
    virtual void addButtons() = 0;
    virtual void addLabels() = 0;
    virtual void onButton(int tag) = 0;
    // A tapped row of the list and the key it keeps.
    virtual void onRow(const std::string& /*key*/) {}
    // The first request, once, when the scene has come in.
    virtual void appeared() {}
    // Where Back leads, and whether it may go there now.
    virtual SceneId backTarget() const = 0;
    virtual bool canGoBack() const;
    // Whether the menus are usable before any answer.
    virtual bool startsEnabled() const { return false; }
    // The status line's place from the visible top left, and its width.
    virtual engine::Vec2 statusOffset() const { return {14, -16}; }
    virtual float statusWidth() const { return 330; }
    // Every menu, box and arrow as the scene's rules leave them.
    virtual void setMenuEnableVx(bool on) = 0;

    // A captioned button on menu_ at offset from a corner of the visible area.
    engine::MenuItem* addButton(int tag, const ButtonPictures& pictures, int text, int size,
                                const engine::Vec2& at, const engine::Vec2& anchor = {0.5f, 0.5f});
    // A message in the status line (red); a hint is the same line in ink, for
    // what to do next rather than what went wrong.
    // A value label becomes the next of values_, tagged kFirstValueTag + its place.
    engine::Label* keepValue(engine::Label* value);
    void setStatus(const std::string& text);
    void setHint(const std::string& text);
    // The wait text in the status line.
    void showWaiting();
    // Menus off, then the scene; when it cannot open, the menus come back.
    void goTo(SceneId id);
    // The question with yes and no: yes runs onYes with the menus still off,
    // no gives them back. Only the first of the button and the closing counts.
    void ask(const std::string& question, std::function<void()> onYes);
    // The popup over the scene, the menus off meanwhile; when it reports,
    // onClosed runs with its node and the menus come back.
    void openPopup(VxPanel* popup, std::function<void(engine::Node*)> onClosed = {});
    // The web page of env text 978, and what the host says it did.
    void openWebPage();

    // --- the list of rows and its pages ----------------------------------------
    // The rows' menu and the page arrows on menu_ with their indicator between
    // them (design positions).
    void addList(int prevTag, int nextTag, const engine::Vec2& prevAt, const engine::Vec2& nextAt,
                 const engine::Vec2& pageAt);
    void showRows(const std::vector<VxLeagueUi::Row>& rows, const engine::Vec2& offset, const engine::Size& row);
    void clearRows();
    void setPaging(bool on, int perPage);
    // Page +1 or −1 for the arrow tags; false for another tag.
    bool turnPage(int tag);
    // A page of a league's members (or applicants), shown from `top` down.
    void requestMembers(int kind, const std::string& code, float top);

    engine::Menu* menu_ = nullptr;
    engine::Menu* rows_ = nullptr;
    engine::Label* status_ = nullptr;
    std::vector<engine::Label*> values_;
    engine::Label* pageLabel_ = nullptr;
    bool dialogOpen_ = false;
    int page_ = 1;
    int total_ = 0;

private:
    void menuPressed(engine::Ref* sender);
    void rowPressed(engine::Ref* sender);
    void onHttpRequestCompletedMembers(engine::HttpClient* client, engine::HttpResponse* response);

    bool appeared_ = false;
    int prevTag_ = VxLeagueUi::kPrevTag;
    int nextTag_ = VxLeagueUi::kNextTag;
    float listTop_ = 0;
    engine::Size listRow_{};
    std::function<void(engine::Node*)> popupClosed_;
};
