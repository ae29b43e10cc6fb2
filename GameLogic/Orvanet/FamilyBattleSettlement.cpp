// The end of a family battle and what follows it: the settlement screen with
// its fighters, king rows and victory effect, the point award with its
// items, the notices pushed during a battle, and the owner-drawn rows.
#include "GameLogic/Orvanet/FamilyBattle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kMaxFighters = 30;

// Reply 9: the settlement, from the payload.
namespace settlement {
constexpr size_t kResult = 0;      // i32: the result value, shown
constexpr size_t kSideSize = 1400;
constexpr size_t kSideA = 4;       // side A (settlement_side)
constexpr size_t kSideB = kSideA + kSideSize;
}  // namespace settlement

// One team of a settlement. Offsets in a side.
namespace settlement_side {
constexpr size_t kFamilyId = 0;       // i64
constexpr size_t kFamilyName = 8;     // char[kFamilyNameSize]
constexpr size_t kFirstValue = 40;    // i8
constexpr size_t kSecondValue = 41;   // i8
constexpr size_t kWon = 42;           // i8: 1 when this side won; the own family's win plays the effect
constexpr size_t kThirdValue = 43;    // i32
constexpr size_t kKingName = 47;      // char[kFamilyNameSize]: the fighter shown with the king icon
// i8: fighters that follow, settlement_fighter::kSize bytes each, at most kMaxFighters read; event 272 tells it as it is
constexpr size_t kFighterCount = 79;
constexpr size_t kFighters = 80;
}  // namespace settlement_side

// A fighter of a settlement side. Offsets in a fighter row; the rows start at side byte kFighters.
namespace settlement_fighter {
constexpr size_t kName = 0;     // char[kFamilyNameSize]
constexpr size_t kFirst = 32;   // i16: the first value
constexpr size_t kSecond = 34;  // i16: the second value
constexpr size_t kThird = 36;   // i32: the third value, the sort key
constexpr size_t kFourth = 40;  // i32: the fourth value
constexpr size_t kSize = 44;
}  // namespace settlement_fighter

// Message 41: the point award, from body byte 0, kept whole in m_Award (the core checks the query id
// at byte 3).
namespace point_award {
constexpr size_t kItemCount = 32904;  // i8: item rows that follow, kItemSize bytes each
constexpr size_t kItems = 32905;
constexpr size_t kItemSize = 146;
constexpr size_t kItemName = 4;       // in an item: char[kFamilyNameSize], the item's name
constexpr size_t kItemId = 36;        // in an item: i32, the item id
constexpr size_t kNumber = 56;        // in an item: i32, how many
}  // namespace point_award

// Reply 15: a battle notice, from the payload.
namespace battle_notice {
constexpr size_t kName = 0;     // char[kFamilyNameSize]: the player the notice links to
constexpr size_t kId = 32;      // i32: the link's id
constexpr size_t kCountA = 36;  // i16: count A, told at every tenth
constexpr size_t kCountB = 38;  // i16: count B, told at every fifth
}  // namespace battle_notice
constexpr int kNoticeLinkKind = 6;
constexpr int kTipNoticeB = 54151;
constexpr int kTipNoticeA = 54152;
constexpr size_t kTextSize = 100;
constexpr int kRowHeight = 22;
constexpr uint32_t kTextColor = 0xFFFFFFFF;
constexpr const char* kVictoryEffect = "TX60_31097.eff";
constexpr const char* kKingIconPath = "Res\\UIRes\\FamilyUI\\FamilyBattle\\Jiesuan_KingIcon.gsa";

bool SameName(const char* szA, const char* szB)
{
    return std::strncmp(szA, szB, CFamilyBattle::kFamilyNameSize) == 0;
}

// The first row that holds the king's name; -1 when none does.
int FindKingRow(const std::vector<CFamilyBattle::stFighter>& fighters, const char* szKing)
{
    for (size_t i = 0; i < fighters.size(); ++i)
        if (SameName(fighters[i].szName, szKing))
            return static_cast<int>(i);
    return -1;
}

