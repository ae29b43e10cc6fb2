#include <algorithm>
#include <cstdio>
#include <lua.hpp>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/PBufActivities.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "ILogger.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"

namespace {
constexpr int kHarvestReport = 22;
constexpr int kChangeReport = 23;
constexpr int kScriptNotice = 3;
constexpr int kTallyNotice = 4;
constexpr int kItemTable = 2;
constexpr int kShownRows = 9;

// Message 43 of type kHarvestReport or kChangeReport: the report runs from
// the type's data on (report byte n is body byte pworld_msg::kData + n).
// The rows that open both reports.
namespace report_rows {
constexpr size_t kCount = 0;     // u8: rows; at most kShownRows are shown
constexpr size_t kRows = 1;      // kRowSize bytes each
constexpr size_t kRowSize = 9;
// In a row, from its first byte:
constexpr size_t kItemId = 0;    // i32: item type id, key of table 2
constexpr size_t kPieces = 4;    // u8: pieces
constexpr size_t kPerPiece = 5;  // i32: value of a piece, may be negative
}  // namespace report_rows

// The harvest report (kHarvestReport), after its rows.
namespace harvest_report {
constexpr size_t kRewardCount = 82;  // u8: reward items; at most kRewardSlots are made
constexpr size_t kRewards = 83;      // kRewardSize bytes each
constexpr size_t kRewardSize = 5;
constexpr size_t kRewardItemId = 0;  // in a reward: i32 item type id
constexpr size_t kRewardPieces = 4;  // in a reward: u8 pieces
constexpr size_t kValueA = 113;      // i16: handed to the script as nValueA
constexpr size_t kValueB = 115;      // i32: handed to the script as nValueB
}  // namespace harvest_report

// The change report (kChangeReport), after its rows.
namespace change_report {
constexpr size_t kValueA = 82;  // i32: handed to the script as nValueA
constexpr size_t kValueB = 86;  // i32: handed to the script as nValueB
}  // namespace change_report
// The item's name in a table-2 record runs to the record's end.
constexpr size_t kItemNameOffset = 9;
constexpr size_t kItemRecordSize = kItemNameOffset + 1;
constexpr int kReportTraceLine = 818;


// The rows of a report into the table on the stack top; their total, in 64 bits.
int64_t PushReportRows(lua_State* L, IScript* pScript, IDataTable* pItems, const BodyReader& report)
{
    const int nRows = report.U8(report_rows::kCount);
    int64_t nTotal = 0;
    for (int i = 0; i < kShownRows; ++i) {
        const size_t nAt = report_rows::kRows + report_rows::kRowSize * size_t(i);
        const int32_t nItemId = report.I32(nAt + report_rows::kItemId);
        const BodyReader record = ReadRecord(pItems, i < nRows ? pItems->Find(&nItemId, 4) : nullptr);
        const std::string strName = CPBufActivities::IndexedKey(DECODED("szItem"), i);
        const std::string strValue = CPBufActivities::IndexedKey(DECODED("szValue"), i);
        if (record.Empty()) {
            pScript->SetStringField(L, strName.c_str(), DECODED("--"), -1);
            pScript->SetStringField(L, strValue.c_str(), DECODED("--"), -1);
            continue;
        }
        const int nCount = report.U8(nAt + report_rows::kPieces);
        const int32_t nPerPiece = report.I32(nAt + report_rows::kPerPiece);
        const int64_t nValue = int64_t(nCount) * nPerPiece;
        const std::string strItemName = record.Text(kItemNameOffset, kUpToRecordEnd);
        char szText[64];
        FormatGbkText(szText, DECODED("%s x%d"), strItemName.c_str(), nCount);
        pScript->SetStringField(L, strName.c_str(), szText, -1);
        std::snprintf(szText, sizeof(szText), DECODED("%s%lld"), nPerPiece < 0 ? DECODED("/C05") : DECODED("/C02"),
                      static_cast<long long>(nValue));
        pScript->SetStringField(L, strValue.c_str(), szText, -1);
        nTotal += nValue;
    }
    return nTotal;
}
}  // namespace

bool stScriptNotice::Read(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    body.Copy(0, aby, kSize);
    return !body.Empty();
}

int stScriptNotice::Slot1(int i) const
{
    return i >= 0 && i < 5 && i < Count1() ? BodyReader(aby, kSize).I32(kList1 + 4 * size_t(i)) : 0;
}

int stScriptNotice::Slot2(int i) const
{
    return i >= 0 && i < 2 && i < Count2() ? BodyReader(aby, kSize).I32(kList2 + 4 * size_t(i)) : 0;
}

void stHarvestReports::Fill(const BodyReader& report, IItemLogic* pItemLogic)
{
    report.Copy(0, abyHarvest, kHarvestSize);
    if (pItemLogic == nullptr)
        return;
    const BodyReader harvest(abyHarvest, kHarvestSize);
    using namespace harvest_report;
    const int nRewards = std::min<int>(harvest.U8(kRewardCount), kRewardSlots);
    for (int i = 0; i < nRewards; ++i) {
        const size_t nAt = kRewards + kRewardSize * size_t(i);
        const int32_t nItemId = harvest.I32(nAt + kRewardItemId);
        const int nCount = harvest.U8(nAt + kRewardPieces);
        if (nItemId <= 0 || nCount <= 0)
            continue;
        apItem[i] = pItemLogic->CreateItemObject(nItemId);
        if (apItem[i] != nullptr)
            apItem[i]->SetProp(2, nCount);
    }
}

