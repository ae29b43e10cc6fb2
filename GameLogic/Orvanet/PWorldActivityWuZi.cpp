// The WuZi board battle: entry, start and state messages, the board of 36
// map tiles with its occupants' sides, the serial counts, the gauges and the
// timer line.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "HostFace.h"
#include "IActorAttach.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
// Some UI events carry no arguments: their text is empty.
const char* const kNoArguments = "";
constexpr int kBoardTiles = 36;
constexpr int kSerialShowMs = 3000;
constexpr int kGaugeRunMs = 30000;
constexpr int kAttackScanMs = 300;
constexpr uint32_t kAttackMarkMs = 2999;
constexpr int kWindowInset = 14;
constexpr int kBoardWindowVar = 209;
constexpr int kActorKindPlayer = 5;
constexpr int kStatusAttacked = 24;
constexpr int kStatusAttackerParam = 6;

// Message 43 type 16: the WuZi battle's state. Offsets in the body; byte 9 is
// not read.
namespace wuzi_state {
constexpr size_t kSerialA = 3;     // i16: serial count A; 2 or more pops up, less clears it
constexpr size_t kScore = 5;       // i32: score
constexpr size_t kValueD = 10;     // i32: value D
constexpr size_t kValueC = 14;     // i32: value C
constexpr size_t kKind = 18;       // i8: 2 serial B follows, 3 the gauges follow; other kinds nothing
constexpr size_t kSerialB = 19;    // i16 (kind 2): serial count B, shown as A is
constexpr size_t kValueE = 21;     // i32 (kind 2): value E
constexpr size_t kGaugeKind = 19;  // u8 (kind 3): with both targets 0, 1 starts gauge A's run, 2 gauge B's
constexpr size_t kTargetA = 20;    // i32 (kind 3): target of gauge A
constexpr size_t kTargetB = 24;    // i32 (kind 3): target of gauge B
}  // namespace wuzi_state

enum CellFlag
{
    kFlagState = 1,
    kFlagFirst = 2,
    kFlagSecond = 4,
    kFlagAttacked = 8,
    kFlagThird = 16,
    kFlagFirstWhite = 32,
    kFlagSecondBlack = 64,
    kFlagFourth = 128,
    kFlagFirstStatus = 256,
    kFlagSecondStatus = 512,
};

int64_t CellKey(int nTileX, int nTileY)
{
    return static_cast<int64_t>(nTileX) * 10000 + nTileY;
}

bool HasStatusValue(IActor& actor, int nStatusId, int nValue)
{
    IStatusList* pList = actor.GetStatusList();
    IStatus* pStatus = pList ? pList->FindStatus(nStatusId) : nullptr;
    return pStatus != nullptr && pStatus->GetValue() == nValue;
}

const char* SerialFormat()
{
    return DECODED("%d");
}
}  // namespace

void CPWorldActivity::OnWuZiEnter()
{
    m_bWuZiActive = true;
    m_nRunExperience = 0;
    LoadDigitSets();
    m_SerialA.nCount = 0;
    m_nBattleMs = 0;
}

void CPWorldActivity::OnWuZiStart(const BodyReader& body, int nRemainingSeconds)
{
    CreateBoardImages();
    s_nScore = 0;
    m_nValueC = 0;
    m_nValueD = 0;
    m_nValueE = 0;
    m_bWuZiActive = true;
    m_nRunExperience = 0;
    // A countdown of 0 closes display B on the next update.
    m_SerialB = stSerial{0, 0};
    m_nGaugeKind = 0;
    m_nGaugeTargetA = m_nGaugeTargetB = 0;
    m_nGaugeCountdownA = m_nGaugeCountdownB = 0;
    m_nGaugeShownA = m_nGaugeShownB = 0;
    using namespace wuzi_start;
    const int nP = body.I8(kP);
    const int nQ = body.I8(kQ);
    FireUIEvent(m_pGameUI, 228, "%d, %d, %d, %d", 1, 1, nP, nQ);
    LoadDigitSets();
    m_SerialA.nCount = 0;
    m_nCamps[0] = body.I32(kFirstCamp);
    m_nCamps[1] = body.I32(kSecondCamp);
    m_nCamps[2] = body.I32(kThirdCamp);
    if (nQ == 2)
        m_nCamps[3] = body.I32(kFourthCamp);
    s_nScore = body.I32(kScore);
    // a start sent after the battle's end leaves no time, never a negative one
    m_nBattleMs = ClampToInt(std::max<int64_t>(nRemainingSeconds, 0) * 1000);
    InitBoard(body);
    LayoutBoard();
}

