// One league as the league list and the province lobby show it: name,
// members, leader, the viewer's rank and the notice; from the list the army
// applies to join it here. Always reports -1.
#pragma once

#include "game/scenes/league/VxLeaguePopup.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class VxLgInfo : public VxLeaguePopup {
public:
    static constexpr int kApplyTag = 8;
    static constexpr int kHelpTag = 7;
    static constexpr int kLevelTag = 806;       // hidden
    // 0 the full popup, 1 view only; the opener sets it before creating one.
    static int m_nUseFlag;

    static VxLgInfo* create();
    const char* getClassName() const override { return "VxLgInfo"; }

private:
    bool initInfo();
    void buildContent() override;
    void appeared() override;
    void buttonPressed(int tag) override;
    void onHttpRequestCompletedInfo(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedApply(engine::HttpClient* client, engine::HttpResponse* response);

    int useFlag_ = 0;
    engine::Label* level_ = nullptr;
};
