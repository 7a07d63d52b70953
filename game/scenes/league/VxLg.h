// The league home: whether the army belongs to a league, its name, leader,
// the army's rank and the notice, a page of its members, and the way to
// leave, find, found or manage a league. Opened from the home base.
#pragma once

#include <string>

#include "game/scenes/league/LeagueScreen.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Node;
}  // namespace engine

class VxLg : public VxScene<VxLg, LeagueScreen> {
public:
    static constexpr int kLeaveTag = 9902;
    static constexpr int kFindTag = 9901;
    static constexpr int kManageTag = 9904;
    static constexpr int kCreateTag = 9913;
    static constexpr int kMembersTag = 9905;
    static constexpr int kHomeTag = 9999;

    const char* getClassName() const override { return "VxLg"; }

    bool isMember() const { return member_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void addButtons() override;
    void addLabels() override;
    void appeared() override;
    void onButton(int tag) override;
    void onRow(const std::string& key) override;
    SceneId backTarget() const override { return SceneId::BaseArea; }
    void setMenuEnableVx(bool on) override;

private:
    void showDetails(bool shown);
    void requestMembers();
    void onHttpRequestCompletedHome(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedLeave(engine::HttpClient* client, engine::HttpResponse* response);

    bool leads_ = false;
    bool member_ = false;
};
