/*
 * Implements the part of CTitle that reads the title and level config tables. Init loads both
 * tables through the module and fills the catalogue from every listed config record.
 * IsTitleValidNow decides validity from the available flag and, for window-mode titles, by
 * comparing server time against start and end texts. TitleLocalTime converts that server time, and
 * the texts are read at fixed character positions. AddRecord and BuildCatalogue store the result
 * in each record's bNotValid. The name and description getters copy fixed-width config texts into
 * member buffers, so each call overwrites the text the previous call returned.
 */
#include "GameLogic/Velmark/TitleTab.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IDataTable.h"
#include "ISync.h"

namespace {
// Returned when no record is found; as a static array its pointer stays usable after return.
const char kEmptyText[] = "";
// Shorter window texts have no second field; such a title is never valid.
constexpr size_t kMinWindowText = 17;

BodyReader RecordReader(const void* pRecord)
{
    return BodyReader(pRecord, title_config::kRecordSize);
}

// atoi of the characters from nPos, at most nCount of them (0: to the end).
int FieldAt(const std::string& strText, size_t nPos, size_t nCount)
{
    // A position past the end gives 0, as does atoi on text without leading digits; e.g. "ab12cd"
    // from 2 with count 2 gives 12.
    if (nPos >= strText.size())
        return 0;
    return std::atoi(strText.substr(nPos, nCount ? nCount : std::string::npos).c_str());
}

// Fields at fixed positions; the separators are not read.
void ReadFields(const std::string& strText, size_t nSecondWidth, stDateTime& out)
{
    // Fields sit at 0, 5, 8, 11, 14 and 17, skipping one separator character between each; a width
    // of 0 reads the seconds to the end, and atoi stops at the first non-digit.
    out.nYear = FieldAt(strText, 0, 4);
    out.nMon = FieldAt(strText, 5, 2);
    out.nDay = FieldAt(strText, 8, 2);
    out.nHour = FieldAt(strText, 11, 2);
    out.nMin = FieldAt(strText, 14, 2);
    out.nSec = FieldAt(strText, 17, nSecondWidth);
}

bool ReadWindowText(const char* szText, stDateTime& out)
{
    const std::string strText = szText ? szText : "";
    // A 17-character text reaches the minutes only; FieldAt then gives 0 for the seconds because
    // position 17 is past the end.
    if (strText.size() < kMinWindowText)
        return false;
    ReadFields(strText, 0, out);
    return true;
}

// -1, 0 or 1 at the first field that differs, year first.
int CompareDateTime(const stDateTime& a, const stDateTime& b)
{
    // Fields are compared as stored, not as a computed time, so an out-of-range value such as
    // month 13 still orders by its number.
    const int nA[] = {a.nYear, a.nMon, a.nDay, a.nHour, a.nMin, a.nSec};
    const int nB[] = {b.nYear, b.nMon, b.nDay, b.nHour, b.nMin, b.nSec};
    for (int i = 0; i < 6; ++i)
        if (nA[i] != nB[i])
            return nA[i] < nB[i] ? -1 : 1;
    return 0;
}

ISync* ModuleSync()
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    return pModule ? pModule->GetSync() : nullptr;
}
}  // namespace

// Window texts are written in local standard time: a daylight-saving shift
// must not move a title's window by an hour.
stDateTime TitleLocalTime(int32_t nSeconds)
{
    tzset();
    // timezone, set by tzset, is seconds west of UTC, and gmtime_r adds no daylight offset; e.g.
    // with timezone -3600, 0 seconds becomes 3600 and reads 01:00:00.
    const time_t t = static_cast<time_t>(nSeconds) - timezone;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int32_t ParseDateTime(const char* szText)
{
    stDateTime date;
    // Unlike the window texts, there is no length check: missing fields read as 0, and the seconds
    // take at most two digits.
    ReadFields(szText ? szText : "", 2, date);
    return static_cast<int32_t>(date.ToTime());
}

bool IsInTimeWindow(const char* szFrom, const char* szTo, ISync* pSync)
{
    if (pSync == nullptr)
        return false;
    int nSeconds = 0;
    int nMicro = 0;
    pSync->GetServerTime(&nSeconds, &nMicro);
    const stDateTime now = TitleLocalTime(nSeconds);
    stDateTime from;
    stDateTime to;
    // An unreadable start or end text puts the title outside its window.
    if (!ReadWindowText(szFrom, from) || !ReadWindowText(szTo, to))
        return false;
    const int nFromOrder = CompareDateTime(now, from);
    if (nFromOrder < 0)
        return false;
    if (nFromOrder == 0)
        return true;  // the start itself counts, whatever the end says
    // The end is exclusive: a now equal to it is outside.
    return CompareDateTime(now, to) < 0;
}

bool IsTitleValidNow(const void* pRecord, ISync* pSync)
{
    using namespace title_config;
    if (pRecord == nullptr)
        return false;
    const BodyReader record = RecordReader(pRecord);
    // A zero available flag makes the title invalid, whatever its mode.
    if (record.U8(kAvailable) == 0)
        return false;
    if (record.U8(kMode) != kModeWindow)
        return true;  // a duration only feeds the remaining-time text
    return IsInTimeWindow(record.Text(kWindowStart, kWindowStartWidth).c_str(),
                          record.Text(kWindowEnd, kWindowEndWidth).c_str(), pSync);
}

void CTitle::Init()
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    // Each table is loaded only while its pointer is still null.
    if (m_pTitleTable == nullptr && pModule != nullptr)
        m_pTitleTable = pModule->LoadTitleTable();
    if (m_pLevelTable == nullptr && pModule != nullptr)
        m_pLevelTable = pModule->LoadTitleLevelTable();
    m_pEffectMgr = pModule ? pModule->GetEffectMgr() : nullptr;
    m_Display.SetEffectMgr(m_pEffectMgr);
    // Without a title table the catalogue stays empty.
    if (m_pTitleTable != nullptr)
        BuildCatalogue(m_pTitleTable, m_Catalogue);
}

