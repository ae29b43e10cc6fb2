#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "kernel.h"

class BodyReader;
class COrvanet;
class IActor;
class IActorMgr;
class IBosomBuddyUILogic;
class IDataTable;
class IDisplay;
class IEffect;
class IEffectMgr;
class IGameLogic;
class IGameUI;
class IImage;
class IItemContainer;
class IItemLogic;
class IItemSystem;
class ILoginMgr;
class IModule;
class INetSender;
class IRemindSystem;
class IResourceMgr;
class ISync;
class ITeamLogic;
class IUIWindow;
class ScriptTable;
struct lua_State;
struct stCellDrawCtx;
struct stEvent;

// The marriage system's client side: the marriage record, engagement and
// registration, the vows with their token exchange, the ceremony screen,
// blessings and divorce; the wedding places with the engagement auction,
// today's weddings and the wedding car; the heads, the gender and head
// change, the lovers' vote ranking and the marriage widgets. A member of the
// core; its script functions and item callbacks reach it through the singleton.
// Registrations: kLuaFunctions, kItemCallbacks (Marriage.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 124: marriage_reply, then by its type byte record_payload, engage_payload,
//   observer_payload, promise_payload, wedding_payload (Marriage.cpp), place_data
//   (MarriagePlaces.cpp), exchange_payload (MarriageVows.cpp), the record they carry being
//   kRecMarried (here) and the kRec* offsets (Marriage.cpp); 160 types 3 and 4, of the replies the
//   core leaves to it: notify_reply (Marriage.cpp); 112 category 13: activity_msg
//   (MessageRoute.h), then vote_reply (MarriageHeads.cpp).
class CMarriage : public CSingleton<CMarriage>
{
public:
    static constexpr size_t kRecordSize = 166;  // the marriage record, as the server sends it
    static constexpr size_t kRecMarried = 0;    // in the record, u8: iMarried, 1 when married
    static constexpr size_t kRequestSize = 168;
    static constexpr size_t kVoteBlockSize = 3607;
    static constexpr int kVoteRows = 100;
    static constexpr int kPlaceCount = 3;

    // A wedding place of the static place table.
    struct stMarriagePlace
    {
        int nUnused;
        const char* szImagePath;
        const char* szName;
        int nPlaceId;  // also the map group of the place's map
        int nPrice;    // gold
        uint32_t uEventValue;
    };
    // The position of a bag item in a request; all zero when not found.
    struct stCSItemID
    {
        uint8_t bytes[4] = {};

        bool IsFound() const { return bytes[0] == 1; }
    };
    // A marriage request body (type at byte 0), zero-filled.
    struct stCSMarryC
    {
        uint8_t bytes[kRequestSize] = {};

        explicit stCSMarryC(uint8_t uType) { bytes[0] = uType; }
        // Little-endian value of nWidth bytes at the offset.
        stCSMarryC& Put(size_t nOffset, uint64_t uValue, size_t nWidth);
        stCSMarryC& PutItem(size_t nOffset, const stCSItemID& item);
    };

    CMarriage();
    ~CMarriage() = default;

