// The owned-equipment list of one slot for one role, laid over the property
// layer: the army's pieces of that kind with who wears them, the chosen piece
// and its values, taking it off, the level-up quote and level-up against ore,
// and saving the choice to the server. It reports the outcome once and goes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/ui/VxPanel.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine
class VxMyEquList : public VxPanel {
public:
    // Buttons.
    static constexpr int kHelpTag = 4;
    static constexpr int kSaveTag = 5;
    static constexpr int kUsableTag = 6;
    static constexpr int kAllTag = 7;
    static constexpr int kTakeOffTag = 8;
    static constexpr int kCloseTag = 9;
    static constexpr int kLevelUpTag = 10;
    static constexpr int kShownTag = 11;
    static constexpr int kEntryTag = 6000;  // 6000…6004
    static constexpr int kNextTag = 9995;
    static constexpr int kPrevTag = 9996;
    static constexpr int kPageTag = 990;
    // Children of an entry button.
    static constexpr int kIdTag = 9900;
    static constexpr int kNameTag = 9901;
    static constexpr int kLevelTag = 9902;
    static constexpr int kStateTag = 9903;
    static constexpr int kPictureTag = 9909;
    // Value labels of the chosen piece: kValueTag + i (0…9).
    static constexpr int kValueTag = 700;
    static constexpr int kValueCount = 10;
    static constexpr int kInWorkPopupTag = 100;
    static constexpr int kPerPage = 5;
    static constexpr int kOreKinds = 8;
    static constexpr int kNewValues = 10;
    static constexpr int kHelpNumber = 29;
    // What the opener hears: kCloseTag, or kChangedBase + the id now worn.
    static constexpr int kChangedBase = 1000;

    // Entry states.
    static constexpr int kFree = 0;
    static constexpr int kChosen = 1;
    static constexpr int kWornByOther = 2;
    static constexpr int kNotUsable = 3;

    VxMyEquList() = default;
    ~VxMyEquList() override;
    static VxMyEquList* create(const std::string& background);
    bool initWithBackground(const std::string& background);
    const char* getClassName() const override { return "VxMyEquList"; }

    // The role's place in the roster, 1-based; also reads whether it is on duty.
    void setRoleID(int n);
    // Written by the opener before the layer is added.
    int m_nRoleOldID = 0;
    int m_nRoleSkillKind = 0;
    int m_nKindFilter = 1;
    int m_nWornID = 0;

    // --- rules, without the layer ----------------------------------------------

    // "0" admits every skill kind, otherwise the whole number between dashes counts.
    static bool isUsable(const std::string& canList, int skillKind);
    struct Entry {
        int eaid = -1;
        int eqid = -1;
        int owned = -1;      // position in the owned list
        int catalogue = -1;  // position in the catalogue
        int state = kFree;
    };
    // The owned pieces of the kind, in the owned list's order.
    static std::vector<Entry> buildEntries(int kind, int shownId, int roleOldId, int skillKind,
                                           bool usableOnly);
    // The env text naming a kind in the title.
    static int kindText(int kind);
    static int pageCount(int total) { return total < 1 ? 1 : (total - 1) / kPerPage + 1; }

    // The answer a level-up quote is read into.
    struct Quote {
        bool received = false;  // a level-up is applied only with the values it quoted
        int exp = 0;
        std::array<int, kOreKinds> ore{};
        std::array<int, kNewValues> values{};
    };
    enum class Reply { NoAnswer, Refused, Done };
    struct QuoteAnswer {
        Reply reply = Reply::NoAnswer;
        std::string message;
        Quote quote;
    };
    static QuoteAnswer readQuote(const HttpAnswer& answer);
    struct LevelUpAnswer {
        Reply reply = Reply::NoAnswer;
        std::string message;
        bool hasOre = false;  // eight amounts or more came with it
        std::array<int, kOreKinds> ore{};
    };
    static LevelUpAnswer readLevelUp(const HttpAnswer& answer);
    struct MessageAnswer {
        Reply reply = Reply::NoAnswer;
        std::string message;
    };
    static MessageAnswer readChange(const HttpAnswer& answer);
    static MessageAnswer readHelp(const HttpAnswer& answer);
    // The quote as the player reads it, and the env text of its verdict:
    // 1087 can level up, 1088 too little experience, 1089 too little ore.
    static std::string quoteText(const Quote& quote, int pieceExp, int* verdict);

    // --- request lines ---------------------------------------------------------

    MessageLine quoteLine() const;
    MessageLine levelUpLine() const;
    MessageLine changeLine() const;
    static MessageLine helpLine();

    // --- read back ---------------------------------------------------------------

    int getShownID() const { return m_nShownID; }
    int getInWork() const { return m_nInWork; }
    int getPage() const { return m_nPage; }
    bool isUsableOnly() const { return m_bUsableOnly; }
    const Quote& getQuote() const { return m_quote; }
    const std::vector<Entry>& getEntries() const { return m_aEntries; }
    engine::Label* getStatusLabel() const { return m_pStatus.get(); }
    engine::Label* getTitleLabel() const { return m_pTitle.get(); }
    engine::Label* getValueLabel(int i) const;
    engine::MenuItem* getButton(int tag) const;
    engine::MenuItem* getEntryButton(int k) const;
    std::string pageText() const;

    // --- callbacks -----------------------------------------------------------------

    void onHttpRequestCompletedQuote(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedLevelUp(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedChange(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedHelp(engine::HttpClient* client, engine::HttpResponse* response);

    void keyBackClicked() override;

private:
    void build() override;
    void buildButtons();
    void buildEntries();
    void buildShown();
    void refreshEntries();
    void drawPage();
    void drawShown();
    void updateButtons();
    void setMenusEnabled(bool on) override;
    void setStatus(const std::string& text);

    void buttonCallback(engine::Ref* sender);
    void entryCallback(engine::Ref* sender);
    void choose(size_t entry);
    void takeOff();
    void askLevelUp();
    void showQuote();
    void onQuoteAnswered(int tag);
    void showInWork();
    void applyChange();
    void send(int path, const MessageLine& line, const char* tag,
              void (VxMyEquList::*handler)(engine::HttpClient*, engine::HttpResponse*));

    int m_nRoleNo = 0;
    int m_nInWork = 0;
    bool m_bRequesting = false;
    bool m_bUsableOnly = false;

    int m_nShownID = 0;
    int m_nShownEntry = -1;
    int m_nPage = 1;
    std::vector<Entry> m_aEntries;
    Quote m_quote;

    engine::RefPtr<engine::Menu> m_pMenu;
    engine::RefPtr<engine::Label> m_pTitle;
    engine::RefPtr<engine::Label> m_pStatus;
    engine::RefPtr<engine::Label> m_pPage;
    engine::RefPtr<engine::Label> m_pShownName;
    engine::RefPtr<engine::Label> m_pShownLevel;
};
