// The family battle's member list: the two lists, their filter, the five
// sort orders and the invitation being built.
#include "GameLogic/Orvanet/FamilyBattle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/UIEvent.h"
#include "HostFace.h"
#include "IFamilyParticipant.h"
#include "INetwork.h"

namespace {
constexpr size_t kLinkSize = 260;

// A row of the role list (reply 3). Offsets in a row; the rows start at payload byte kRowListOffset.
namespace role_row {
constexpr size_t kRoleId = 0;    // i64: the member's role id
constexpr size_t kState = 9;     // u8: the row is listed only when 1
constexpr size_t kMapGroup = 13; // i32: where the member is; 28 the battle, 0 the player's own group
constexpr size_t kName = 35;     // char[36]: the name, GBK
constexpr size_t kValue = 71;    // i16: shown, sort order 1
constexpr size_t kKind = 73;     // i8: a kind code, shown as its kind name; sort orders 2 and 4
constexpr size_t kNumber = 75;   // i32: shown, sort order 3
constexpr size_t kSize = 142;
}  // namespace role_row

// The directions of the five sort orders (false: the next sort is
// descending), shared by every core object of the process.
bool s_bSortAscending[5] = {};

// The name without the link markup's own characters ('|', '<', '>'), so
// that no name can change where the link leads or how it ends. A GBK
// character's second byte may be '|' (never '<' or '>') and stays.
void StripLinkMarkup(const char* szName, char* szOut, size_t nOutSize)
{
    size_t nOut = 0;
    for (size_t i = 0; szName[i] != '\0' && nOut + 1 < nOutSize; ++i) {
        const auto uByte = static_cast<uint8_t>(szName[i]);
        if (IsGbkPair(szName[i], szName[i + 1])) {
            if (nOut + 2 >= nOutSize)
                break;
            szOut[nOut++] = szName[i];
            szOut[nOut++] = szName[++i];
        } else if (uByte != '|' && uByte != '<' && uByte != '>') {
            szOut[nOut++] = szName[i];
        }
    }
    szOut[nOut] = '\0';
}

using Role = CFamilyBattle::stRole;
using RoleLess = bool (*)(const Role& a, const Role& b);

// Names compare byte by byte, the same on every host whatever its locale.
bool NameLess(const Role& a, const Role& b)
{
    return std::strcmp(a.szName, b.szName) < 0;
}
bool ValueLess(const Role& a, const Role& b)
{
    return a.nValue < b.nValue;
}
bool KindLess(const Role& a, const Role& b)
{
    return a.nKind < b.nKind;
}
bool NumberLess(const Role& a, const Role& b)
{
    return a.nNumber < b.nNumber;
}

// Sort orders 0 to 3 by their key; order 4 (presence, then kind) is the last.
const RoleLess kOrderLess[] = {NameLess, ValueLess, KindLess, NumberLess};
constexpr int kOrderPresence = 4;

void SortRoles(std::vector<Role>& roles, bool bAscending, RoleLess less)
{
    std::sort(roles.begin(), roles.end(), [&](const Role& a, const Role& b) { return bAscending ? less(a, b) : less(b, a); });
}

// The role at its 142-byte row.
Role ReadRole(const BodyReader& row)
{
    Role role;
    role.nRoleId = row.I64(role_row::kRoleId);
    role.nMapGroup = row.I32(role_row::kMapGroup);
    row.CopyText(role_row::kName, sizeof(role.szName) - 1, role.szName, sizeof(role.szName));
    role.nValue = row.I16(role_row::kValue);
    role.nKind = row.I8(role_row::kKind);
    role.nNumber = row.I32(role_row::kNumber);
    return role;
}
}  // namespace

void CFamilyBattle::ResetSortDirections()
{
    std::fill(std::begin(s_bSortAscending), std::end(s_bSortAscending), false);
}

void CFamilyBattle::OnRoleList(const BodyReader& payload)
{
    BuildRoleLists(payload);
    RefreshView();
}