void SortByThirdValue(std::vector<CFamilyBattle::stFighter>& fighters)
{
    std::sort(fighters.begin(), fighters.end(),
              [](const CFamilyBattle::stFighter& a, const CFamilyBattle::stFighter& b) { return a.nThird > b.nThird; });
}

// A text of the row into its column: x offset, width, format, value.
template <class T>
void DrawColumn(IDisplay& display, const stCellDrawCtx& cell, int nOffset, int nWidth, const char* szFormat, T value)
{
    char szText[kTextSize];
    std::snprintf(szText, sizeof(szText), szFormat, value);
    display.DrawText(cell.rect.x + nOffset, cell.rect.y, nWidth, kRowHeight, szText, 12, 0, kTextColor, 5);
}
}  // namespace

// The fighters of a side as shown; the player's own row goes to `own`.
bool CFamilyBattle::SplitFighters(const BodyReader& side, std::vector<stFighter>& list, stFighter& own) const
{
    IActorMgr* pActorMgr = Core().GetActorMgr();
    IActor* pMain = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    if (pMain == nullptr)
        return false;
    const char* szMainName = pMain->GetName() ? pMain->GetName() : "";
    const int nCount = std::min<int>(side.I8(settlement_side::kFighterCount), kMaxFighters);
    bool bOwnSide = false;
    using namespace settlement_fighter;
    for (int i = 0; i < nCount; ++i) {
        const BodyReader row = side.From(settlement_side::kFighters + static_cast<size_t>(i) * kSize);
        stFighter fighter;
        row.CopyText(kName, kFamilyNameSize, fighter.szName, sizeof(fighter.szName));
        fighter.nFirst = row.I16(kFirst);
        fighter.nSecond = row.I16(kSecond);
        fighter.nThird = row.I32(kThird);
        fighter.nFourth = row.I32(kFourth);
        if (SameName(fighter.szName, szMainName)) {
            own = fighter;
            bOwnSide = true;
        } else {
            list.push_back(fighter);
        }
    }
    return bOwnSide;
}

void CFamilyBattle::OnSettlement(const BodyReader& payload)
{
    using namespace settlement_side;
    const BodyReader sideA = payload.From(settlement::kSideA);
    const BodyReader sideB = payload.From(settlement::kSideB);
    m_FightersA.clear();
    m_FightersB.clear();
    const int64_t nOwn = GetOwnFamilyId();
    stFighter own;
    const bool bOwnInA = SplitFighters(sideA, m_FightersA, own);
    SplitFighters(sideB, m_FightersB, own);

    if (m_pGameUI != nullptr) {
        char szNameA[kFamilyNameSize + 1];
        char szNameB[kFamilyNameSize + 1];
        sideA.CopyText(kFamilyName, kFamilyNameSize, szNameA, sizeof(szNameA));
        sideB.CopyText(kFamilyName, kFamilyNameSize, szNameB, sizeof(szNameB));
        const bool bWonA = sideA.I8(kWon) == 1;
        const bool bWonB = sideB.I8(kWon) == 1;
        FireUIEvent(m_pGameUI, 273, "'%s', '%s', %d, %d, %d, %d, %d, %d, %d, %d, %d", szNameA, szNameB,
                    payload.I32(settlement::kResult), sideB.I8(kFirstValue), sideB.I8(kSecondValue), sideA.I8(kFirstValue),
                    sideA.I8(kSecondValue), sideA.I32(kThirdValue), sideB.I32(kThirdValue), bWonA ? 1 : 0, bWonB ? 1 : 0);
        if ((bWonA && sideA.I64(kFamilyId) == nOwn) || (bWonB && sideB.I64(kFamilyId) == nOwn))
            StartVictoryEffect();
    }
    // Without a family the lists stay as received, without the own row.
    if (nOwn == 0)
        return;
    SortByThirdValue(m_FightersA);
    SortByThirdValue(m_FightersB);
    std::vector<stFighter>& ownSide = bOwnInA ? m_FightersA : m_FightersB;
    ownSide.insert(ownSide.begin(), own);

    char szKing[kFamilyNameSize + 1];
    sideA.CopyText(kKingName, kFamilyNameSize, szKing, sizeof(szKing));
    if (const int nRow = FindKingRow(m_FightersA, szKing); nRow >= 0)
        m_nKingRowA = nRow;
    sideB.CopyText(kKingName, kFamilyNameSize, szKing, sizeof(szKing));
    if (const int nRow = FindKingRow(m_FightersB, szKing); nRow >= 0)
        m_nKingRowB = nRow;
    FireUIEvent(m_pGameUI, 272, "%d, %d", sideA.I8(kFighterCount), sideB.I8(kFighterCount));
}

