#include "GameLogic/Orvanet/NewYearClimb.h"

#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IImage.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kMsgActivity = 112;
constexpr int kMsgQuiz = 52;
constexpr int kQuizQuestion = 5;
constexpr int kQuizOutcome = 6;
constexpr int kQuizWrong = 22305;
constexpr int kQueryEveryMs = 5000;
constexpr int kShowEveryMs = 1000;
constexpr int kQuizFrameMs = 100;
constexpr int kDieFrames = 10;
constexpr int kDieFrameMs = 100;
constexpr int kResultShownMs = 5000;
constexpr int kMaxBounces = 10;
constexpr float kFloor = 400.0f;
constexpr float kFallPerSecond = 800.0f;
constexpr float kDriftPerSecond = 250.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr int kEventShowWindow = 86;
constexpr int kEventQuestion = 222;
constexpr int kEventQuizResult = 223;
constexpr int kEventClimbShow = 224;
constexpr int kEventClimbInfo = 225;
constexpr int kTipLanding = 55209;
constexpr int kLinkKindNpc = 6;
constexpr int kUnknownNpcLink = 49000101;
constexpr int kNpcTable = 1;
constexpr size_t kNpcLinkId = 8;
// The name runs to the record's end: a record holds at least its first byte.
constexpr size_t kNpcName = 66;
constexpr size_t kNpcRecordSize = kNpcName + 1;
constexpr size_t kNpcNameChars = 74;
constexpr int kQuizTable = 72;
constexpr int kQuizTexts = 4;
constexpr size_t kQuizTextsOffset = 16;
// The host's records hold 8-byte text pointers here.
constexpr size_t kQuizRecordSize = kQuizTextsOffset + 8 * kQuizTexts;
// Message 19: a stage notice; offsets in the body.
namespace stage_msg {
constexpr size_t kStage = 2;  // u16: the stage; 40..59 climbing, else none
}  // namespace stage_msg

// Message 112, category 4, activity 81 reply, from activity_msg::kData (byte 5;
// no operation byte, and its result is not looked at).
namespace climb_info {
constexpr size_t kValue = 0;  // i32: the climb value; between replies shown counting up a second at a time
constexpr size_t kCount = 4;  // u16: the climb count
}  // namespace climb_info

// Message 52 reply: the quiz; offsets in the body.
namespace quiz_msg {
constexpr size_t kType = 0;        // u8: 5 a question, 6 the outcome of our answer
constexpr size_t kResult = 1;      // i32: 0 ok (then by kType); 22305 a wrong answer, whatever kType; others ignored
constexpr size_t kQuestionId = 5;  // i32, type 5 with result 0: the question's row in table 72
constexpr size_t kKind = 9;        // i16: 52, else the reply is not ours
}  // namespace quiz_msg

// Message 117, type 6 (lucky_draw_msg::kType, byte 2), from lucky_draw_msg::kData (byte 3): a die roll.
namespace roll_result {
constexpr size_t kDieValue = 0;  // u8: 1..6
constexpr size_t kNpcId = 1;     // i32: the NPC of the landing square's link
constexpr size_t kSquare = 5;    // u8: the landing square 0..14
}  // namespace roll_result

const char* const kQuizKeys[kQuizTexts] = {
    DECODED("szQuestion"), DECODED("szOption1"), DECODED("szOption2"), DECODED("szOption3"),
};

// How high the die rises after each landing, as a share of the floor.
const float kBounceHeights[kMaxBounces] = {0.5f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 0.96f, 0.97f, 0.98f, 0.99f};

struct Square
{
    const char* szName;
    const char* szAction;
};
const Square kSquares[] = {
    {"十全", "领取春节礼物"}, {"吉祥", "领取春节礼物"}, {"如意", "领取春节礼物"},
    {"送福童子", "请神仙帮忙"}, {"升平", "领取春节礼物"}, {"春喜", "领取春节礼物"},
    {"富贵", "领取春节礼物"}, {"招财", "领取春节礼物"}, {"进宝", "领取春节礼物"},
    {"太白星君", "请神仙帮忙"}, {"三元", "领取春节礼物"}, {"四喜", "领取春节礼物"},
    {"五福", "领取春节礼物"}, {"六顺", "领取春节礼物"}, {"齐天大圣", "请神仙帮忙"},
};
constexpr int kSquareCount = static_cast<int>(sizeof(kSquares) / sizeof(kSquares[0]));