void stHarvestReports::ReleaseItems()
{
    for (IItemObject*& pItem : apItem) {
        if (pItem != nullptr)
            pItem->Release();
        pItem = nullptr;
    }
    std::fill(std::begin(abyHarvest), std::end(abyHarvest), 0);
    std::fill(std::begin(abyChange), std::end(abyChange), 0);
}

IItemIcon* CPBufActivities::GetReportItemView(int nSlot)
{
    if (nSlot < 0 || nSlot >= kRewardSlots || m_stReports.apItem[nSlot] == nullptr)
        return nullptr;
    return m_stReports.apItem[nSlot]->GetIcon();
}

// Message 43 of type kHarvestReport or kChangeReport: the report from
// pworld_msg::kData, as harvest_report or change_report.
int CPBufActivities::OnProgressMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 1;
    switch (body.I8(pworld_msg::kType)) {
    case kHarvestReport:
        m_stReports.ReleaseItems();
        m_stReports.Fill(body.From(pworld_msg::kData), m_pItemLogic);
        Fire4(3, 3, 0, 0);
        Fire4(3, 1, 0, 0);
        return 1;
    case kChangeReport:
        // A short report leaves zeros, never the bytes of an older one.
        body.From(pworld_msg::kData).Copy(0, m_stReports.abyChange, stHarvestReports::kChangeSize);
        Fire4(3, 2, 0, 0);
        return 1;
    }
    return 0;
}

int CPBufActivities::OnNoticeMsg(const stEvent* pEvent)
{
    stScriptNotice notice;
    if (!notice.Read(pEvent))
        return 1;
    if (notice.Type() == kTallyNotice) {
        stExpTally& tally = m_stGroup25Exp;
        if (notice.Count2() > 0)
            AddClamped(tally.nTotal, notice.Slot2(0));
        if (notice.Count1() != 0)
            tally.nTarget = notice.Slot1(0);
        tally.bTargetKnown = true;
        if (tally.nTarget > 0)
            ShowGroup25Tally();
        return 1;
    }
    const int nGroup = m_pActorMgr ? MapGroupOf(m_pActorMgr->GetCurMapId()) : 0;
    Fire4(-1, 3, nGroup, 1);
    m_stScriptNotice = notice;
    return 0;
}

int CPBufActivities::OnReportMsg(const stEvent* pEvent)
{
    stScriptNotice notice;
    if (!notice.Read(pEvent))
        return 1;
    if (notice.Type() != kScriptNotice)
        return 0;
    const int c = notice.Slot1(0);
    const int d = notice.Slot1(1);
    const int e = notice.Slot1(2);
    const int f = notice.Slot1(3);
    const int g = notice.Slot2(0);
    ITraceLog* pTrace = m_pKernel ? m_pKernel->GetTraceLog() : nullptr;
    if ((c == 0 || d == 0 || g == 0) && pTrace != nullptr)
        pTrace->Trace(3, "GameLogic/Orvanet/CPBufActivities", kReportTraceLine, DECODED("script report %d %d %d %d %d"),
                      e, c, d, f, g);
    Fire6(12, 0, 0, 0, 0, 0);
    Fire6(5, c, d, std::max(e, 0), g, f);
    return 1;
}

int CPBufActivities::PushHarvestReport(lua_State* L, bool bChangeReport)
{
    IScript* pScript = m_pGameUI ? m_pGameUI->GetScript() : nullptr;
    IDataTable* pItems = GetCheckedTable(m_pResourceMgr, kItemTable, kItemRecordSize);
    if (pScript == nullptr || pItems == nullptr)
        return 0;
    lua_createtable(L, 0, 0);
    if (bChangeReport) {
        const BodyReader report(m_stReports.abyChange, stHarvestReports::kChangeSize);
        pScript->SetDoubleField(L, DECODED("nTotal"), double(PushReportRows(L, pScript, pItems, report)), -1);
        pScript->SetNumberField(L, DECODED("nValueA"), report.I32(change_report::kValueA), -1);
        pScript->SetNumberField(L, DECODED("nValueB"), report.I32(change_report::kValueB), -1);
    } else {
        const BodyReader report(m_stReports.abyHarvest, stHarvestReports::kHarvestSize);
        pScript->SetDoubleField(L, DECODED("nTotal"), double(PushReportRows(L, pScript, pItems, report)), -1);
        pScript->SetNumberField(L, DECODED("nValueB"), report.I32(harvest_report::kValueB), -1);
        pScript->SetNumberField(L, DECODED("nValueA"), report.I16(harvest_report::kValueA), -1);
    }
    return 1;
}

int CPBufActivities::PushScriptReport(lua_State* L)
{
    IScript* pScript = m_pGameUI ? m_pGameUI->GetScript() : nullptr;
    if (pScript == nullptr || m_pResourceMgr == nullptr)
        return 0;
    const stScriptNotice& notice = m_stScriptNotice;
    lua_createtable(L, 0, 0);
    pScript->SetNumberField(L, DECODED("nType"), notice.Type(), -1);
    pScript->SetNumberField(L, DECODED("nCount1"), notice.Count1(), -1);
    for (int i = 0; i < 5; ++i)
        pScript->SetNumberField(L, IndexedKey(DECODED("nList1_"), i).c_str(), notice.Slot1(i), -1);
    pScript->SetNumberField(L, DECODED("nCount2"), notice.Count2(), -1);
    for (int i = 0; i < 5; ++i)
        pScript->SetNumberField(L, IndexedKey(DECODED("nList2_"), i).c_str(), notice.Slot2(i), -1);
    return 1;
}
