#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include "UITypes.h"
#include "kernel.h"

class BodyReader;
class COrvanet;
class IDataTable;
class IDevice;
class IDisplay;
class IGameUI;
class IImage;
class IItemObject;
class IUIWindow;
struct stCellDrawCtx;
struct stEvent;
struct stNumberInputCtx;
struct stSlotTipCtx;

// A row of the local rank list, kept as the rank-list reply carried it; offsets in a row.
namespace dig_local_row {
constexpr size_t kGid = 0;         // i64: the player's GID, low half first
constexpr size_t kName = 8;        // char[kNameWidth]: the player's name (GBK)
constexpr size_t kNameWidth = 32;
constexpr size_t kValue = 40;      // i32: the player's score
constexpr size_t kSize = 44;
}  // namespace dig_local_row

// The brick-dig activity (activity 136): a wall of 4 x 4 bricks broken with
// silver or gold hammers from the top-left brick towards the bottom-right
// one, with hammer purchase and free hammers, ten awards to exchange and two
// rank lists. A member of the core; its script functions reach it through
// the singleton.
// Registrations: kLuaFunctions (BrickDig.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 4, activity 136: activity_msg (MessageRoute.h), then by its operation byte
//   dig_info, dig_result, rank_list (BrickDig.cpp; local rows dig_local_row, above); 112 category 26:
//   open_states (BrickDig.cpp); 15 sub-command 31: misc_msg (GameLogic/Shared/MiscMessage.h), then
//   prestige_reply (BrickDig.cpp).
class CBrickDig : public CSingleton<CBrickDig>
{
public:
    static constexpr int kBrickCount = 16;
    static constexpr int kAwardCount = 10;
    static constexpr int kRankRows = 10;
    static constexpr int kNoHammer = -1;
    static constexpr int kSilverHammer = 1;
    static constexpr int kGoldHammer = 2;
    // The dialog's owner-drawn widgets.
    static constexpr int kWidgetWall = 1944;
    static constexpr int kWidgetRanks = 1945;
    static constexpr int kWidgetAwards = 1946;

    CBrickDig();
    ~CBrickDig() = default;

    // Called by the core.
    // Takes the host modules it draws with, registers the script functions, reads the awards.
    void Init();
    // Runs the board-clear animation.
    void Update(int nElapsedMs)
    {
        if (m_nEffectStage == 0 || m_nEffectStage == 1)
            Step(nElapsedMs);
    }
    // Nothing to give back: the core drops the script functions itself.
    void Release();
    // Message 112 replies: category 4 for activity 136 (info, dig, hammers,
    // exchange, rank list), and every category 26 (the open states).
    void OnActivityMsg(const BodyReader& body);
    // Message 15 replies with sub-command 31 (the prestige).
    void OnMiscMsg(const stEvent* pEvent);
    // Asks whether the activity is open.
    void QueryState();
    // Asks for the info, the open state and the prestige.
    void QueryAll();

    // What the script functions do.
    // Opens (info request first) or closes the dialog.
    void ShowDialog(bool bOpen);
    void ExchangeAward(int nIndex);
    // 0 outside 0..9.
    int GetAwardCount(int nIndex) const;
    // Digs the brick under a point relative to the wall's top-left corner.
    void DigAt(int nX, int nY);
    // Auto dig, hammer choice, purchase, free hammer and cursor keeping.
    void DoOp(int nOp);
    // 1 when that award was already exchanged.
    int GetExchangeStat(int nIndex) const;
    bool IsActOpen() const { return m_bActOpen; }
    // A purchase through the second sender.
    void BuyHammers(int nKind, int nCount);
    // 1 shows the local list, anything else the server list.
    void SetRankType(int nType);

    // The wall.
    // The brick under the point, or -1 (outside the wall, in a gap, dialog closed).
    int BrickAt(int nX, int nY) const;
    // The brick the auto dig takes next, or -1 at the end of the path.
    int NextPathBrick() const;