    // Called by the core.
    // Takes the host modules, registers the script functions and item callbacks, loads heads and places.
    void Init();
    // Asks for the place data every 5,000 ms while the auction dialog is shown.
    void Update(int nElapsedMs)
    {
        if (nElapsedMs > 0)
            m_nQueryElapsedMs += nElapsedMs;
        if (m_nQueryElapsedMs >= kPlacesRefreshMs)
            QueryPlacesWhenShown();
    }
    // Gives back the head and frame images and the ceremony effect.
    void Release();
    void SetMapGroup(int nGroup) { m_nMapGroup = nGroup; }
    // Message 124: a result, then the reply type's payload.
    void OnMarriageMsg(const BodyReader& body);
    // Message 160 replies the core does not take.
    void OnMarriageNotify(const BodyReader& body);
    // Event (5900, 2): an NPC function and its option.
    void OnNpcFunction(const stEvent* pEvent);
    // Event (3300, 17); 1 when it used the marriage item.
    int OnUICommand(intptr_t nValues, intptr_t nParam3, intptr_t nParam4);
    // Message 112 category 13: the lovers' vote ranking.
    void OnActivityMsg(const BodyReader& body);
    // Widgets 1656-1658, 1670, 1673, 1675 and 1676.
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);
    bool IsMarried() const { return m_Record[kRecMarried] == 1; }

    // Item callbacks of kinds 15 (click) and 16 (drop); 1 when the token went into the exchange.
    static int OnItemClick(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    static int OnItemDrop(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);

    // Script functions, in the order of registration.
    int LuaGetEngageData(lua_State* L);
    int LuaGetDate(lua_State* L);
    int LuaEngageBid(lua_State* L);
    int LuaGetOpenMarryPlaceInfo(lua_State* L);
    int LuaOpenMarryPlace(lua_State* L);
    int LuaGetMarriagePlaceInfo(lua_State* L);
    int LuaEnterPlace(lua_State* L);
    int LuaCheckCanBid(lua_State* L);
    int LuaMarriageInfo(lua_State* L);
    int LuaSendBlessTicket(lua_State* L);
    int LuaSendRegister(lua_State* L);
    int LuaDivorce(lua_State* L);
    int LuaWeddingParade(lua_State* L);
    int LuaPromiseOK(lua_State* L);
    int LuaSetExchangingState(lua_State* L);
    int LuaClearPack(lua_State* L);
    int LuaExchange(lua_State* L);
    int LuaSendDelay(lua_State* L);
    int LuaGetCurGold(lua_State* L);
    int LuaChangeGender(lua_State* L);
    int LuaChangeHead(lua_State* L);
    int LuaGetSpecialHeadNum(lua_State* L);

    // What the script functions do.
    void SendBlessTicket(const char* szText);
    void ClearPack(int nSlot);
    void SendExchange();
    void ChangeGender(int nIndex);
    void ChangeHead(int nList, int nIndex);
    // The place row whose id is the current map group, or -1.
    int GetCurPlaceIndex() const;

    // Requests and shared steps.
    void SendMarryRequest(const stCSMarryC& request);
    stCSItemID FindBagItem(int nCode);
    int GetMyGender() const;
    IActor* GetMainActor() const;
    void LoadEffect(const char* szPath);
    void PlaceEffect(int nX, int nY);
    void StopEffect();
    int64_t PartnerGid() const;

private:
    static constexpr int kPlacesRefreshMs = 5000;
    void QueryPlacesWhenShown();
    // A wedding day offered in the auction and its bids.
    struct stEngageBid
    {
        std::string strBidderName;
        int nBidMonney = 0;
    };
    struct stEngageDay
    {
        int nMarryYear = 0;
        int nMarryMonth = 0;
        int nMarryDay = 0;
        int nStartMarryTime = 0;
        int nEndMarryTime = 0;
        int nEndEngageTime = 0;
        std::vector<stEngageBid> bids;
    };
    // One of today's weddings.
    struct stCurDayData
    {
        int nYear = 0;
        int nMonth = 0;
        int nDay = 0;
        int nStart = 0;  // hhmm
        int nEnd = 0;    // hhmm
        int64_t nFirstGid = 0;
        std::string strFirstName;
        int64_t nSecondGid = 0;
        std::string strSecondName;
        int nPlaceId = 0;
        std::string strPlaceName;
        int nMine = 0;
    };
    struct stHeadImage
    {
        int nHeadId = 0;
        std::string strPath;
        IImage* pImage = nullptr;
    };
    // A calendar date.
    struct stDate
    {
        int nYear = 0;
        int nMonth = 0;
        int nDay = 0;

        bool operator==(const stDate& other) const
        {
            return nYear == other.nYear && nMonth == other.nMonth && nDay == other.nDay;
        }
    };
    struct ReplyRoute
    {
        uint8_t uType;
        void (CMarriage::*pfn)(const BodyReader& payload);
    };
    struct NpcOptionRoute
    {
        int nOption;
        void (CMarriage::*pfn)();
    };
    struct DrawRoute
    {
        int nWidgetId;
        void (CMarriage::*pfn)(const stCellDrawCtx& cell);
    };
    static const ReplyRoute kReplyRoutes[];
    static const NpcOptionRoute kNpcOptionRoutes[];
    static const DrawRoute kDrawRoutes[];

    // An int16 of a host item template.
    static int16_t TemplateI16(const void* pTemplate, size_t nOffset);

    // Replies of message 124 by type (payload from body byte 3).
    void OnPlaceData(const BodyReader& payload);
    void OnPlaceRequery(const BodyReader& payload);
    void OnDivorced(const BodyReader& payload);
    void OnRecord(const BodyReader& payload);
    void OnEngageStage(const BodyReader& payload);
    void OnObserverState(const BodyReader& payload);
    void OnPromiseAsked(const BodyReader& payload);
    void OnWeddingMsg(const BodyReader& payload);
    void OnExchangeMsg(const BodyReader& payload);
    void PlaceToken(const BodyReader& payload);
    void SetLoveAttr(int nValue);

    // NPC options of function 9.
    void OnOpenAuction();
    void OnOpenPlaceDialog();
    void OnOpenGetin();
    void OnParadeAsked();
    void OnRegisterAsked();

    // Requests.
    void SendShortMsg(uint8_t uBody);
    void SendRegister();
    void SendDivorce();
    void QueryPlaces();
    void SendEngageBid(int nYear, int nMonth, int nDay, int nMoney);
    void SendWeddingParade(int nChoice);
    void SendOpenPlace(int nPlaceId);
    void SendEnterPlace(uint8_t uMode, const uint8_t (&invitation)[4], int nPlaceId);
    void SendFinishWedding();
    void SendChangeHead(int nList, int nIndex);

    // The record.
    BodyReader Record() const;
    void PushMarriageInfo(lua_State* L);

    // Token exchange.
    int TakeExchangeItem(const void* pContext, bool bDrop);
    void PutExchangeItem(int nContainer, int nSlot, int nDest);
    IItemContainer* ExchangeContainer() const;

    // Places.
    void BuildPlaceList();
    bool IsDialogShown(const char* szPath) const;
    stDate GetDateAfterDays(int64_t nDays) const;
    void BuildEngageData(const BodyReader& payload);
    void BuildCurDayData(const BodyReader& payload);
    void PushEngageDays(ScriptTable& table) const;
    // The bag position of an invitation to the couple's wedding: 1, 255 and the invitation's bytes 8 and 14.
    bool FindInvitation(const stCurDayData& wedding, uint8_t (&position)[4]) const;
    bool CheckParadeTeam();

    // Heads and gender change.
    void LoadHeads();
    std::vector<stHeadImage>& HeadList(int nGender, bool bSpecial);
    int GetHeadId(int nList, int nIndex);
    bool CanChangeGender();
    int FirstGenderChangeTip();
    bool WearsLockedItem();
    static void OnChangeHeadConfirm(void* pOwner, unsigned char cAnswer, int nStringId, int nList, int nIndex, int nFree, int);
    void ConfirmChangeHead(int nList, int nIndex, int nFree);

    // Drawing.
    void DrawCeremonyEffect(const stCellDrawCtx& cell);
    void DrawVoteRow(const stCellDrawCtx& cell);
    void DrawHeadCell(const stCellDrawCtx& cell);
    const std::vector<stHeadImage>* HeadsOfWidget(int nWidgetId);

    IGameUI* m_pGameUI = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IItemSystem* m_pItemSystem = nullptr;
    ISync* m_pSync = nullptr;
    IModule* m_pHelperModule = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IGameLogic* m_pGameLogic = nullptr;
    ITeamLogic* m_pTeamLogic = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IBosomBuddyUILogic* m_pBosomBuddy = nullptr;
    INetSender* m_pNetSender = nullptr;
    IDataTable* m_pHeadTable = nullptr;

    // Ordinary and special heads of each gender.
    std::vector<stHeadImage> m_Heads[2][2];
    IImage* m_pSelectFrame = nullptr;
    IImage* m_pCellFrame = nullptr;

    int m_nSucceedStatus = 0;
    stDate m_SucceedDate;
    std::vector<stEngageDay> m_EngageDays;
    std::vector<stMarriagePlace> m_Places;
    std::vector<stCurDayData> m_CurDayData;

    uint8_t m_Record[kRecordSize] = {};
    int m_nNpcContext = 0;
    bool m_bExchanging = false;
    int m_nExchangeSlot = -1;
    bool m_bObserver = false;
    int64_t m_nPendingPartnerGid = 0;
    int m_nEffectHandle = -1;
    IEffect* m_pEffect = nullptr;
    int m_nMapGroup = -1;
    int64_t m_nQueryElapsedMs = 0;
    uint8_t m_VoteBlock[kVoteBlockSize] = {};
};
