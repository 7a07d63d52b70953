// The league list: all leagues page by page, or those a search finds; a
// tapped league opens its information popup, from which the army applies.
// Sends nothing until the player searches or asks for all leagues.
#pragma once

#include <string>

#include "game/scenes/league/LeagueScreen.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
class Label;
class Node;
}  // namespace engine

class VxLgList : public VxScene<VxLgList, LeagueScreen> {
public:
    static constexpr int kAllTag = 9998;
    static constexpr int kSearchModeTag = 9994;
    static constexpr int kFindTag = 9993;
    static constexpr int kBackTag = 9997;
    static constexpr int kPrevTag = 9996;
    static constexpr int kNextTag = 9995;
    static constexpr int kSearchBoxTag = 901;
    static constexpr int kAllMode = 0;
    static constexpr int kSearchMode = 2;

    const char* getClassName() const override { return "VxLgList"; }

    engine::Menu* getRows() const { return rows_; }
    engine::EditBox* getSearchBox() const { return search_; }
    int getMode() const { return mode_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void addButtons() override;
    void addLabels() override;
    void onButton(int tag) override;
    void onRow(const std::string& key) override;
    SceneId backTarget() const override { return SceneId::League; }
    bool startsEnabled() const override { return true; }
    float statusWidth() const override { return 360; }
    void setMenuEnableVx(bool on) override;

private:
    void showMode();
    void request();
    void onHttpRequestCompletedList(engine::HttpClient* client, engine::HttpResponse* response);

    engine::EditBox* search_ = nullptr;
    engine::Label* searchCaption_ = nullptr;
    std::string searched_;
    int mode_ = kSearchMode;
};