// A new victory replaces the effect playing; Update ends it. The playing
// instance goes before its object: the host would play on an object given back.
void CFamilyBattle::StartVictoryEffect()
{
    RemoveVictoryEffect();
    if (m_pSettleEffect != nullptr) {
        m_pSettleEffect->Release();
        m_pSettleEffect = nullptr;
    }
    IEffectMgr* pEffectMgr = Core().GetEffectMgr();
    if (pEffectMgr == nullptr)
        return;
    m_pSettleEffect = pEffectMgr->CreateEffect(kVictoryEffect, 0, -1, 0, 0.0f, 80);
    IEffectFunc* pFunc = m_pSettleEffect ? pEffectMgr->GetEffectFunc(m_pSettleEffect) : nullptr;
    if (pFunc == nullptr)
        return;
    pFunc->Start();
    m_nEffectHandle = pEffectMgr->PlayEffect(m_pSettleEffect, 0, 0, 0);
}

// The award container is filled only once; later answers only tell the count.
int CFamilyBattle::OnPointAward(const BodyReader& body)
{
    if (!m_bAwardRequested)
        return 0;
    m_bAwardRequested = false;
    const int nFamilyValue = GetFamilyValue();
    body.Copy(0, m_Award, sizeof(m_Award));
    if (m_pGameUI == nullptr)
        return 1;
    FireUIEvent(m_pGameUI, 282, "%d, %d", BodyReader(m_Award, sizeof(m_Award)).I8(point_award::kItemCount), nFamilyValue);
    if (m_AwardItems.empty())
        PlaceAwardItems();
    return 1;
}

void CFamilyBattle::PlaceAwardItems()
{
    IItemLogic* pItemLogic = Core().GetItemLogic();
    IItemContainer* pContainer = AwardContainer();
    if (pItemLogic == nullptr || pContainer == nullptr)
        return;
    const BodyReader award(m_Award, sizeof(m_Award));
    using namespace point_award;
    const int nCount = award.I8(kItemCount);
    for (int i = 0; i < nCount; ++i) {
        const BodyReader row = award.From(kItems + static_cast<size_t>(i) * kItemSize);
        IItemObject* pItem = pItemLogic->CreateItemObject(row.I32(kItemId));
        if (pItem == nullptr)
            continue;
        pContainer->SetItem(i, pItem, 1);
        m_AwardItems.push_back(pItem);
        char szName[kFamilyNameSize + 1];
        row.CopyText(kItemName, kFamilyNameSize, szName, sizeof(szName));
        FireUIEvent(m_pGameUI, 283, "%d, '%s', %d", i, szName, row.I32(kNumber));
    }
}

