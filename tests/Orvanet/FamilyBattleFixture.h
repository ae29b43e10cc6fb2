#pragma once
#include <initializer_list>
#include <string>
#include <vector>
#include "BodyBytes.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"

// A member-list row as the server sends it (142 bytes).
struct RoleRow
{
    int64_t nRoleId = 0;
    int nState = 1;
    int nMapGroup = 0;
    std::string strName;
    int nValue = 0;
    int nKind = 0;
    int nNumber = 0;
};

// A rank-list row (48 bytes).
struct RankRow
{
    int64_t nFamilyId = 0;
    std::string strName;
    int nScore = 0;
};

// The core with its family battle, driven as the host and the server do.
class FamilyBattleTest : public HostTest
{
protected:
    void SetUp() override
    {
        CFamilyBattle::ResetSortDirections();
        host.effectMgr.missing.insert("TX62_16800.eff");  // the prayer tree's lasting highlight stays out of the effects seen
        m_pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
    }

    void Lua(const char* szName, std::initializer_list<LuaArg> args = {}) { host.CallLua(szName, args); }

    // A message-50 reply of the family battle with the payload after its type byte.
    int Reply(int nType, const std::vector<uint8_t>& payload = {})
    {
        return host.Message(50, WithHead({0, 0, 28, static_cast<uint8_t>(nType)}, payload));
    }

    static std::vector<uint8_t> RoleList(const std::vector<RoleRow>& rows, int nCount = -1)
    {
        BodyBuilder body;
        body.I16(0, static_cast<int16_t>(nCount < 0 ? static_cast<int>(rows.size()) : nCount));
        for (size_t i = 0; i < rows.size(); ++i) {
            const size_t nAt = 2 + 142 * i;
            const RoleRow& row = rows[i];
            body.I64(nAt, row.nRoleId).U8(nAt + 9, static_cast<uint8_t>(row.nState)).I32(nAt + 13, row.nMapGroup);
            body.Text(nAt + 35, row.strName).I16(nAt + 71, static_cast<int16_t>(row.nValue));
            body.U8(nAt + 73, static_cast<uint8_t>(row.nKind)).I32(nAt + 75, row.nNumber).U8(nAt + 141, 0);
        }
        return body.Bytes();
    }

    static std::vector<uint8_t> RankList(const std::vector<RankRow>& rows)
    {
        BodyBuilder body(2);
        body.I16(0, static_cast<int16_t>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const size_t nAt = 2 + 48 * i;
            body.I64(nAt, rows[i].nFamilyId).Text(nAt + 8, rows[i].strName).I32(nAt + 40, rows[i].nScore).U8(nAt + 47, 0);
        }
        return body.Bytes();
    }

    // The first bytes of every body sent since the last clear, with the message id first.
    std::vector<std::vector<uint8_t>> SentPrefixes(size_t nBytes) const
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const SentMessage& msg : host.recorder.sent) {
            std::vector<uint8_t> prefix{static_cast<uint8_t>(msg.nMsgId)};
            prefix.insert(prefix.end(), msg.body.begin(), msg.body.begin() + static_cast<std::ptrdiff_t>(nBytes));
            bodies.push_back(prefix);
        }
        return bodies;
    }

    IModule* m_pCore = nullptr;
};
