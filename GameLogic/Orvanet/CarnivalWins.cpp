// The recent wins: win announcements, the file every client process on the
// machine shares, and the scrolling ticker.
#include "GameLogic/Orvanet/Carnival.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include "GameLogic/Orvanet/AlarmFile.h"
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/TextNumbers.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IActorMgr.h"
#include "IDisplay.h"
#include "IFileSystem.h"
#include "IRemindSystem.h"
#include "platform/Platform.h"

namespace {
const char kWinsPath[] = "./Config/Original/RechargePKTip.dat";
const char kWinsMagic[] = "Zk7RechargePKInfo";  // also the mutex's name
constexpr int kMagicSize = 18;                   // with its NUL
constexpr int kWinsVersion = 1;
constexpr int kWinRecordSize = 80;
constexpr size_t kNameWidth = 32;
constexpr size_t kMaxNameBytes = 30;
constexpr int kLineHeight = 20;
constexpr int kPixelsPerByte = 6;
constexpr int kPixelsPerSecond = 10;
constexpr uint32_t kNameColor = 0x30E926;
constexpr uint32_t kWordColor = 0xFFD800;
const char kBeatWords[] = "在积分嘉年华活动中击败";
const char kWonWord[] = "赢得";
const char kCouponWord[] = "福券";

// The ticker scrolls from the first ticker draw of the library's life.
bool s_bTickerStarted = false;
uint32_t s_uTickerStart = 0;

// Held over one section; without a mutex the section runs unlocked.
class WinsLock
{
public:
    explicit WinsLock(platform::NamedMutex* pMutex)
        : m_pMutex(pMutex != nullptr && pMutex->IsValid() && pMutex->Wait() != platform::NamedMutex::WaitResult::kFailed
                       ? pMutex
                       : nullptr)
    {
    }
    ~WinsLock()
    {
        if (m_pMutex != nullptr)
            m_pMutex->Release();
    }
    WinsLock(const WinsLock&) = delete;
    WinsLock& operator=(const WinsLock&) = delete;

private:
    platform::NamedMutex* m_pMutex;
};

// A name from another process may fill its field: it then ends after its last
// whole character before the field's last byte.
void EndNameInField(char (&szName)[kNameWidth])
{
    if (std::memchr(szName, 0, kNameWidth) == nullptr)
        szName[GbkFitLength(std::string_view(szName, kNameWidth), kNameWidth - 1)] = '\0';
}

// At most 30 bytes of the text, ending on a whole character, zeros after it.
void SetName(char (&szName)[kNameWidth], const std::string& strText)
{
    std::memset(szName, 0, kNameWidth);
    std::memcpy(szName, strText.data(), GbkFitLength(strText, kMaxNameBytes));
}

int TextWidth(const char* szText)
{
    return kPixelsPerByte * static_cast<int>(std::strlen(szText));
}
}  // namespace

void CCarnival::ResetTickerClock()
{
    s_bTickerStarted = false;
    s_uTickerStart = 0;
}

void CCarnival::StartWins()
{
    m_Wins.clear();
    if (!m_pWinsMutex)
        m_pWinsMutex = std::make_unique<platform::NamedMutex>(kWinsMagic);
    LoadWins();
    TrimWins();
}

// ---- Announcements ----

// Every tip is traced; only a win announcement ("winner loser coupons") goes on.
void CCarnival::OnSystemTip(const BodyReader& tip)
{
    if (tip.Empty())
        return;
    const int nTipId = tip.I32(system_tip_record::kTipId);
    const std::string strText = tip.Text(system_tip_record::kText, tip.Size());
    Trace("收到tips(OnChatBuddy)ID:, %d, Msg：%s", nTipId, strText.c_str());
    if (nTipId == kTipWin)
        AddWin(strText);
}

// A missing space lets a field run to the end; the coupons are then read from
// the start of the text.
void CCarnival::AddWin(const std::string& strText)
{
    const size_t nFirst = strText.find(' ');
    const std::string strWinner = strText.substr(0, nFirst);
    std::string strLoser;
    const char* szCoupons = strText.c_str();
    if (nFirst != std::string::npos) {
        const size_t nSecond = strText.find(' ', nFirst + 1);
        strLoser = strText.substr(nFirst + 1, nSecond == std::string::npos ? std::string::npos : nSecond - nFirst - 1);
        if (nSecond != std::string::npos)
            szCoupons = strText.c_str() + nSecond + 1;
    }
    stRechargeWin win;
    SetName(win.szWinner, strWinner);
    SetName(win.szLoser, strLoser);
    win.nCoupons = TextToInt(szCoupons);
    stDateTime now;
    const uint32_t uSeconds = now.SetNow() ? now.ToTime() : 0;
    win.nTime = static_cast<uint32_t>(uSeconds * 1000u);  // kept modulo 2^32, as every client writes it
    m_Wins.push_back(win);
    TrimWins();

    IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pActor = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    const char* szOwnName = pActor ? pActor->GetName() : nullptr;
    if (m_pRemindSystem != nullptr && strWinner == (szOwnName ? szOwnName : ""))
        m_pRemindSystem->ShowTipText(0, 53000, "/C27赢得/C16%d/C27福券", win.nCoupons);
}

void CCarnival::TrimWins()
{
    if (m_Wins.size() > kMaxWins)
        m_Wins.erase(m_Wins.begin(), m_Wins.end() - static_cast<std::ptrdiff_t>(kMaxWins));
}