void CTitle::AddRecord(stTitleLists& family, int nCategory, int nId, int nGainTime, int nPoints, int nOwnerCount)
{
    // A -1 from FindCategory, for an id in no catalogue list, drops the record here.
    if (nCategory < 1 || nCategory > 5)
        return;
    const void* pConfig = GetTitleRecord(nId);
    const bool bListed = pConfig != nullptr && RecordReader(pConfig).U8(title_config::kListed) != 0;
    stTitleRecord record;
    record.nId = nId;
    record.nGainTime = nGainTime;
    record.nPoints = nPoints;
    record.nOwnerCount = nOwnerCount;
    // A title missing from the config table or not listed is marked not valid, just like one
    // outside its window.
    record.bNotValid = !(bListed && IsTitleValidNow(pConfig, ModuleSync()));
    family.Add(nCategory, record);
}

void CTitle::BuildCatalogue(IDataTable* pTable, stTitleLists& family)
{
    using namespace title_config;
    if (pTable == nullptr)
        return;
    ISync* pSync = ModuleSync();
    const int nCount = pTable->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const void* pConfig = pTable->GetByIndex(i);
        if (pConfig == nullptr)
            continue;
        const BodyReader config = RecordReader(pConfig);
        if (config.U8(kListed) == 0)
            continue;
        stTitleRecord record;
        record.nId = config.U16(0);
        record.nPoints = config.U16(kPoints);
        record.bNotValid = !IsTitleValidNow(pConfig, pSync);
        // A config category of 0 is accepted, putting the record straight into list 0 and adding 1
        // to its counter; 6 or more is skipped.
        if (config.U8(kCategory) < stTitleLists::kCategories)
            family.AppendToCatalogue(config.U8(kCategory), record);
    }
}

const void* CTitle::GetTitleRecord(int nTitleId)
{
    // The key is the id narrowed to 16 bits, so e.g. 65537 searches for 1.
    if (nTitleId <= 0 || m_pTitleTable == nullptr)
        return nullptr;
    const uint16_t uKey = static_cast<uint16_t>(nTitleId);
    return m_pTitleTable->Find(&uKey, sizeof(uKey));
}

const char* CTitle::GetCurTitleName()
{
    // Before the full list has arrived, or while no title is worn, the name is empty.
    if (!m_bLoaded || m_nCurTitleId == 0)
        return kEmptyText;
    return GetTitleName(m_nCurTitleId);
}

// A text that fills its field has no terminator in the record, so it is copied out.
template <size_t N>
const char* CTitle::CopyRecordText(int nTitleId, size_t nOffset, char (&szText)[N])
{
    const void* pConfig = GetTitleRecord(nTitleId);
    if (pConfig == nullptr)
        return kEmptyText;
    // Reads at most N - 1 bytes of the field into the N-byte buffer.
    RecordReader(pConfig).CopyText(nOffset, N - 1, szText, N);
    return szText;
}

const char* CTitle::GetTitleName(int nTitleId)
{
    return CopyRecordText(nTitleId, title_config::kName, m_szTitleName);
}

const char* CTitle::GetTitleDesc(int nTitleId)
{
    return CopyRecordText(nTitleId, title_config::kDisplayText, m_szTitleDesc);
}

bool CTitle::HasOwnerCount(int nTitleId, int nValue) const
{
    // Only list 0 is searched, so an id that is not owned gives false even when nValue is 0.
    const stTitleRecord* pRecord = m_Owned.FindRecord(0, nTitleId);
    return pRecord != nullptr && pRecord->nOwnerCount == nValue;
}

bool CTitle::IsTitleListed(int nTitleId)
{
    const void* pConfig = GetTitleRecord(nTitleId);
    // Needs the flag to equal 1, while AddRecord and BuildCatalogue accept any non-zero value.
    return pConfig != nullptr && RecordReader(pConfig).U8(title_config::kListed) == 1;
}