// Every fifth of count B and every tenth of count A is told, B first.
void CFamilyBattle::OnBattleNotice(const BodyReader& payload)
{
    IRemindSystem* pRemind = Core().GetRemindSystem();
    if (pRemind == nullptr)
        return;
    char szName[kFamilyNameSize + 1];
    using namespace battle_notice;
    payload.CopyText(kName, kFamilyNameSize, szName, sizeof(szName));
    const stHeadTipsNode link{kNoticeLinkKind, payload.I32(kId), szName};
    const int nCountA = payload.I16(kCountA);
    const int nCountB = payload.I16(kCountB);
    if (nCountB % 5 == 0)
        pRemind->ShowTipWithLink(0, kTipNoticeB, &link, 0, DECODED("已连续击败%d名敌人"), nCountB);
    if (nCountA % 10 == 0)
        pRemind->ShowTipWithLink(0, kTipNoticeA, &link, 0, DECODED("已累计击败%d名敌人"), nCountA);
}

// ---- Drawing ----

void CFamilyBattle::OnDrawDialog(const stCellDrawCtx* pCell)
{
    if (pCell == nullptr)
        return;
    switch (pCell->nWidgetId) {
    case kWidgetFightersA:
        DrawFighterRow(*pCell, m_FightersA, m_nKingRowA);
        break;
    case kWidgetFightersB:
        DrawFighterRow(*pCell, m_FightersB, m_nKingRowB);
        break;
    case kWidgetRanks:
        DrawRankRow(*pCell);
        break;
    case kWidgetVictoryEffect:
        CenterVictoryEffect();
        break;
    default:
        break;
    }
}

// A failed icon load is tried again at the next draw.
void CFamilyBattle::DrawFighterRow(const stCellDrawCtx& cell, const std::vector<stFighter>& fighters, int nKingRow)
{
    IDisplay* pDisplay = Core().GetDisplay();
    const int nRow = cell.nCellIndex;
    if (pDisplay == nullptr || nRow < 0 || static_cast<size_t>(nRow) >= fighters.size())
        return;
    if (nRow == nKingRow) {
        if (m_pKingIcon == nullptr)
            m_pKingIcon = CreateIImageByPath(pDisplay, kKingIconPath, 0, 0, 0);
        if (m_pKingIcon != nullptr)
            m_pKingIcon->Draw(cell.rect.x - 23, cell.rect.y + 5, 0);
    }
    const stFighter& fighter = fighters[static_cast<size_t>(nRow)];
    DrawColumn(*pDisplay, cell, 0, 75, "%s", fighter.szName);
    DrawColumn(*pDisplay, cell, 75, 35, "%d", fighter.nFirst);
    DrawColumn(*pDisplay, cell, 110, 50, "%d", fighter.nSecond);
    DrawColumn(*pDisplay, cell, 160, 70, "%d", fighter.nThird);
    DrawColumn(*pDisplay, cell, 230, 60, "%d", fighter.nFourth);
}

void CFamilyBattle::DrawRankRow(const stCellDrawCtx& cell) const
{
    IDisplay* pDisplay = Core().GetDisplay();
    const int nRow = cell.nCellIndex;
    if (pDisplay == nullptr || nRow < 0 || static_cast<size_t>(nRow) >= m_RankList.size())
        return;
    const stRank& rank = m_RankList[static_cast<size_t>(nRow)];
    DrawColumn(*pDisplay, cell, 0, 80, "%d", nRow + 1);
    DrawColumn(*pDisplay, cell, 85, 135, "%s", rank.szName);
    DrawColumn(*pDisplay, cell, 220, 120, "%d", rank.nScore);
}

void CFamilyBattle::CenterVictoryEffect() const
{
    IEffectMgr* pEffectMgr = Core().GetEffectMgr();
    IDisplay* pDisplay = Core().GetDisplay();
    if (m_nEffectHandle == -1 || pEffectMgr == nullptr || pDisplay == nullptr)
        return;
    pEffectMgr->MoveEffect(m_nEffectHandle, pDisplay->GetScreenWidth() / 2, pDisplay->GetScreenHeight() / 2);
}
