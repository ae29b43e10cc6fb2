// The instance setting (level and four options), its cost from table 16, the
// grade criteria and texts of an evaluation, and the setting dialog.
#include "GameLogic/Orvanet/Estimation.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include "GameLogic/Orvanet/EstimationDialog.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IResourceMgr.h"
#include "ITeamLogic.h"
#include "StringDecoder.h"

namespace {
constexpr int kLevelTable = 16;
constexpr size_t kLevelRowSize = 76;
constexpr size_t kRowBaseCost = 4;
constexpr size_t kRowTimeLimit = 68;
constexpr size_t kRowValue2 = 72;
constexpr int kOptionCount = 4;
constexpr int kUIEventOpenSetting = 145;
constexpr size_t kGradeTextSize = 1280;

// Extra cost of option 1 to 4 in a table-16 row.
constexpr size_t kOptionCostOffset[kOptionCount + 1] = {0, 8, 16, 24, 32};
// Bit value of option 1 to 4: options 1 and 2 are swapped against their bits.
constexpr int kOptionBit[kOptionCount + 1] = {0, 2, 1, 4, 8};

// The setting chosen for the coming run, one for the process: the scripts
// and the server change it between runs and screens.
struct stSelectedSetting
{
    int nLevel0 = 0;
    bool bOption[kOptionCount] = {};
};
stSelectedSetting s_Setting;
// The grade texts share one buffer; callers copy the text before the next call.
char s_szGradeText[kGradeTextSize];

BodyReader LevelRow(const uint8_t* pRow)
{
    return BodyReader(pRow, kLevelRowSize);
}

// Products of server and table numbers may pass the int range.
int64_t Product(int64_t a, int64_t b)
{
    return a * b;
}

// A score as the texts show it: at most the cap, and its negative fits an int.
int CappedScore(int64_t nProduct, int nCap)
{
    return static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(nProduct, nCap), -INT_MAX, INT_MAX));
}

// The extras of the chosen options of a row, in 64 bits.
int64_t ChosenExtras(const BodyReader& row)
{
    int64_t nSum = 0;
    for (int nOption = 1; nOption <= kOptionCount; ++nOption)
        if (s_Setting.bOption[nOption - 1])
            nSum += row.I32(kOptionCostOffset[nOption]);
    return nSum;
}
}  // namespace

void CEstimation::ResetFileState()
{
    CEstimationDialog::ResetFileState();
    s_Setting = stSelectedSetting();
    s_szGradeText[0] = '\0';
    ResetLotteryState();
}

void CEstimation::SelectSetting(int nLevel0, int nOptionBits)
{
    s_Setting.nLevel0 = nLevel0;
    for (int nOption = 1; nOption <= kOptionCount; ++nOption)
        s_Setting.bOption[nOption - 1] = HasOption(nOptionBits, nOption);
}

void CEstimation::ClearSelection()
{
    s_Setting = stSelectedSetting();
}

void CEstimation::SetOptionSelected(int nOption, bool bOn)
{
    if (nOption >= 1 && nOption <= kOptionCount)
        s_Setting.bOption[nOption - 1] = bOn;
}

int CEstimation::SelectedOptionBits()
{
    int nBits = 0;
    for (int nOption = 1; nOption <= kOptionCount; ++nOption)
        if (s_Setting.bOption[nOption - 1])
            nBits |= kOptionBit[nOption];
    return nBits;
}

int CEstimation::GetSelectedLevel()
{
    return s_Setting.nLevel0;
}

bool CEstimation::IsOptionSelected(int nOption)
{
    return nOption >= 1 && nOption <= kOptionCount && s_Setting.bOption[nOption - 1];
}

bool CEstimation::HasOption(int nOptionBits, int nOption)
{
    if (nOption == 0)
        return true;
    if (nOption < 1 || nOption > kOptionCount)
        return false;
    return (nOptionBits & kOptionBit[nOption]) != 0;
}

int CEstimation::GetCurMapGroup() const
{
    return m_pActorMgr ? m_pActorMgr->GetCurMapId() / 10000 : 0;
}

IDataTable* CEstimation::LevelTable() const
{
    return GetCheckedTable(m_pResourceMgr, kLevelTable, kLevelRowSize);
}

