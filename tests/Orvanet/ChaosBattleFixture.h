/*
 * Builds the byte payloads that chaos battlefield tests feed the Orvanet core, and a fixture that
 * loads the core around them. BattleInfo writes positions, own and enemy rows, team scores and
 * spirits into a 3368-byte reply-7 payload; ResultPayload and ScorePayload build other replies.
 * Reply wraps any payload as host message 62 with its type in the head. ChaosBattleTest reads
 * results back from the host's draws: Cell orders a row's icons and texts left to right, KindOf
 * classes marker images, and Markers names map markers from the entries GetChaosBattleEntries
 * hands out.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "BodyBytes.h"
#include "HostTest.h"

using Bytes = BodyBytes;

// Writes the fields of a battle-information payload (reply type 7) at their offsets.
struct BattleInfo
{
    // Offsets: position count 0, positions from 1 in 40-byte entries, own score 2001, own row
    // count 2003, own rows from 2004, enemy score 2684, enemy row count 2686, enemy rows from 2687
    // (rows are 34 bytes), spirit count 3367; spirits follow the 3368 bytes.
    std::vector<uint8_t> payload = std::vector<uint8_t>(3368, 0);
    // Every spirit added so far, kept so that each Spirit call can rebuild the payload's tail.
    std::vector<uint8_t> spirits;  // 41-byte entries

    void Put(size_t nAt, const std::vector<uint8_t>& bytes) { std::copy(bytes.begin(), bytes.end(), payload.begin() + static_cast<std::ptrdiff_t>(nAt)); }
    BattleInfo& Position(const std::string& strName, int nX, int nY)
    {
        // The count byte at 0 picks the slot, so the third position goes to 1 + 80 = 81; each
        // entry is a 32-byte name followed by x and y.
        Put(1 + 40 * size_t{payload[0]}, Bytes().Text(strName, 32).I32(nX).I32(nY).bytes);
        ++payload[0];
        return *this;
    }
    BattleInfo& OwnRow(const std::string& strName, int nScore)
    {
        // The row count at 2003 picks the 34-byte slot: name, then a 16-bit score.
        Put(2004 + 34 * size_t{payload[2003]}, Bytes().Text(strName, 32).U16(nScore).bytes);
        ++payload[2003];
        return *this;
    }
    BattleInfo& EnemyRow(const std::string& strName, int nScore)
    {
        Put(2687 + 34 * size_t{payload[2686]}, Bytes().Text(strName, 32).U16(nScore).bytes);
        ++payload[2686];
        return *this;
    }
    BattleInfo& TeamScores(int nOwn, int nEnemy)
    {
        Put(2001, Bytes().U16(nOwn).bytes);
        Put(2684, Bytes().U16(nEnemy).bytes);
        return *this;
    }
    BattleInfo& Spirit(const std::string& strName, int nX, int nY, int nState)
    {
        const std::vector<uint8_t> entry = Bytes().Text(strName, 32).I32(nX).I32(nY).U8(nState).bytes;
        spirits.insert(spirits.end(), entry.begin(), entry.end());
        // Cutting back to 3368 bytes drops the spirits appended before, then all of them are
        // appended again, so repeated calls don't duplicate entries; the count is the entry bytes
        // / 41.
        payload.resize(3368);
        payload[3367] = static_cast<uint8_t>(spirits.size() / 41);
        payload.insert(payload.end(), spirits.begin(), spirits.end());
        return *this;
    }
    // The same spirit entries as a spirit update (reply type 10).
    std::vector<uint8_t> SpiritUpdate() const
    {
        // A head byte with the count, then the same 41-byte entries.
        return WithHead({static_cast<uint8_t>(spirits.size() / 41)}, spirits);
    }
};

struct ResultBlock
{
    int nResult = 0;
    std::vector<std::pair<std::string, int>> rows;
};

inline std::vector<uint8_t> ResultPayload(const ResultBlock& red, const ResultBlock& blue)
{
    std::vector<uint8_t> payload;
    for (const ResultBlock* pBlock : {&red, &blue}) {
        Bytes block;
        // Block head: a result byte, a zero 16-bit field and the row count, then 34-byte rows,
        // padded to 1704 bytes so the blue block starts at 1704.
        block.U8(pBlock->nResult).U16(0).U8(static_cast<int>(pBlock->rows.size()));
        for (const auto& [strName, nScore] : pBlock->rows)
            block.Text(strName, 32).U16(nScore);
        block.bytes.resize(1704, 0);
        payload.insert(payload.end(), block.bytes.begin(), block.bytes.end());
    }
    return payload;
}

inline std::vector<uint8_t> ScorePayload(int nPersonal, int nTeam)
{
    // Personal score first, then team score, each 16 bits.
    return Bytes().U16(nPersonal).U16(nTeam).bytes;
}

// The core with the chaos battlefield; the player ("Player") is on the red
// team and no player is in sight unless a test lists one.
class ChaosBattleTest : public HostTest
{
protected:
    static constexpr int kBattleMap = 40100001;
    static constexpr const char* kImageDir = "res\\uires\\Activities\\ChaosBattle\\";

    void SetUp() override
    {
        // Icon sizes the drawing tests compute with: 20 × 10 for fresh and general, 10 × 6 for red
        // soldiers.
        for (const char* szFile : {"fresh.gsa", "general.gsa"})
            host.images.sizes[std::string(kImageDir) + szFile] = {20, 10};
        host.images.sizes[std::string(kImageDir) + "soldier_red.gsa"] = {10, 6};
        // Attribute 109 holds the team: 4 here for red, 2 in the drawing tests for blue.
        host.actorMgr.mainActor.attrs[109] = 4;
        // An empty list under this filter key means no player is in sight.
        host.actorMgr.filterLists[{8193, 8193, 1}] = {};
        m_pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
        // Clears the messages sent during setup so tests count only their own.
        host.recorder.Clear();
    }
    COrvanet* Core() { return COrvanet::GetSingletonPtr(); }

    void EnterBattlefield()
    {
        host.EnterMap(kBattleMap);
        host.recorder.Clear();
    }
    // Runs frames until the battle information is asked for, so the refresh starts from 0.
    void SyncRefresh()
    {
        // Up to 60 single-frame steps; the first step that sends anything is taken as the request
        // for battle information.
        for (int i = 0; i < 60; ++i) {
            host.recorder.Clear();
            host.Frames(1, 100);
            if (!host.recorder.sent.empty())
                return;
        }
        FAIL() << "no refresh";
    }
    void Reply(int nType, const std::vector<uint8_t>& payload)
    {
        // Head {0, 0, type} goes before the payload; every reply type goes through message 62.
        host.Message(62, WithHead({0, 0, static_cast<uint8_t>(nType)}, payload));
    }

    // The markers as "name x,y" and their kinds, through the entries other modules see.
    std::vector<std::string> Markers();
    std::vector<int> MarkerKinds()
    {
        std::vector<int> kinds;
        host.images.draws.clear();
        // A 1000 × 1000 map in a 1000 × 1000 cell at the origin makes draw positions equal to map
        // units, less the image's half size.
        host.kept.gameMap.info = {0, 1000, 1000};
        host.WidgetWindow(1922).rect = {0, 0, 1000, 1000};
        host.Draw(1922, 0);
        for (const ImageDraw& draw : host.images.draws)
            kinds.push_back(KindOf(draw.strPath));
        return kinds;
    }
    static int KindOf(const std::string& strPath)
    {
        // The kind is the index of the first name in this list that the path contains, or −1 for
        // any other image.
        const char* const kFiles[] = {"yuanshen_none", "yuanshen_red", "yuanshen_blue", "soldier_red",
                                      "soldier_blue",  "leader_red",   "leader_blue"};
        for (int i = 0; i < 7; ++i)
            if (strPath.find(kFiles[i]) != std::string::npos)
                return i;
        return -1;
    }

    // What a cell drew, left to right: "icon <file>" and the texts.
    std::vector<std::string> Cell(int nWidget, int nRow)
    {
        host.images.draws.clear();
        host.display.texts.clear();
        host.Draw(nWidget, nRow);
        std::vector<std::pair<int, std::string>> items;
        for (const ImageDraw& draw : host.images.draws) {
            // The file name after the last backslash, without its extension, labels the icon.
            const std::string strFile = draw.strPath.substr(draw.strPath.rfind('\\') + 1);
            items.push_back({draw.nX, "icon " + strFile.substr(0, strFile.find('.'))});
        }
        for (const SimDisplay::Text& text : host.display.texts)
            items.push_back({text.nX, text.strText});
        // A stable sort by x keeps icons ahead of texts that share an x, since icons are pushed
        // first.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> cell;
        for (const auto& item : items)
            cell.push_back(item.second);
        return cell;
    }
    std::vector<std::string> LiveRow(int nRow) { return Cell(1923, nRow); }
    std::vector<std::string> ResultRow(int nWidget, int nRow) { return Cell(nWidget, nRow); }

    IModule* m_pCore = nullptr;
};

// Free spirits are not handed to other modules; the map shows them, so the
// markers are read from the map's drawing and named from the entries.
inline std::vector<std::string> ChaosBattleTest::Markers()
{
    // The first call, with no buffer, returns the count; the buffer has 292 bytes per entry and at
    // least one entry.
    const int nCount = Core()->GetChaosBattleEntries(nullptr, 0);
    std::vector<uint8_t> entries(292 * static_cast<size_t>(std::max(nCount, 1)), 0);
    const int nWritten = Core()->GetChaosBattleEntries(entries.data(), nCount);
    std::vector<std::string> markers;
    int nEntry = 0;
    host.images.draws.clear();
    host.kept.gameMap.info = {0, 1000, 1000};
    host.WidgetWindow(1922).rect = {0, 0, 1000, 1000};
    host.Draw(1922, 0);
    // Kind-0 markers have no entry and are labelled by their drawn position.
    for (const ImageDraw& draw : host.images.draws) {
        if (KindOf(draw.strPath) == 0) {
            markers.push_back("无归属元神 " + std::to_string(draw.nX) + "," + std::to_string(draw.nY));
            continue;
        }
        // Other markers take entries in draw order; draws past the written entries are not listed.
        if (nEntry >= nWritten)
            break;
        const uint8_t* pEntry = entries.data() + 292 * static_cast<size_t>(nEntry++);
        int32_t nX = 0;
        int32_t nY = 0;
        // Entry layout as read here: x at 8, y at 12, name text from 32.
        std::memcpy(&nX, pEntry + 8, 4);
        std::memcpy(&nY, pEntry + 12, 4);
        markers.push_back(std::string(reinterpret_cast<const char*>(pEntry) + 32) + " " + std::to_string(nX) + "," +
                          std::to_string(nY));
    }
    return markers;
}
