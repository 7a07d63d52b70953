// The information scene: the server's news and notices by category, five
// messages a page, one page fetched at a time; a button opens the web page
// of the notices. Opened from the home base and returns there.
#pragma once

#include <string>

#include "game/core/VxSceneLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Ref;
class ScrollView;
}  // namespace engine

class VxInfoScene : public VxScene<VxInfoScene> {
public:
    static constexpr int kContentTag = 201;
    static constexpr int kBackTag = 9997;
    static constexpr int kPrevTag = 9996;
    static constexpr int kNextTag = 9995;
    static constexpr int kNewsTag = 8901;
    static constexpr int kRulesTag = 8902;
    static constexpr int kMailTag = 8903;
    static constexpr int kWebTag = 8904;
    static constexpr int kWarsTag = 8905;
    static constexpr int kGiftsTag = 8906;
    static constexpr int kFirstCategory = 15;
    static constexpr float kContentWidth = 460;
    static constexpr float kContentHeight = 210;
    static constexpr float kContentFontSize = 20;

    // The message kind a category button asks for; 0 for any other tag.
    static int categoryOf(int tag);

    bool init() override;
    const char* getClassName() const override { return "VxInfoScene"; }
    void keyBackClicked() override;

    // --- read back (tests) ----------------------------------------------------
    engine::Menu* getMenu() const { return menu_; }
    engine::Label* getTitle() const { return title_; }
    std::string getContent() const;
    engine::ScrollView* getContentView() const { return content_; }
    int getCategory() const { return category_; }
    int getPage() const { return page_; }
    int getTotal() const { return total_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    int backgroundZOrder() const override { return 2; }
    void createMenu() override;
    void createTtfMsg() override;

private:
    engine::MenuItem* makeButton(int tag, const ButtonPictures& pictures, int text, int size);
    void menuCallback(engine::Ref* sender);
    void setMenuEnableVx(bool on);
    void leave();
    void getHttpMsg();
    void onHttpRequestCompletedMsg(engine::HttpClient* client, engine::HttpResponse* response);

    // Children of this layer.
    engine::Menu* menu_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::ScrollView* content_ = nullptr;
    int category_ = kFirstCategory;
    int page_ = 1;
    int total_ = 0;
};