void CPWorldActivity::OnWuZiState(const BodyReader& body)
{
    using namespace wuzi_state;
    StartSerial(m_SerialA, body.I16(kSerialA), 375);
    s_nScore = body.I32(kScore);
    switch (body.I8(kKind)) {
    case 2:
        StartSerial(m_SerialB, body.I16(kSerialB), 376);
        m_nValueE = body.I32(kValueE);
        break;
    case 3:
        m_nGaugeKind = body.U8(kGaugeKind);
        m_nGaugeTargetA = body.I32(kTargetA);
        m_nGaugeTargetB = body.I32(kTargetB);
        if (m_nGaugeTargetA == 0 && m_nGaugeTargetB == 0) {
            if (m_nGaugeKind == 1 && m_nGaugeCountdownA <= 0)
                m_nGaugeCountdownA = kGaugeRunMs;
            else if (m_nGaugeKind == 2 && m_nGaugeCountdownB <= 0)
                m_nGaugeCountdownB = kGaugeRunMs;
        }
        break;
    default:
        break;
    }
    m_nValueC = body.I32(kValueC);
    m_nValueD = body.I32(kValueD);
}

void CPWorldActivity::OnActivity1End()
{
    if (m_bWuZiActive)
        FireUIEvent(m_pGameUI, 231, "%s", kNoArguments);
}

void CPWorldActivity::EndWuZi()
{
    m_bWuZiActive = false;
    FireUIEvent(m_pGameUI, 228, "%d, %d, %d", 1, 0, 0);
    ResetSerials();
}

// A count of 2 or more pops up for three seconds; anything less clears it.
void CPWorldActivity::StartSerial(stSerial& serial, int nCount, int nEventId)
{
    if (nCount < 2) {
        serial.nCount = 0;
        return;
    }
    serial.nCount = nCount;
    serial.nCountdown = kSerialShowMs;
    FireUIEvent(m_pGameUI, nEventId, SerialFormat(), 1);
}

void CPWorldActivity::TickSerial(stSerial& serial, int nEventId, int nElapsedMs)
{
    if (serial.nCountdown > 0)
        serial.nCountdown -= nElapsedMs;
    if (serial.nCountdown < 1 && serial.nCountdown != kSerialIdle && m_pGameUI != nullptr) {
        serial.nCountdown = kSerialIdle;
        FireUIEvent(m_pGameUI, nEventId, SerialFormat(), 0);
    }
}

void CPWorldActivity::ResetSerials()
{
    m_SerialA.nCountdown = kSerialIdle;
    m_SerialB.nCountdown = kSerialIdle;
    m_SerialA.nCount = 0;
    FireUIEvent(m_pGameUI, 375, SerialFormat(), 0);
    FireUIEvent(m_pGameUI, 376, SerialFormat(), 0);
    ReleaseDigitSets();
}

void CPWorldActivity::CreateBoardImages()
{
    const char* const kPaths[] = {
        DECODED("Res\\UIRes\\sketchmap\\CellMarker.gsa"),
        "Res\\UIRes\\sketchmap\\BigBlack.gsa",
        "Res\\UIRes\\sketchmap\\BigWhite.gsa",
        DECODED("Res\\UIRes\\sketchmap\\Attacked.gsa"),
        DECODED("Res\\UIRes\\sketchmap\\FourthSide.gsa"),
        DECODED("Res\\UIRes\\sketchmap\\StatusMarker.gsa"),
        DECODED("Res\\UIRes\\WuZi\\GaugeRing.gsa"),
        DECODED("Res\\UIRes\\WuZi\\GaugeA.gsa"),
        DECODED("Res\\UIRes\\WuZi\\GaugeB.gsa"),
    };
    for (int i = kImgMarker; i <= kImgGaugeB; ++i)
        if (m_Images[i] == nullptr)
            m_Images[i] = CreateIImageByPath(m_pDisplay, kPaths[i], 0, 0, 0);
}

