// One army of a league: its name, level, points and rank, and for the
// leader the decisions on it: accept or reject an applicant, remove a
// member or give it a reward. Reports the last decision that went through.
#pragma once

#include "game/scenes/league/VxLeaguePopup.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class VxArmyInfoPop : public VxLeaguePopup {
public:
    static constexpr int kFirstTag = 8;
    static constexpr int kSecondTag = 10;
    static constexpr int kTruceTag = 809;
    static constexpr int kBonusZOrder = 20;

    static VxArmyInfoPop* create();
    const char* getClassName() const override { return "VxArmyInfoPop"; }

private:
    bool initInfo();
    void buildContent() override;
    void appeared() override;
    void buttonPressed(int tag) override;
    void decide(int action);
    void onBonusClosed(engine::Node* node);
    void onHttpRequestCompletedInfo(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedDecide(engine::HttpClient* client, engine::HttpResponse* response);

    int kind_ = 0;
    int pending_ = 0;
    engine::Label* truce_ = nullptr;
};
