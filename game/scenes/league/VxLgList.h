// The league list: all leagues page by page, or those a search finds; a
// tapped league opens its information popup, from which the army applies.
// Sends nothing until the player searches or asks for all leagues.
#pragma once

#include <string>

#include "game/core/VxSceneLayer.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class Node;
class Ref;
}  // namespace engine

class VxLgList : public VxScene<VxLgList> {
public:
    static constexpr int kAllTag = 9998;
    static constexpr int kSearchModeTag = 9994;
    static constexpr int kFindTag = 9993;
    static constexpr int kBackTag = 9997;
    static constexpr int kPrevTag = 9996;
    static constexpr int kNextTag = 9995;
    static constexpr int kSearchBoxTag = 901;
    static constexpr int kStatusTag = 700;
    static constexpr int kAllMode = 0;
    static constexpr int kSearchMode = 2;
    static constexpr int kPopupZOrder = 12;

    bool init() override;
    const char* getClassName() const override { return "VxLgList"; }
    void keyBackClicked() override;

    engine::Menu* getMenu() const { return menu_; }
    engine::Menu* getRows() const { return rows_; }
    engine::EditBox* getSearchBox() const { return search_; }
    std::string getStatus() const;
    int getMode() const { return mode_; }
    int getPage() const { return page_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    void menuCallback(engine::Ref* sender);
    void rowCallback(engine::Ref* sender);
    void setMenuEnableVx(bool on);
    void setStatus(const std::string& text);
    void showMode();
    void request();
    void leave();
    void onPopupClosed(engine::Node* node);
    void onHttpRequestCompletedList(engine::HttpClient* client, engine::HttpResponse* response);

    engine::Menu* menu_ = nullptr;
    engine::Menu* rows_ = nullptr;
    engine::EditBox* search_ = nullptr;
    engine::Label* searchCaption_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    std::string searched_;
    bool popupOpen_ = false;
    int mode_ = kSearchMode;
    int page_ = 1;
    int total_ = 0;
};