void CPWorldActivity::LoadDigitSets()
{
    if (m_Images[kImgDigitsA] == nullptr)
        m_Images[kImgDigitsA] = CreateIImageByPath(m_pDisplay, DECODED("Res\\UIRes\\WuZi\\StrikeDigits.gsa"), 0, 0, 0);
    if (m_Images[kImgDigitsB] == nullptr)
        m_Images[kImgDigitsB] = CreateIImageByPath(m_pDisplay, DECODED("Res\\UIRes\\WuZi\\BombDigits.gsa"), 0, 0, 0);
}

void CPWorldActivity::ReleaseDigitSets()
{
    for (int i : {kImgDigitsA, kImgDigitsB}) {
        if (m_Images[i] != nullptr)
            m_Images[i]->Release();
        m_Images[i] = nullptr;
    }
}

// The 36 tiles of the start message, then every player standing on one.
void CPWorldActivity::InitBoard(const BodyReader& body)
{
    m_Board.clear();
    for (int i = 0; i < kBoardTiles; ++i) {
        const BodyReader tile = body.From(wuzi_start::kTiles + wuzi_start::kTileSize * static_cast<size_t>(i));
        const int nX = tile.I32(wuzi_start::kTileX);
        const int nY = tile.I32(wuzi_start::kTileY);
        stBoardCell& cell = m_Board[CellKey(nX, nY)];
        cell = stBoardCell();
        cell.nTileX = nX;
        cell.nTileY = nY;
    }
    if (m_pActorMgr == nullptr)
        return;
    const int nCount = m_pActorMgr->GetActorCount(4, 0, 1);
    for (int i = 0; i < nCount; ++i) {
        IActor* pActor = m_pActorMgr->GetActorAt(i);
        if (pActor == nullptr)
            continue;
        const int nFlags = GetSideFlags(pActor->GetId(), true);
        stBoardCell* pCell = nFlags != 0 ? FindCellOf(pActor) : nullptr;
        if (pCell != nullptr) {
            pCell->nActorId = pActor->GetId();
            pCell->nFlags = nFlags;
        }
    }
}

// Tile units per pixel of the sketch map. A window too small to hold the map
// keeps the scales it had, rather than dividing by nothing.
void CPWorldActivity::LayoutBoard()
{
    IUIWindow* pWindow = m_pGameUI ? m_pGameUI->FindWindow(DECODED("UI.gameui.wuzidlg.sketchmap")) : nullptr;
    if (pWindow != nullptr) {
        int nWidth = 0;
        int nHeight = 0;
        pWindow->GetArea(m_nAreaLeft, m_nAreaTop, nWidth, nHeight);
        m_nAreaWidth = ClampToInt(static_cast<int64_t>(nWidth) - kWindowInset);
        m_nAreaHeight = ClampToInt(static_cast<int64_t>(nHeight) - kWindowInset);
    }
    if (m_Board.empty())
        return;
    int nMinX = m_Board.begin()->second.nTileX;
    int nMaxX = nMinX;
    int nMinY = m_Board.begin()->second.nTileY;
    int nMaxY = nMinY;
    for (const auto& entry : m_Board) {
        nMinX = std::min(nMinX, entry.second.nTileX);
        nMaxX = std::max(nMaxX, entry.second.nTileX);
        nMinY = std::min(nMinY, entry.second.nTileY);
        nMaxY = std::max(nMaxY, entry.second.nTileY);
    }
    m_nOriginX = nMinX;
    m_nOriginY = nMinY;
    if (m_nAreaWidth <= 0 || m_nAreaHeight <= 0)
        return;
    m_ScaleX = {int64_t{nMaxX} - nMinX, m_nAreaWidth};
    m_ScaleY = {int64_t{nMaxY} - nMinY, m_nAreaHeight};
}

