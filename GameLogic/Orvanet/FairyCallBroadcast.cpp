// The fairy call's prize broadcasts: the scrolling bar and the file that
// keeps its lines from one run to the next.
#include "GameLogic/Orvanet/FairyCall.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include "GameLogic/Orvanet/AlarmFile.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IFileSystem.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IResourceMgr.h"

namespace {
constexpr char kFilePath[] = "./Config/Original/Fairy.db";
constexpr char kMagic[] = "Zk7Fairy";
constexpr int kVersion = 2;
constexpr size_t kFieldSize = 260;
constexpr size_t kMaxBroadcasts = 51;
constexpr size_t kBarLines = 50;
constexpr int kBarPixelsPerSecond = 48;
constexpr const char* kBarWindow = "UI.gameui.FairySmelt.ViewBar";
constexpr const char* kBarContent = "UI.gameui.FairySmelt.ViewBar.Content";
}  // namespace

// "<world and zone> <name> <item id> <count text>"; a world and zone no row
// of table 89 names adds nothing.
void CFairyCall::OnBroadcastTip(const BodyReader& text)
{
    if (m_pItemLogic == nullptr || m_pResourceMgr == nullptr)
        return;
    const std::string strText = text.Text(0, text.Size());
    const char* pText = strText.c_str();
    int nWorldZone = 0;
    int nItemId = 0;
    char szName[64] = "";
    char szNum[32] = "";
    if (ReadTipInt(pText, nWorldZone) && ReadTipWord(pText, szName, sizeof(szName) - 1) && ReadTipInt(pText, nItemId))
        ReadTipWord(pText, szNum, sizeof(szNum) - 1);
    IDataTable* pWorlds = GetCheckedTable(m_pResourceMgr, world_zone_table::kTableId, world_zone_table::kRecordSize);
    stWorldZoneNames names;
    if (!FindWorldZoneNames(pWorlds, nWorldZone / 10, nWorldZone % 10, names))
        return;
    char szItemName[kItemNameSize];
    GetItemName(nItemId, szItemName);
    char szLine[512];
    std::snprintf(szLine, sizeof(szLine), "/C30恭喜/C28【%s】【%s】/C30的玩家/C16%s/C30获得%s%s   ", names.strWorld.c_str(),
                  names.strZone.c_str(), szName, szItemName, szNum);
    AddBroadcast(std::string(szLine, GbkFitLength(szLine, kBroadcastChars)));
}

void CFairyCall::AddBroadcast(const std::string& strLine)
{
    if (m_BroadcastList.size() >= kMaxBroadcasts)
        m_BroadcastList.pop_back();
    m_BroadcastList.push_front(strLine);
    if (!m_bBarRunning) {
        BuildBroadcastText();
        FireBarText();
    }
}

// The newest 50 lines, joined; the bar runs while there is something to show.
const char* CFairyCall::BuildBroadcastText()
{
    m_nBarTime = 0;
    m_bBarRunning = false;
    size_t nLen = 0;
    for (size_t i = 0; i < m_BroadcastList.size() && i < kBarLines; ++i) {
        const std::string& strLine = m_BroadcastList[i];
        const size_t nCopy = GbkFitLength(strLine, kBarChars - nLen);
        std::memcpy(m_szBarText + nLen, strLine.data(), nCopy);
        nLen += nCopy;
        if (nCopy < strLine.size())
            break;  // the bar is full
    }
    m_szBarText[nLen] = '\0';
    m_bBarRunning = nLen != 0;
    return m_szBarText;
}

void CFairyCall::FireBarText()
{
    FireUIEvent(m_pGameUI, 611, "%d, '%s'", 6, m_szBarText);
}

int CFairyCall::lua_MakeBroadCast(lua_State* L)
{
    CFairyCall* pFairy = GetSingletonPtr();
    if (pFairy == nullptr || pFairy->m_bBarRunning || pFairy->m_BroadcastList.empty())
        return 0;
    const char* szText = pFairy->BuildBroadcastText();
    if (!pFairy->m_bBarRunning)
        return 0;
    lua_pushstring(L, szText);
    return 1;
}

// The content moves left at 48 pixels a second from the bar's right edge;
// once it has passed the bar it starts again with the newest lines.
void CFairyCall::ScrollBroadcast(int nElapsedMs)
{
    if (!m_bBarRunning || m_pGameUI == nullptr)
        return;
    m_nBarTime += nElapsedMs;
    const int64_t nDistance = int64_t{m_nBarTime} * kBarPixelsPerSecond / 1000;
    IUIWindow* pContent = m_pGameUI->FindWindow(kBarContent);
    IUIWindow* pBar = m_pGameUI->FindWindow(kBarWindow);
    const double dContentWidth = ReadLayout(pContent, kLayoutWidth);
    const double dBarWidth = ReadLayout(pBar, kLayoutWidth);
    WriteLayout(pContent, kLayoutX, ReadLayout(pBar, kLayoutX) + dBarWidth - static_cast<double>(nDistance));
    if (static_cast<double>(nDistance) > dContentWidth + dBarWidth) {
        BuildBroadcastText();
        FireBarText();
    }
}

// ---- Fairy.db ----

void CFairyCall::LoadFile()
{
    if (m_pFileSystem == nullptr || !m_pFileSystem->Exists(kFilePath, 3))
        return;
    IFileStream* pStream = m_pFileSystem->Open(kFilePath, 1);
    if (pStream == nullptr)
        return;
    ReadFile(*pStream);
    pStream->Close();
}

// A field without a zero byte gives its first 259 bytes, ending on a whole
// character; a count beyond the file ends at its end.
void CFairyCall::ReadFile(IFileStream& stream)
{
    char szMagic[sizeof(kMagic) + 1] = {};
    int nVersion = 0;
    int nCount = 0;
    if (stream.Read(szMagic, sizeof(kMagic)) != static_cast<int>(sizeof(kMagic)) || std::strcmp(szMagic, kMagic) != 0)
        return;
    if (!ReadFileInt(&stream, nVersion) || nVersion != kVersion || !ReadFileInt(&stream, nCount))
        return;
    for (int i = 0; i < nCount; ++i) {
        uint8_t field[kFieldSize];
        if (stream.Read(field, kFieldSize) != static_cast<int>(kFieldSize))
            return;
        m_BroadcastList.push_back(ReadFileText(field, kFieldSize));
    }
}

void CFairyCall::SaveFile() const
{
    if (m_pFileSystem == nullptr)
        return;
    std::vector<uint8_t> image;
    AppendFileBytes(image, kMagic, sizeof(kMagic));
    AppendFileInt(image, kVersion);
    AppendFileInt(image, static_cast<int32_t>(m_BroadcastList.size()));
    for (const std::string& strText : m_BroadcastList)
        AppendFileText(image, strText, kFieldSize);
    WriteFileReplacing(m_pFileSystem, kFilePath, image);
}
