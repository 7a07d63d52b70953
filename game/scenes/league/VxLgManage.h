// The leader's view of the own league: name, leader, member count and funds,
// the notice editor, and the member and applicant lists whose entries open
// the army popup where the leader decides on them.
#pragma once

#include <array>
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

class VxLgManage : public VxScene<VxLgManage> {
public:
    static constexpr int kPostTag = 9913;
    static constexpr int kMembersTag = 9905;
    static constexpr int kApplicantsTag = 9906;
    static constexpr int kHelpTag = 9997;
    static constexpr int kLeagueTag = 9998;
    static constexpr int kHomeTag = 9999;
    static constexpr int kNoticeBoxTag = 902;
    static constexpr int kStatusTag = 700;
    static constexpr int kListCaptionTag = 701;
    static constexpr int kFirstValueTag = 801;  // name, leader, members, funds
    static constexpr int kPopupZOrder = 12;

    bool init() override;
    const char* getClassName() const override { return "VxLgManage"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    engine::Menu* getMenu() const { return menu_; }
    engine::Menu* getRows() const { return rows_; }
    engine::EditBox* getNoticeBox() const { return notice_; }
    std::string getStatus() const;
    std::string getValue(int k) const;
    std::string getListCaption() const;
    int getMemberCount() const { return members_; }
    int getKind() const { return kind_; }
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
    void requestList();
    void post();
    void onPostAnswer(engine::Node* node);
    void onPopupClosed(engine::Node* node);
    void toScene(int id);
    void onHttpRequestCompletedManage(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedList(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedEdit(engine::HttpClient* client, engine::HttpResponse* response);

    engine::Menu* menu_ = nullptr;
    engine::Menu* rows_ = nullptr;
    engine::EditBox* notice_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Label* listCaption_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    std::array<engine::Label*, 4> values_{};
    std::array<float, 4> valueWidths_{};
    std::string cleanNotice_;
    bool leads_ = false;
    bool sent_ = false;
    bool failed_ = false;  // the league did not come: only home stays
    bool dialogOpen_ = false;
    int kind_ = 2;
    int page_ = 1;
    int total_ = 0;
    int members_ = 0;
};
