// The finance plan's purchase news and the file that keeps it.
#include "GameLogic/Orvanet/AlarmFile.h"
#include "GameLogic/Orvanet/FinancePlan.h"
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/TextNumbers.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IFileSystem.h"
#include "IGameUI.h"
#include "IItemLogic.h"

namespace {
const char kNewsPath[] = "./Config/Original/FinancePlan.db";
const char kNewsMagic[] = "Zk7Finan";
constexpr int kNewsVersion = 1;
constexpr int kNewsFieldSize = 260;
constexpr size_t kMaxNewsLines = 51;
constexpr int kNewsEvent = 549;

// The text after the separator, or the end of the text without one.
size_t FieldEnd(const std::string& strText, size_t nFrom)
{
    const size_t nSpace = nFrom < strText.size() ? strText.find(' ', nFrom) : std::string::npos;
    return nSpace == std::string::npos ? strText.size() : nSpace;
}
}  // namespace

// ---- News ----

// The tip record (system_tip_record): only kTipPurchase adds a line; its text
// is "buyer count ticket-item-id", parted by spaces.
void CFinancePlan::OnSystemTip(const BodyReader& tip)
{
    if (tip.Empty() || m_pItemLogic == nullptr || tip.I32(system_tip_record::kTipId) != kTipPurchase)
        return;
    AddNews(tip.Text(system_tip_record::kText, tip.Size()));
}

// "buyer count item": the new line goes where the list is shown next.
void CFinancePlan::AddNews(const std::string& strText)
{
    const size_t nFirst = FieldEnd(strText, 0);
    const size_t nSecond = FieldEnd(strText, nFirst + 1);
    const std::string strBuyer = strText.substr(0, nFirst);
    const std::string strCount = nFirst < strText.size() ? strText.substr(nFirst + 1, nSecond - nFirst - 1) : "";
    const int nItem = nSecond < strText.size() ? TextToInt(strText.c_str() + nSecond + 1) : 0;

    if (m_News.size() > kMaxNewsLines - 1)
        m_News.erase(m_News.begin());
    int nPrestige = 0;
    for (const stPlanRow& row : kPlanRows)
        if (row.nTicketItemId == nItem)
            nPrestige = row.nPrestige;
    const char* szItemName = m_pItemLogic->GetItemTypeName(nItem);
    char szLine[kNewsFieldSize];
    FormatGbkText(szLine, "/C34%s/C00购买了/C34%s/C00个%s，为所有Meruvia玩家增加了/C34%d/C00点理财声望", strBuyer.c_str(),
                  strCount.c_str(), szItemName ? szItemName : "", nPrestige);
    const size_t nAt = static_cast<size_t>(m_nNewsRotation) < m_News.size() ? static_cast<size_t>(m_nNewsRotation) : m_News.size();
    m_News.insert(m_News.begin() + static_cast<std::ptrdiff_t>(nAt), szLine);
    FireUIEvent(m_pGameUI, kNewsEvent, "%s", "");
}

// Offsets 0 to 2 of the rotation; the third turns it on by one line.
const char* CFinancePlan::GetNews(int nOffset)
{
    const int nLines = static_cast<int>(m_News.size());
    if (nOffset >= nLines)
        return nullptr;
    if (m_nNewsRotation >= nLines)
        m_nNewsRotation = 0;
    const int nIndex = (nOffset + m_nNewsRotation) % nLines;
    if (nOffset == 2)
        ++m_nNewsRotation;
    return m_News[static_cast<size_t>(nIndex)].c_str();
}

// ---- The news file ----

void CFinancePlan::LoadNews()
{
    ReadStateFile(m_pFileSystem, kNewsPath, [this](IFileStream* pStream) { ReadNews(pStream); });
}

// The count is only as good as the file: reading ends where the file does.
void CFinancePlan::ReadNews(IFileStream* pStream)
{
    ReadFileRecords<kNewsFieldSize>(pStream, kNewsMagic, sizeof(kNewsMagic), kNewsVersion, [this](const uint8_t* pField) {
        m_News.push_back(ReadFileText(pField, kNewsFieldSize));
    });
}

// Rewritten whole at every destruction, changed or not.
void CFinancePlan::SaveNews() const
{
    const size_t nLines = m_News.size() < kMaxNewsLines ? m_News.size() : kMaxNewsLines;
    std::vector<uint8_t> image;
    AppendFileHeader(image, kNewsMagic, sizeof(kNewsMagic), kNewsVersion, static_cast<int>(nLines));
    for (size_t i = 0; i < nLines; ++i)
        AppendFileText(image, m_News[i], kNewsFieldSize);
    WriteFileReplacing(m_pFileSystem, kNewsPath, image);
}