// The side of a player on the board; with bFull also its stone and status
// marks, else only the state mark.
int CPWorldActivity::GetSideFlags(int nActorId, bool bFull) const
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetActor(nActorId) : nullptr;
    if (pActor == nullptr || pActor->GetKind() != kActorKindPlayer)
        return 0;
    const int nCamp = pActor->GetCamp();
    if (nCamp == m_nCamps[0]) {
        if (!bFull)
            return kFlagState;
        if (HasStatusValue(*pActor, 3168, 15))
            return kFlagFirstStatus;
        return HasStatusValue(*pActor, 3005, 2) ? kFlagFirstWhite : kFlagFirst;
    }
    if (nCamp == m_nCamps[1]) {
        if (!bFull)
            return kFlagState;
        if (HasStatusValue(*pActor, 3168, 15))
            return kFlagSecondStatus;
        return HasStatusValue(*pActor, 3005, 1) ? kFlagSecondBlack : kFlagSecond;
    }
    if (nCamp == m_nCamps[2])
        return bFull ? kFlagThird : kFlagState;
    if (nCamp == m_nCamps[3])
        return bFull ? kFlagFourth : kFlagState;
    return 0;
}

CPWorldActivity::stBoardCell* CPWorldActivity::FindCellOf(IActor* pActor)
{
    int nX = 0;
    int nY = 0;
    pActor->GetTilePos(nX, nY);
    auto it = m_Board.find(CellKey(nX, nY));
    return it != m_Board.end() ? &it->second : nullptr;
}

// The cell the actor stands on while the battle runs; null otherwise.
CPWorldActivity::stBoardCell* CPWorldActivity::CellOnBoard(int nActorId)
{
    if (!m_bWuZiActive || nActorId == 0 || m_pActorMgr == nullptr)
        return nullptr;
    IActor* pActor = m_pActorMgr->GetActor(nActorId);
    return pActor ? FindCellOf(pActor) : nullptr;
}

void CPWorldActivity::OnActorEvent1142(int nActorId)
{
    if (stBoardCell* pCell = CellOnBoard(nActorId))
        pCell->nFlags = kFlagState;
}

void CPWorldActivity::OnActorEnterCell(int nActorId)
{
    IActor* pActor = m_bWuZiActive && m_pActorMgr ? m_pActorMgr->GetActor(nActorId) : nullptr;
    stBoardCell* pCell = pActor ? CellOnBoard(nActorId) : nullptr;
    if (pCell == nullptr)
        return;
    const int nFlags = GetSideFlags(pActor->GetId(), true);
    if (nFlags == 0)
        return;
    const bool bWasEmpty = pCell->nActorId == 0;
    pCell->nActorId = pActor->GetId();
    if (bWasEmpty)
        pCell->nFlags = nFlags;
}

void CPWorldActivity::MarkAttacked(int nActorId)
{
    stBoardCell* pCell = CellOnBoard(nActorId);
    IActor* pActor = pCell ? m_pActorMgr->GetActor(nActorId) : nullptr;
    if (pActor == nullptr || !pActor->CheckState())
        return;
    pCell->nFlags |= kFlagAttacked;
    pCell->dwTick = platform::GetTickCount();
}

int CPWorldActivity::GetCellFlags(int nTileX, int nTileY) const
{
    auto it = m_Board.find(CellKey(nTileX, nTileY));
    return it != m_Board.end() ? it->second.nFlags : -1;
}

int CPWorldActivity::GetCellActor(int nTileX, int nTileY) const
{
    auto it = m_Board.find(CellKey(nTileX, nTileY));
    return it != m_Board.end() ? it->second.nActorId : -1;
}