// ---- The shared file ----

bool CCarnival::ReadWins(IFileStream* pStream)
{
    return ReadFileRecords<kWinRecordSize>(pStream, kWinsMagic, kMagicSize, kWinsVersion, [this](const uint8_t* pBytes) {
        const BodyReader record(pBytes, kWinRecordSize);
        stRechargeWin win;
        record.Copy(0, win.szWinner, kNameWidth);
        record.Copy(32, win.szLoser, kNameWidth);
        win.nCoupons = record.I32(64);
        record.Copy(68, win.padding, sizeof(win.padding));
        win.nTime = record.I64(72);
        EndNameInField(win.szWinner);
        EndNameInField(win.szLoser);
        m_Wins.push_back(win);
    });
}

bool CCarnival::LoadWins()
{
    WinsLock lock(m_pWinsMutex.get());
    m_Wins.clear();
    bool bRead = false;
    ReadStateFile(m_pFileSystem, kWinsPath, [this, &bRead](IFileStream* pStream) { bRead = ReadWins(pStream); });
    return bRead;
}

// One hold over the re-read, the merge and the write: a process that saved
// in between would otherwise lose its wins. The 30 highest keys survive.
bool CCarnival::SaveWins()
{
    if (m_pFileSystem == nullptr)
        return false;
    WinsLock lock(m_pWinsMutex.get());
    std::map<std::string, stRechargeWin> merged;
    auto put = [&merged](const stRechargeWin& win) { merged[Int64ToString(win.nTime) + win.szWinner] = win; };
    for (const stRechargeWin& win : m_Wins)
        put(win);
    LoadWins();
    for (const stRechargeWin& win : m_Wins)
        put(win);
    m_Wins.clear();
    for (const auto& entry : merged)
        m_Wins.push_back(entry.second);
    TrimWins();

    std::vector<uint8_t> image;
    AppendFileHeader(image, kWinsMagic, kMagicSize, kWinsVersion, static_cast<int32_t>(m_Wins.size()));
    for (const stRechargeWin& win : m_Wins) {
        AppendFileBytes(image, win.szWinner, kNameWidth);
        AppendFileBytes(image, win.szLoser, kNameWidth);
        AppendFileInt(image, win.nCoupons);
        AppendFileBytes(image, win.padding, sizeof(win.padding));
        AppendFileInt(image, static_cast<int32_t>(static_cast<uint64_t>(win.nTime)));
        AppendFileInt(image, static_cast<int32_t>(static_cast<uint64_t>(win.nTime) >> 32));
    }
    return WriteFileReplacing(m_pFileSystem, kWinsPath, image);
}

// ---- Ticker ----

// More wins than rows scroll upward at 10 pixels a second, the top two lines
// fading; fewer stand still.
void CCarnival::DrawTicker(const stCellDrawCtx& cell)
{
    if (cell.nCellIndex != 0 || m_pLoginMgr == nullptr || m_Wins.empty())
        return;
    const int nRows = cell.rect.h / kLineHeight;
    const int nWins = static_cast<int>(m_Wins.size());
    const uint32_t uNow = platform::GetTickCount();
    if (!s_bTickerStarted) {
        s_bTickerStarted = true;
        s_uTickerStart = uNow;
    }
    const int nPixels = static_cast<int>(kPixelsPerSecond * static_cast<double>(uNow - s_uTickerStart) / 1000.0);
    if (nRows >= nWins) {
        for (int i = 0; i < nWins; ++i)
            DrawWinLine(cell.rect.x, cell.rect.y + i * kLineHeight, cell.rect.w, i, 255);
        return;
    }
    const int nOffset = nPixels / kLineHeight % nWins;
    const int nScroll = nPixels % kLineHeight;
    for (int i = 0; i < nRows - 1 && i < nWins; ++i) {
        const int nLineY = cell.rect.y + (i + 1) * kLineHeight - nScroll;
        DrawWinLine(cell.rect.x, nLineY, cell.rect.w, (i + nOffset) % nWins, i < 2 ? TickerAlpha(i, nScroll) : 255);
    }
}

uint32_t CCarnival::TickerAlpha(int nLine, int nScroll)
{
    return static_cast<uint8_t>(static_cast<int>((nLine * kLineHeight + kLineHeight - nScroll) / 40.0 * 255.0));
}

// Centred at six pixels a byte, names and number in green, the words in gold.
void CCarnival::DrawWinLine(int nX, int nY, int nWidth, int nIndex, uint32_t uAlpha)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Wins.size() || m_pDisplay == nullptr)
        return;
    const stRechargeWin& win = m_Wins[static_cast<size_t>(nIndex)];
    char szCoupons[16];
    std::snprintf(szCoupons, sizeof(szCoupons), "%d", win.nCoupons);
    const char* const pieces[6] = {win.szWinner, kBeatWords, win.szLoser, kWonWord, szCoupons, kCouponWord};
    int nLength = 0;
    for (const char* szPiece : pieces)
        nLength += TextWidth(szPiece);
    int nPenX = nX + (nWidth - nLength) / 2;
    for (int i = 0; i < 6; ++i) {
        const uint32_t uColor = uAlpha << 24 | (i % 2 == 0 ? kNameColor : kWordColor);
        m_pDisplay->DrawText(nPenX, nY, nWidth, kLineHeight, pieces[i], 12, 0, uColor, 4);
        nPenX += TextWidth(pieces[i]);
    }
}
