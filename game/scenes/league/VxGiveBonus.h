// The leader's reward to a member: the member's name, level, gold and
// grain, two amounts to give, and the request once confirmed. Reports 1
// after a reward went through, else -1.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/scenes/league/VxLeaguePopup.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
}  // namespace engine

class VxGiveBonus : public VxLeaguePopup {
public:
    static constexpr int kGiveTag = 8;
    static constexpr int kFirstBoxTag = 901;
    static constexpr int kSecondBoxTag = 902;
    static constexpr int kAmountLength = 7;

    static VxGiveBonus* create();
    const char* getClassName() const override { return "VxGiveBonus"; }
    engine::EditBox* getBox(int k) const { return k == 0 ? first_ : second_; }

    // Both amounts whole numbers of 0 or more and not both 0.
    static bool readAmounts(std::string_view first, std::string_view second, int32_t& a, int32_t& b);

private:
    bool initGive();
    void buildContent() override;
    void appeared() override;
    void buttonPressed(int tag) override;
    void give();
    void onHttpRequestCompletedInfo(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedGive(engine::HttpClient* client, engine::HttpResponse* response);

    engine::EditBox* first_ = nullptr;
    engine::EditBox* second_ = nullptr;
    int32_t amounts_[2] = {0, 0};
};