void CPWorldActivity::StepGauges()
{
    m_nGaugeStepMs = 0;
    auto step = [](int& nShown, int nGoal) { nShown += nShown < nGoal ? 1 : nShown > nGoal ? -1 : 0; };
    step(m_nGaugeShownA, std::max(m_nGaugeTargetA, m_nGaugeCountdownA / 300));
    step(m_nGaugeShownB, std::max(m_nGaugeTargetB, m_nGaugeCountdownB / 300));
}

// The board window's property 209 must not stay 0, or the window is not shown.
void CPWorldActivity::KeepBoardWindowVisible()
{
    IUIWindow* pWindow = m_pGameUI ? m_pGameUI->FindWindow(DECODED("UI.gameui.wuzidlg")) : nullptr;
    if (pWindow == nullptr)
        return;
    stUIVar var;
    var.nVarId = kBoardWindowVar;
    pWindow->GetVar(var);
    if (std::fabs(var.dValue) < 0.000001) {
        var.dValue = 1.0;
        pWindow->SetVar(var);
    }
}

void CPWorldActivity::UpdateWuZiBattle(int nElapsedMs)
{
    KeepBoardWindowVisible();
    if (m_pActorMgr == nullptr || m_pActorMgr->GetCurMapId() <= 10000) {
        EndWuZi();
        return;
    }
    const int nLeft = std::max(m_nBattleMs - nElapsedMs, 0);
    if (nLeft / 1000 < m_nBattleMs / 1000) {
        char szTimer[1280];
        std::snprintf(szTimer, sizeof(szTimer), DECODED("%02d:%02d"), nLeft / 60000, nLeft / 1000 % 60);
        FireUIEvent(m_pGameUI, 229, "'%s', %d, %d, %d, %d", szTimer, s_nScore, m_nValueC, m_nValueD, m_nValueE);
        RefreshCells();
    }
    m_nBattleMs = std::max(m_nBattleMs - nElapsedMs, 0);
    s_nAttackScanMs += nElapsedMs;
    if (s_nAttackScanMs >= kAttackScanMs) {
        s_nAttackScanMs = 0;
        ScanAttacks();
    }
    TickSerial(m_SerialA, 375, nElapsedMs);
    TickSerial(m_SerialB, 376, nElapsedMs);
}

// Once a second every occupied cell shows its occupant's side again, as soon
// as the occupant's model is there; an attack mark stays for its three seconds.
void CPWorldActivity::RefreshCells()
{
    for (auto& entry : m_Board) {
        stBoardCell& cell = entry.second;
        IActor* pActor = cell.nActorId != 0 && m_pActorMgr ? m_pActorMgr->GetActor(cell.nActorId) : nullptr;
        IModelObject* pModel = pActor ? HostFace<IModelObject>(pActor->GetModelObject()) : nullptr;
        if (pModel == nullptr || !pModel->IsReady())
            continue;
        const int nFlags = GetSideFlags(cell.nActorId, pActor->CheckState());
        if (nFlags != 0)
            cell.nFlags = nFlags | (cell.nFlags & kFlagAttacked);
    }
}

// Old attack marks go; every attacked actor's attacker gets one.
void CPWorldActivity::ScanAttacks()
{
    const uint32_t uNow = platform::GetTickCount();
    for (auto& entry : m_Board) {
        stBoardCell& cell = entry.second;
        if ((cell.nFlags & kFlagAttacked) != 0 && uNow - cell.dwTick > kAttackMarkMs)
            cell.nFlags &= ~kFlagAttacked;
    }
    const int nCount = m_pActorMgr->GetActorCount(1, 256, 1);
    for (int i = 0; i < nCount; ++i) {
        IActor* pActor = m_pActorMgr->GetActorAt(i);
        IStatusList* pList = pActor ? pActor->GetStatusList() : nullptr;
        IStatus* pStatus = pList ? pList->FindStatus(kStatusAttacked) : nullptr;
        if (pStatus != nullptr)
            MarkAttacked(pStatus->GetParam(kStatusAttackerParam));
    }
}