int lua_GetNewYearQuizForMeInfo(lua_State* L)
{
    CNewYearClimb* pClimb = CNewYearClimb::GetSingletonPtr();
    if (pClimb == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    return pClimb->PushQuizInfo(L);
}

int lua_SelNewYearQuizOption(lua_State* L)
{
    if (CNewYearClimb* pClimb = CNewYearClimb::GetSingletonPtr())
        pClimb->SendQuizAnswer(LuaArgInt(L, 1));
    if (lua_gettop(L) >= 1)
        lua_pushvalue(L, 1);
    else
        lua_pushnil(L);
    return 1;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_GetNewYearQuizForMeInfo", lua_GetNewYearQuizForMeInfo},
    {"lua_SelNewYearQuizOption", lua_SelNewYearQuizOption},
};
}  // namespace

CNewYearClimb::~CNewYearClimb()
{
    ReleaseImages();
}

void CNewYearClimb::ReleaseImages()
{
    for (IImage** ppImage : {&m_pRollImage, &m_pRollResultImage, &m_pQuizImage}) {
        if (*ppImage != nullptr)
            (*ppImage)->Release();
        *ppImage = nullptr;
    }
}

void CNewYearClimb::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pLoginMgr = pCore->GetLoginMgr();
    m_pDisplay = pCore->GetDisplay();
    ReleaseImages();
    if (m_pGameUI != nullptr && m_pDisplay != nullptr) {
        m_pRollImage = CreateIImageByPath(m_pDisplay, "Res/UIRes/Orvanet/NewYearFor2012/roll_change.gsa", 0, 0, 0);
        m_pRollResultImage = CreateIImageByPath(m_pDisplay, "Res/UIRes/Orvanet/NewYearFor2012/rollresult.gsa", 0, 0, 0);
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CNewYearClimb");
    }
    m_pNpcTable = pCore->GetRecordTable(kNpcTable, kNpcRecordSize);
    m_pQuizTable = pCore->GetRecordTable(kQuizTable, kQuizRecordSize);
}

void CNewYearClimb::Step(int nElapsedMs)
{
    UpdateRoll(nElapsedMs);
    UpdateQuizImage(nElapsedMs);
    UpdateClimb(nElapsedMs);
}

// Message 112 to activity 81: the climb query. Only the category and the
// activity id are ours; byte 3 keeps what the previous request left.
void CNewYearClimb::SendClimbQuery()
{
    if (!IsClimbing())
        return;
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2)               // 0, u8: category 2, a request
        .U16(kActivityId);  // 1, u16
    req.Send(kMsgActivity);
}

void CNewYearClimb::FireClimbInfo(int nShownValue)
{
    FireUIEvent(m_pGameUI, kEventClimbInfo, DECODED("%d,%d,%d"), m_nStage - (kFirstStage - 1), nShownValue, m_nClimbCount);
}

void CNewYearClimb::OnStageMsg(const BodyReader& body)
{
    SetStage(body.U16(stage_msg::kStage));
}

void CNewYearClimb::SetStage(int nStage)
{
    if (nStage >= kFirstStage && nStage <= kLastStage) {
        m_nStage = nStage;
        SendClimbQuery();
        FireUIEvent(m_pGameUI, kEventClimbShow, DECODED("%d"), 1);
        return;
    }
    FireUIEvent(m_pGameUI, kEventClimbShow, DECODED("%d"), 0);
    m_nClimbCount = m_nClimbValue = m_nStage = 0;
}

void CNewYearClimb::OnClimbInfo(const BodyReader& data)
{
    if (!IsClimbing() || m_pGameUI == nullptr)
        return;
    m_nClimbValue = data.I32(climb_info::kValue);
    m_nClimbCount = data.U16(climb_info::kCount);
    FireClimbInfo(m_nClimbValue);
}

// A query every five seconds; between replies the shown value counts up
// once a second by the whole seconds since the last query.
void CNewYearClimb::UpdateClimb(int nElapsedMs)
{
    if (!IsClimbing())
        return;
    m_nQueryTime -= nElapsedMs;
    m_nShowTime -= nElapsedMs;
    if (m_nQueryTime < 0) {
        m_nQueryTime = kQueryEveryMs;
        SendClimbQuery();
    }
    if (m_nShowTime < 0) {
        m_nShowTime = kShowEveryMs;
        if (m_pGameUI != nullptr)
            FireClimbInfo((kQueryEveryMs - m_nQueryTime) / 1000 + m_nClimbValue);
    }
}