// A script's level may be any int; the table's levels are far below its end.
const uint8_t* CEstimation::FindLevelRow(int nMapGroup, int nLevel0)
{
    m_nLookupLevel = ClampToInt(int64_t{nLevel0} + 1);
    IDataTable* pTable = LevelTable();
    const int nCount = pTable ? pTable->GetCount() : 0;
    for (int i = 0; i < nCount; ++i) {
        const auto* pRow = static_cast<const uint8_t*>(pTable->GetByIndex(i));
        if (pRow != nullptr && LevelRow(pRow).U16(0) == nMapGroup && LevelRow(pRow).U16(2) == m_nLookupLevel)
            return pRow;
    }
    return nullptr;
}

// The values of a level read the last matching row, unlike FindLevelRow.
const uint8_t* CEstimation::FindLastLevelRow(int nMapGroup, int nLevel1) const
{
    const uint8_t* pFound = nullptr;
    ForEachRecord(LevelTable(), [&](const void* pRecord) {
        const auto* pRow = static_cast<const uint8_t*>(pRecord);
        if (LevelRow(pRow).U16(0) == nMapGroup && LevelRow(pRow).U16(2) == nLevel1)
            pFound = pRow;
    });
    return pFound;
}

const uint8_t* CEstimation::GetSelectedRow()
{
    return FindLevelRow(GetCurMapGroup(), s_Setting.nLevel0);
}

int CEstimation::GetLevelRowSize() const
{
    IDataTable* pTable = LevelTable();
    return pTable ? pTable->GetRecordSize() : 0;
}

// Option 0 is in every row; the others where their extra cost is positive.
bool CEstimation::LevelHasOption(int nMapGroup, int nLevel0, int nOption)
{
    const uint8_t* pRow = FindLevelRow(nMapGroup, nLevel0);
    if (pRow == nullptr || nOption < 0 || nOption > kOptionCount)
        return false;
    return nOption == 0 || LevelRow(pRow).I32(kOptionCostOffset[nOption]) > 0;
}

void CEstimation::UpdateSelectedCost()
{
    const uint8_t* pRow = GetSelectedRow();
    if (pRow == nullptr) {
        m_nSelectedCost = 0;
        return;
    }
    m_nSelectedCost = ClampToInt(LevelRow(pRow).I32(kRowBaseCost) + ChosenExtras(LevelRow(pRow)));
}

int64_t CEstimation::GetLevelCost(int nLevel0, int nOption)
{
    const uint8_t* pRow = FindLevelRow(GetCurMapGroup(), nLevel0);
    if (pRow == nullptr)
        return 0;
    const int64_t nBase = LevelRow(pRow).I32(kRowBaseCost);
    if (nOption < 1 || nOption > kOptionCount)
        return nBase;
    return nBase + LevelRow(pRow).I32(kOptionCostOffset[nOption]);
}

// Without a record of the instance only its first level without options is open.
bool CEstimation::CanEnterLevel(int nMapGroup, int nLevel0, int nOption)
{
    if (!LevelHasOption(nMapGroup, nLevel0, nOption))
        return false;
    auto it = m_InstanceRecords.find(static_cast<uint16_t>(nMapGroup));
    if (it == m_InstanceRecords.end() || it->first != nMapGroup)
        return nLevel0 < 1 && nOption == 0;
    return it->second.chLevel >= nLevel0 && HasOption(it->second.byOptionBits, nOption);
}

int CEstimation::GetLevelValue() const
{
    const uint8_t* pRow = FindLastLevelRow(GetCurMapGroup(), m_nLookupLevel);
    return pRow ? LevelRow(pRow).I32(kRowTimeLimit) : 0;
}

int CEstimation::GetLevelValue2() const
{
    const uint8_t* pRow = FindLastLevelRow(GetCurMapGroup(), m_nLookupLevel);
    return pRow ? LevelRow(pRow).I32(kRowValue2) : 0;
}

// Each criterion holds when the level's limit is at least the run's number.
const std::array<bool, 4>& CEstimation::EvaluateCriteria()
{
    const uint8_t* pRow = FindLastLevelRow(GetCurMapGroup(), m_nLookupLevel);
    if (pRow == nullptr)
        return m_bCriteriaMet;
    const BodyReader row = LevelRow(pRow);
    using namespace evaluation_record;
    const BodyReader eval(m_PendingEval, kRunEvaluationSize);
    m_bCriteriaMet[0] = row.I32(kRowTimeLimit) >= eval.I32(kClearTime);
    m_bCriteriaMet[1] = row.I32(44) >= Product(eval.I16(kCriterion2First), eval.I16(kCriterion2Second));
    m_bCriteriaMet[2] = row.I32(52) >= Product(eval.I16(kCriterion3Second), eval.I32(kCriterion3First));
    m_bCriteriaMet[3] = row.I32(64) >= Product(eval.I16(kCriterion4First), eval.I16(kCriterion4Second));
    return m_bCriteriaMet;
}

