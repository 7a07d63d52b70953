// The leader's view of the own league: name, leader, member count and funds,
// the notice editor, and the member and applicant lists whose entries open
// the army popup where the leader decides on them.
#pragma once

#include <array>
#include <string>

#include "game/scenes/league/LeagueScreen.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
class Label;
class Node;
}  // namespace engine

class VxLgManage : public VxScene<VxLgManage, LeagueScreen> {
public:
    static constexpr int kPostTag = 9913;
    static constexpr int kMembersTag = 9905;
    static constexpr int kApplicantsTag = 9906;
    static constexpr int kHelpTag = 9997;
    static constexpr int kLeagueTag = 9998;
    static constexpr int kHomeTag = 9999;
    static constexpr int kNoticeBoxTag = 902;
    static constexpr int kListCaptionTag = 701;

    const char* getClassName() const override { return "VxLgManage"; }

    engine::Menu* getRows() const { return rows_; }
    engine::EditBox* getNoticeBox() const { return notice_; }
    std::string getListCaption() const;
    int getMemberCount() const { return members_; }
    int getKind() const { return kind_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void addButtons() override;
    void addLabels() override;
    void appeared() override;
    void onButton(int tag) override;
    void onRow(const std::string& key) override;
    SceneId backTarget() const override { return SceneId::League; }
    void setMenuEnableVx(bool on) override;

private:
    void requestList();
    void post();
    void onPopupClosed(engine::Node* node);
    void onHttpRequestCompletedManage(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedEdit(engine::HttpClient* client, engine::HttpResponse* response);

    engine::EditBox* notice_ = nullptr;
    engine::Label* listCaption_ = nullptr;
    std::array<float, 4> valueWidths_{};
    std::string cleanNotice_;
    bool leads_ = false;
    bool failed_ = false;  // the league did not come: only home stays
    int kind_ = 2;
    int members_ = 0;
};