void CNewYearClimb::OnQuizMsg(const BodyReader& body)
{
    if (m_pGameUI == nullptr || body.I16(quiz_msg::kKind) != kMsgQuiz)
        return;
    const int32_t nResult = body.I32(quiz_msg::kResult);
    if (nResult == 0 && body.U8(quiz_msg::kType) == kQuizQuestion) {
        m_nQuestionId = body.I32(quiz_msg::kQuestionId);
        FireUIEvent(m_pGameUI, kEventQuestion, DECODED("%d"), 1);
    } else if (nResult == 0 && body.U8(quiz_msg::kType) == kQuizOutcome) {
        SetQuizImage(DECODED("Res/UIRes/Orvanet/NewYearFor2012/quiz_right.gsa"));
        FireUIEvent(m_pGameUI, kEventQuizResult, DECODED("%d"), 1);
    } else if (nResult == kQuizWrong) {
        SetQuizImage(DECODED("Res/UIRes/Orvanet/NewYearFor2012/quiz_wrong.gsa"));
        FireUIEvent(m_pGameUI, kEventQuizResult, DECODED("%d"), 0);
    }
}

// Message 52: the answer to the question; only these nine bytes are written.
void CNewYearClimb::SendQuizAnswer(int nOption)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kQuizOutcome)     // 0, u8: an answer
        .I32(m_nQuestionId)  // 1, i32: the question answered
        .I32(nOption);       // 5, i32: the option chosen
    req.Send(kMsgQuiz);
}

int CNewYearClimb::PushQuizInfo(lua_State* L)
{
    const int32_t nKey = m_nQuestionId;
    const void* pRecord = nKey != 0 && m_pQuizTable ? m_pQuizTable->Find(&nKey, 4) : nullptr;
    if (pRecord == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    ScriptTable table(m_pGameUI, L);
    const BodyReader record(pRecord, kQuizRecordSize);
    for (int i = 0; i < kQuizTexts; ++i) {
        const auto* szText = reinterpret_cast<const char*>(static_cast<uintptr_t>(record.U64(kQuizTextsOffset + 8 * size_t(i))));
        table.Text(szText, "%s", kQuizKeys[i]);
    }
    return table.Result();
}

void CNewYearClimb::SetQuizImage(const char* szPath)
{
    if (m_pDisplay == nullptr)
        return;
    if (m_pQuizImage != nullptr)
        m_pQuizImage->Release();
    m_pQuizImage = CreateIImageByPath(m_pDisplay, szPath, 0, 0, 0);
    if (m_pQuizImage != nullptr) {
        m_nQuizFrame = 0;
        m_nQuizFrameTime = kQuizFrameMs;
    }
}

// Steps through the frames once; drawing holds the last.
void CNewYearClimb::UpdateQuizImage(int nElapsedMs)
{
    if (m_pQuizImage == nullptr || m_nQuizFrame == -1 || m_nQuizFrame >= m_pQuizImage->GetFrameCount())
        return;
    m_nQuizFrameTime -= nElapsedMs;
    if (m_nQuizFrameTime < 0) {
        m_nQuizFrameTime = kQuizFrameMs;
        ++m_nQuizFrame;
    }
}

void CNewYearClimb::OnRollResult(const BodyReader& data)
{
    m_nDieValue = data.U8(roll_result::kDieValue);
    m_nRollNpcId = data.I32(roll_result::kNpcId);
    m_nSquare = data.U8(roll_result::kSquare);
    SetPhase(kRollFalling);
    ShowRollWindow(1);
}

void CNewYearClimb::ShowRollWindow(int nShow)
{
    FireUIEvent(m_pGameUI, kEventShowWindow, DECODED("'%s',%d"), DECODED("NewYearRollWnd"), nShow);
}

void CNewYearClimb::UpdateRoll(int nElapsedMs)
{
    if (m_nRollPhase == kRollFalling || m_nRollPhase == kRollBouncing) {
        MoveDie(nElapsedMs);
        BounceDie();
        m_nFrameStepMs += nElapsedMs;
        if (m_nFrameStepMs >= kDieFrameMs) {
            m_nRollFrame = (m_nRollFrame + 1) % kDieFrames;
            m_nFrameStepMs = 0;
        }
    } else if (m_nRollPhase == kRollShown) {
        m_nShownMs += nElapsedMs;
        if (m_nShownMs >= kResultShownMs) {
            SetPhase(kRollNone);
            m_nShownMs = 0;
        }
    }
}

// The die only drifts sideways once it has landed.
void CNewYearClimb::MoveDie(int nElapsedMs)
{
    const float fSeconds = static_cast<float>(nElapsedMs) / 1000.0f;
    if (m_nRollPhase == kRollBouncing)
        m_fRollX += fSeconds * kDriftPerSecond;
    m_fRollY += fSeconds * kFallPerSecond * static_cast<float>(m_nRollDir);
}

void CNewYearClimb::BounceDie()
{
    if (m_nBounce == 1)
        SetPhase(kRollBouncing);
    if (m_nBounce >= kMaxBounces) {
        m_nBounce = kMaxBounces;
        SetPhase(kRollShown);
    }
    if (m_nRollDir == 1 && m_fRollY >= kFloor) {
        ++m_nBounce;
        m_nRollDir = -1;
    } else if (m_nRollDir == -1 && m_nBounce >= 1 && m_nBounce <= kMaxBounces
               && m_fRollY <= kBounceHeights[m_nBounce - 1] * kFloor) {
        m_nRollDir = 1;
    }
}

// A new roll that cuts the shown one short starts its own five seconds.
void CNewYearClimb::ResetRoll()
{
    m_nFrameStepMs = m_nShownMs = 0;
    m_fRollX = m_fRollY = 0;
    m_nBounce = 0;
    m_nRollPhase = kRollNone;
    m_nRollDir = 1;
    m_nRollFrame = 0;
}

void CNewYearClimb::SetPhase(int nPhase)
{
    const bool bWasShown = m_nRollPhase == kRollShown;
    if (bWasShown) {
        ResetRoll();
        ShowRollWindow(0);
    }
    m_nRollPhase = nPhase;
    if (nPhase == kRollShown && !bWasShown)
        ShowLandingTip();
}

// The square the die landed on, with a link to the NPC who stands there.
void CNewYearClimb::ShowLandingTip()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    IRemindSystem* pRemind = pCore ? pCore->GetRemindSystem() : nullptr;
    if (m_pNpcTable == nullptr || pRemind == nullptr)
        return;
    const Square& square = kSquares[m_nSquare >= 0 && m_nSquare < kSquareCount ? m_nSquare : 0];
    const int32_t nKey = m_nRollNpcId;
    const void* pNpc = m_pNpcTable->Find(&nKey, 4);
    char szName[kNpcNameChars + 1] = "未知NPC";
    stHeadTipsNode link = {kLinkKindNpc, kUnknownNpcLink, szName};
    if (pNpc != nullptr) {
        const BodyReader npc = ReadRecord(m_pNpcTable, pNpc);
        link.nId = npc.I32(kNpcLinkId);
        npc.CopyText(kNpcName, kUpToRecordEnd, szName, sizeof(szName));
    }
    pRemind->ShowTipWithLink(0, kTipLanding, &link, 0, "%d %s %s", m_nDieValue, square.szName, square.szAction);
}