const char* CEstimation::GetGradeText(int nKind, int* pOut)
{
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    const uint8_t* pRow = pMain ? GetSelectedRow() : nullptr;
    if (pRow == nullptr)
        return nullptr;
    const BodyReader row = LevelRow(pRow);
    using namespace evaluation_record;
    const BodyReader applied(m_AppliedEval, kRunEvaluationSize);
    const BodyReader pending(m_PendingEval, kRunEvaluationSize);
    char* const szText = s_szGradeText;
    const size_t nSize = sizeof(s_szGradeText);
    int nOut = 0;
    szText[0] = '\0';
    switch (nKind) {
    case 3:
        nOut = row.I32(kRowBaseCost);
        std::snprintf(szText, nSize, "%d", nOut);
        break;
    case 4:
        nOut = ClampToInt(ChosenExtras(row));
        std::snprintf(szText, nSize, "%d", nOut);
        break;
    case 5: {
        const int nSeconds = pending.I32(kClearTime);
        const int nHours = nSeconds / 3600;
        if (nHours != 0)
            std::snprintf(szText, nSize, DECODED("%d:%02d:%02d"), nHours, nSeconds % 3600 / 60, nSeconds % 60);
        else
            std::snprintf(szText, nSize, DECODED("%d:%02d"), nSeconds / 60, nSeconds % 60);
        break;
    }
    case 6:
    case 7: {
        const int nFactor = row.I32(nKind == 6 ? 40 : 48);
        const int nCap = row.I32(nKind == 6 ? 44 : 52);
        const int n = nKind == 6 ? applied.I16(kCriterion2First) : applied.I32(kCriterion3First);
        const int64_t nProduct = Product(nFactor, n);
        if (nProduct != 0) {
            const int nScore = CappedScore(nProduct, nCap);
            std::snprintf(szText, nSize, DECODED("%d*%d=%d"), nFactor, n, nScore);
            nOut = -nScore;
        } else {
            std::snprintf(szText, nSize, DECODED("%d*%d"), nFactor, n);
        }
        break;
    }
    case 8: {
        const int d = applied.I16(kCriterion4First);
        const int e = applied.I16(kCriterion4Second);
        const int64_t nProduct = Product(d, e);
        if (nProduct <= 0) {
            std::snprintf(szText, nSize, DECODED("%d*%d"), row.I32(60), 0);
        } else {
            const int nScore = CappedScore(nProduct, row.I32(64));
            std::snprintf(szText, nSize, DECODED("%d*%d=%d"), e, d, nScore);
            nOut = -nScore;
        }
        break;
    }
    case 9:
        nOut = std::max(pending.I32(kGradeValue), 0);
        std::snprintf(szText, nSize, "%d", nOut);
        break;
    default:
        return szText;
    }
    if (pOut != nullptr)
        *pOut = nOut;
    return szText;
}

// Alone the player chooses; in a team only a member the team lets choose.
bool CEstimation::CanChooseSetting() const
{
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    ITeamLogic* pTeamLogic = FindTeamLogic();
    ITeam* pTeam = pMain && pTeamLogic ? pTeamLogic->GetTeam() : nullptr;
    if (pTeam == nullptr)
        return false;
    if (!pTeam->IsValid())
        return true;
    ITeamMember* pMember = pTeam->FindMember(pMain->GetId());
    return pMember != nullptr && pMember->MayChoose();
}

// A player who may not choose sees no earlier choice.
void CEstimation::OpenPWorldSetting(int nValue)
{
    if (m_pGameUI == nullptr)
        return;
    const bool bCanChoose = CanChooseSetting();
    if (bCanChoose && m_bNoSetting) {
        FireUIEvent(m_pGameUI, kUIEventOpenSetting, DECODED("%d"), nValue);
    } else if (m_bNoSetting) {
        ClearSelection();
        FireUIEvent(m_pGameUI, kUIEventOpenSetting, DECODED("%d"), nValue);
    } else {
        FireUIEvent(m_pGameUI, kUIEventOpenSetting, DECODED("%d,%d,%d,%d,%d,%d"), nValue, s_Setting.nLevel0,
                    s_Setting.bOption[0] ? 1 : 0, s_Setting.bOption[1] ? 1 : 0, s_Setting.bOption[2] ? 1 : 0,
                    s_Setting.bOption[3] ? 1 : 0);
    }
}