void CFamilyBattle::BuildRoleLists(const BodyReader& payload)
{
    m_AllRoles.clear();
    m_OutsideRoles.clear();
    m_nInBattleCount = 0;
    const size_t nRows = ReceivedRows(payload, role_row::kSize);
    for (size_t i = 0; i < nRows; ++i) {
        const BodyReader row = payload.From(kRowListOffset + i * role_row::kSize);
        const stRole role = ReadRole(row);
        if (row.U8(role_row::kState) == 1)
            m_AllRoles.push_back(role);
        if (IsBattleMap(role.nMapGroup, false))
            ++m_nInBattleCount;
    }
    for (const stRole& role : m_AllRoles)
        if (!IsBattleMap(role.nMapGroup, false))
            m_OutsideRoles.push_back(role);
}

void CFamilyBattle::RefreshView()
{
    IFamilyParticipant* pParticipant = HostFace<IFamilyParticipant>(Core().GetParticipantInfoModule());
    ILoginMgr* pLoginMgr = Core().GetLoginMgr();
    if (m_pGameUI == nullptr || pParticipant == nullptr || pLoginMgr == nullptr)
        return;
    const std::vector<stRole>& shown = ShownRoles();
    FireUIEvent(m_pGameUI, 270, "%d, %d, %d", static_cast<int>(shown.size()), static_cast<int>(m_AllRoles.size()),
                m_nInBattleCount);
    for (size_t i = 0; i < shown.size(); ++i) {
        const stRole& role = shown[i];
        char szName[kNameSize + 1];
        StripLinkMarkup(role.szName, szName, sizeof(szName));
        char szLink[kLinkSize] = {};
        std::snprintf(szLink, sizeof(szLink), "/<talkto=%lld|%s>/C38%s/<>", static_cast<long long>(role.nRoleId), szName,
                      szName);
        const char* szKind = pLoginMgr->GetKindName(static_cast<signed char>(role.nKind));
        const char* szPlace = pParticipant->GetMapGroupText(role.nMapGroup);
        FireUIEvent(m_pGameUI, 271, "%d, %d, '%s', %d, '%s', %d, '%s'", static_cast<int>(i),
                    IsBattleMap(role.nMapGroup, false) ? 1 : 0, szLink, role.nValue, szKind ? szKind : "", role.nNumber,
                    szPlace ? szPlace : "");
    }
}

void CFamilyBattle::SetFilter(int nFlag)
{
    m_bOutsideOnly = nFlag != 0;
    RefreshView();
}

void CFamilyBattle::SortInviteList(int nOrder)
{
    if (nOrder < 0 || nOrder > kOrderPresence)
        nOrder = 0;
    const bool bAscending = s_bSortAscending[nOrder];
    if (nOrder == kOrderPresence) {
        SortByPresenceThenKind(bAscending);
    } else {
        SortRoles(m_AllRoles, bAscending, kOrderLess[nOrder]);
        SortRoles(m_OutsideRoles, bAscending, kOrderLess[nOrder]);
    }
    s_bSortAscending[nOrder] = !bAscending;
    RefreshView();
}

// The members on the battle map keep their order and come first when
// ascending, last when descending; the others sort by kind code.
void CFamilyBattle::SortByPresenceThenKind(bool bAscending)
{
    std::vector<stRole> inBattle;
    std::vector<stRole> rest;
    for (const stRole& role : m_AllRoles)
        (IsBattleMap(role.nMapGroup, false) ? inBattle : rest).push_back(role);
    SortRoles(rest, bAscending, KindLess);
    m_AllRoles.clear();
    const std::vector<stRole>& first = bAscending ? inBattle : rest;
    const std::vector<stRole>& second = bAscending ? rest : inBattle;
    m_AllRoles.insert(m_AllRoles.end(), first.begin(), first.end());
    m_AllRoles.insert(m_AllRoles.end(), second.begin(), second.end());
    SortRoles(m_OutsideRoles, bAscending, KindLess);
}

void CFamilyBattle::InitFilter()
{
    if (m_pInvite == nullptr)
        m_pInvite = std::make_unique<stInvite>();
    *m_pInvite = stInvite();
}

// A member chosen twice is invited twice; only a new block forgets a choice.
void CFamilyBattle::SetListChose(int nIndex)
{
    const std::vector<stRole>& shown = ShownRoles();
    if (m_pInvite == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= shown.size() || m_pInvite->nCount >= kMaxInvited)
        return;
    m_pInvite->ids[m_pInvite->nCount++] = shown[static_cast<size_t>(nIndex)].nRoleId;
}

void CFamilyBattle::ClearInvite()
{
    m_pInvite.reset();
    m_AllRoles.clear();
    m_OutsideRoles.clear();
}