int CNewYearClimb::OnDrawCtrl(const stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    if (pItem == nullptr || pWindow == nullptr)
        return 0;
    if (pItem->nCtrlId == kControlRoll)
        DrawDie(*pWindow);
    else if (pItem->nCtrlId == kControlQuiz)
        DrawQuizImage(*pWindow);
    return 0;
}

void CNewYearClimb::DrawDie(IUIWindow& window)
{
    stUIRect bounds;
    window.GetBounds(bounds);
    const int nX = ClampToInt(int64_t(bounds.x) + static_cast<int>(m_fRollX));
    const int nY = ClampToInt(int64_t(bounds.y) + static_cast<int>(m_fRollY));
    if ((m_nRollPhase == kRollFalling || m_nRollPhase == kRollBouncing) && m_pRollImage != nullptr)
        m_pRollImage->DrawEx(nX, nY, m_nRollFrame, 0, kOpaque);
    else if (m_nRollPhase == kRollShown && m_nDieValue >= 1 && m_nDieValue <= 6 && m_pRollResultImage != nullptr)
        m_pRollResultImage->DrawEx(nX, nY, m_nDieValue - 1, 0, kOpaque);
}

void CNewYearClimb::DrawQuizImage(IUIWindow& window)
{
    if (m_pQuizImage == nullptr || m_nQuizFrame == -1)
        return;
    const int nLast = m_pQuizImage->GetFrameCount() - 1;
    if (nLast < 0)
        return;
    if (m_nQuizFrame > nLast)
        m_nQuizFrame = nLast;
    stUIRect rect;
    window.GetRect(rect);
    m_pQuizImage->Draw(rect.x, rect.y, m_nQuizFrame);
}