    // The host's callbacks for the dialog's widgets, handed on by the core.
    // Draws widget 1944 (the wall), 1945 (a rank row) or 1946 (an award slot).
    void OnDrawDialog(const stCellDrawCtx* pDrawCtx, IUIWindow* pWindow);
    // 1 (and the context's has-tip flag set) for an award slot of widget 1946 with an item.
    int HasSlotTip(stSlotTipCtx* pTip) const;
    // The award's tip text; 1 when answered (also without an item module), else 0.
    int GetSlotTip(stSlotTipCtx* pTip) const;
    // A number entered in widget 1944 tells the script the hammers' price; 1 when handled.
    int OnNumberInput(const stNumberInputCtx* pInput);

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    // A row of the server list as kept.
    struct stServerRankRow
    {
        std::string strName;
        int64_t nGid = 0;
        int nValue = 0;
        std::string strServer;
    };

    // The core, through which the component reaches every host module it does not keep.
    void LoadAwardTable();
    void OpenDialog();
    void CloseDialog();
    void ReleaseDialogResources();
    void TryDig(int nBrick);
    void TakeFreeHammer();
    void ChooseHammer(int nKind);
    void DigNextOnPath();

    // Requests.
    void SendOp(int nOp, std::initializer_list<int> values = {});
    void SendHammerOp(int nKind, int nWay, int nCount);
    void SendInfoQuery() { SendOp(kOpInfo); }
    void SendRankQueries();
    void SendPrestigeQuery();

    // Replies.
    void ReadOpenStates(const BodyReader& body);
    void ReadActivityReply(const BodyReader& body);
    void ReadInfo(const BodyReader& body);
    void ReadDigResult(const BodyReader& body);
    void ReadRankList(const BodyReader& body);
    static std::string ServerTextOf(IDataTable* pServerNames, int nZoneId, int nServerId);

    // UI event 621.
    void FireHammers();
    void FireDialogShown();
    void FireRankList();
    int OwnPosition() const;
    void ShowTipText(const char* szText) const;

    // The board-clear animation.
    void StartBoardClear();
    void PlayStage(int& nHandle, const char* szFile, int nLast);
    void RemoveStageEffect(int& nHandle);
    void MoveStageEffect(int nLeft, int nTop);
    void DrawHammerCursor(int nLeft, int nTop);
    void DrawWall(int nLeft, int nTop);
    void DrawRankRow(int nLeft, int nTop, int nRow, IUIWindow* pRowWindow);
    void DrawAwardSlot(const stCellDrawCtx& drawCtx, int nSlot);
    bool HasAwardItem(int nSlot) const { return nSlot >= 0 && nSlot < kAwardCount && m_AwardItems[nSlot] != nullptr; }
    int* CountOf(int nKind);
    bool IsDug(int nBrick) const { return (m_uCellMask >> nBrick) & 1; }

    static constexpr int kOpInfo = 1;
    static constexpr int kLocalList = 1;

    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IDevice* m_pDevice = nullptr;
    int m_AwardTypeIds[kAwardCount] = {};
    IItemObject* m_AwardItems[kAwardCount] = {};
    int m_AwardCounts[kAwardCount] = {};
    IImage* m_Images[6] = {};
    int m_nSilverCount = 0;
    int m_nGoldCount = 0;
    int m_nGoldExtra = 0;
    uint64_t m_uCellMask = 0;
    int m_nOwnScore = 0;
    int m_nExchangeMask = 0;
    int m_nFreeHammerState = 0;
    int m_nRankType = 1;
    int m_nLocalCount = 0;
    uint8_t m_LocalRows[kRankRows][dig_local_row::kSize] = {};
    int m_nServerCount = 0;
    stServerRankRow m_ServerRows[kRankRows];
    stUIVar m_RankRowVar;  // the server text handed to a rank row's window, its room kept between draws
    int m_EffectHandles[2] = {-1, -1};
    int m_nEffectStage = -1;
    int m_nPrestige = 0;

    int m_nHammerKind = kNoHammer;
    bool m_bAutoDig = false;
    bool m_bActOpen = false;
    bool m_bKeepCursor = false;
    uint32_t m_StageElapsed[2] = {};
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
};
