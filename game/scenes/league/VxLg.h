// The league home: whether the army belongs to a league, its name, leader,
// the army's rank and the notice, a page of its members, and the way to
// leave, find, found or manage a league. Opened from the home base.
#pragma once

#include <array>
#include <string>

#include "game/core/VxSceneLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class Node;
class Ref;
}  // namespace engine

class VxLg : public VxScene<VxLg> {
public:
    static constexpr int kLeaveTag = 9902;
    static constexpr int kFindTag = 9901;
    static constexpr int kManageTag = 9904;
    static constexpr int kCreateTag = 9913;
    static constexpr int kMembersTag = 9905;
    static constexpr int kHomeTag = 9999;
    static constexpr int kStatusTag = 700;
    static constexpr int kFirstValueTag = 801;  // army, league, leader, rank, notice
    static constexpr int kPopupZOrder = 12;

    bool init() override;
    const char* getClassName() const override { return "VxLg"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    engine::Menu* getMenu() const { return menu_; }
    std::string getStatus() const;
    std::string getValue(int k) const;
    bool isMember() const { return member_; }
    int getPage() const { return page_; }
    int getTotal() const { return total_; }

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
    void showDetails(bool shown);
    void home();
    void requestMembers();
    void onLeaveAnswer(engine::Node* node);
    void onPopupClosed(engine::Node* node);
    void onHttpRequestCompletedHome(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedList(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedLeave(engine::HttpClient* client, engine::HttpResponse* response);

    engine::Menu* menu_ = nullptr;
    engine::Menu* rows_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    std::array<engine::Label*, 5> values_{};
    bool leads_ = false;
    bool member_ = false;
    bool sent_ = false;
    bool dialogOpen_ = false;
    int page_ = 1;
    int total_ = 0;
};
