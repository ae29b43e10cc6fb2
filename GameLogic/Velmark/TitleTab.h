#pragma once
#include <cstdint>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Velmark/TitleLists.h"
#include "kernel.h"

class IDataTable;
class ISync;

// Byte positions of a record of the host's title table.
namespace title_config {
constexpr size_t kListed = 2;
constexpr size_t kAvailable = 3;
constexpr size_t kWindowStart = 4;
constexpr size_t kWindowStartWidth = 48;
constexpr size_t kMode = 52;
constexpr size_t kWindowEnd = 57;
constexpr size_t kWindowEndWidth = 52;
constexpr size_t kCategory = 109;
constexpr size_t kName = 114;
constexpr size_t kPoints = 1194;
constexpr size_t kDisplayText = 1197;
constexpr size_t kRecordSize = 1234;
constexpr int kModeWindow = 1;
}  // namespace title_config

// Whether a title-table record is valid at the server clock's local time.
bool IsTitleValidNow(const void* pRecord, ISync* pSync);
// Whether the server clock's local time lies in [from, to); texts "YYYY-MM-DD HH:MM:SS".
bool IsInTimeWindow(const char* szFrom, const char* szTo, ISync* pSync);

// The title tab: which titles exist, which the player owns, which one is worn.
class CTitle : public CSingleton<CTitle>
{
public:
    CTitle() = default;

    // Takes the host's tables from the module and builds the catalogue.
    void Init();
    // A message-108 body, handed over by the module once its popup hold lets it pass.
    void OnTitleMessage(const BodyReader& body);

    // Adds an owned title; the not-valid flag comes from the title table.
    void AddRecord(stTitleLists& family, int nCategory, int nId, int nGainTime, int nPoints, int nOwnerCount);
    void RemoveRecord(stTitleLists& family, int nCategory, int nId, int nPoints) { family.Remove(nCategory, nId, nPoints); }
    // Lists every listed title of the table by category, judged valid or not now.
    void BuildCatalogue(IDataTable* pTable, stTitleLists& family);

    bool HasCurTitle() const { return m_nCurTitleId != 0; }
    int GetCurTitleId() const { return m_bLoaded ? m_nCurTitleId : 0; }
    const char* GetCurTitleName();
    // The title-table record of an id above 0, or null.
    const void* GetTitleRecord(int nTitleId);
    const char* GetTitleName(int nTitleId);
    const char* GetTitleDesc(int nTitleId);
    int GetOwnedPoints() const { return m_Owned.GetCount(0); }
    bool OwnsTitle(int nTitleId) const { return m_Owned.Contains(0, nTitleId); }
    bool HasOwnerCount(int nTitleId, int nValue) const;
    bool IsTitleListed(int nTitleId);

    stTitleLists& Owned() { return m_Owned; }
    stTitleLists& Catalogue() { return m_Catalogue; }

private:
    bool m_bLoaded = false;   // the full title list has arrived
    int m_nCurTitleId = 0;
    IDataTable* m_pTitleTable = nullptr;
    IDataTable* m_pLevelTable = nullptr;
    stTitleLists m_Owned;
    stTitleLists m_Catalogue;
};
