// The marriage component's wedding places: the place table, the engagement
// auction, today's weddings with their entry, the wedding car and the
// refresh of the auction dialog.
#include "GameLogic/Orvanet/Marriage.h"

#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "ITeamLogic.h"

namespace {
constexpr int kEventWidget = 300;
constexpr int kEventEngageData = 501;
constexpr int kEventGetinData = 502;
constexpr int kTipGoldShort = 20822;
constexpr int kTipNoPartner = 20851;
constexpr int kTipSilverShort = 20854;
constexpr int kTipNotTheCouple = 20855;
constexpr int kTipNoInvitation = 20879;
constexpr int kVarShown = 209;
constexpr int64_t kDaySeconds = 86400;
constexpr int kWeddingSeconds = 7200;
constexpr int kWeddingCarCode = 198;
constexpr int kInvitationKind = 58;
constexpr int kInvitationCode = 128;
constexpr int kBag = 1;
constexpr const char* kAuctionDialog = "UI.gameui.dlgMarragePlaceAuction";
constexpr const char* kGetinDialog = "UI.gameui.dlgMarragePlaceGetin";

// The place data, payload of a message 124 reply of type 1 (from body byte
// marriage_reply::kPayload): a day count, then five days of three slots. It
// is read two ways: in the auction (NPC option 95) a slot is a bid, for
// today's weddings (option 97) a booked slot is a wedding.
constexpr int kMaxDays = 5;
constexpr int kMaxSlots = 3;
constexpr size_t kNameWidth = 32;
namespace place_data {
constexpr size_t kDayCount = 0;   // u8, in the payload: days, at most kMaxDays read
constexpr size_t kDays = 1;       // in the payload: kDaySize bytes each, the days
constexpr size_t kDaySize = 399;
// In a day (MarriagePlaceDay), from the day's first byte:
constexpr size_t kDayNumber = 0;     // i32: day D, the local date of (D + 1) * 86400 seconds since 1970; 0 no data
constexpr size_t kDaySlotCount = 5;  // u8: slots, at most kMaxSlots read
constexpr size_t kDaySlots = 6;      // kSlotSize bytes each: the slots
constexpr size_t kSlotSize = 131;
// In a slot (MarriagePlaceSlot), from the slot's first byte:
constexpr size_t kSlotFirstName = 0;    // char[kNameWidth]: in the auction the bidder, in a wedding one of the couple
constexpr size_t kSlotSecondName = 32;  // char[kNameWidth]: in a wedding the other of the couple; unread in the auction
constexpr size_t kSlotFirstGid = 64;    // i64: in the auction the bidder, in a wedding one of the couple
constexpr size_t kSlotSecondGid = 72;   // i64: in a wedding the other of the couple; unread in the auction
constexpr size_t kSlotMoney = 80;       // i32, in the auction: the bid
constexpr size_t kSlotPlaceId = 89;     // i32, in a wedding: the place, the id of a row of kPlaceTable
constexpr size_t kSlotBooking = 93;     // i64: non-zero when the slot holds a wedding; only today's weddings read it
constexpr size_t kSlotStartTime = 106;  // i32, in a wedding: its start, seconds since 1970; it lasts kWeddingSeconds
}  // namespace place_data

// Marriage request bodies (stCSMarryC) of the places; byte 0 is the type.
namespace place_request {
constexpr size_t kBidDay = 1;           // type 2, u32: local midnight of the day, seconds since 1970
constexpr size_t kBidMoney = 5;         // type 2, i32: the bid
constexpr size_t kParadeCar = 1;        // type 4, 4 bytes: the wedding car's bag position (stWeddingCar)
constexpr size_t kParadePartner = 5;    // type 4, i64: the record's partner GID
constexpr size_t kParadeChoice = 13;    // type 4, u8: the script's choice
constexpr size_t kOpenPlaceId = 1;      // type 7, i32: the place to open
constexpr size_t kEnterMode = 1;        // type 8, u8: 1 the own wedding, 0 a guest (stMarryEnterC from here)
constexpr size_t kEnterInvitation = 2;  // type 8, 4 bytes: a guest's invitation position; zeros for the own wedding
constexpr size_t kEnterPlaceId = 6;     // type 8, i32
}  // namespace place_request
constexpr size_t kInvitationCoupleGid = 43;

const CMarriage::stMarriagePlace kPlaceTable[CMarriage::kPlaceCount] = {
    {0, "Res/UIRes/123", "缘来酒店", 4007, 2700, 2489325671u},
    {0, "Res/UIRes/123", "普罗浪漫花海", 4006, 52000, 2446164042u},
    {0, "Res/UIRes/123", "爱琴仙境", 4005, 18800, 2446164042u},
};

BodyReader DayOf(const BodyReader& payload, int nDay)
{
    return payload.From(place_data::kDays + place_data::kDaySize * static_cast<size_t>(nDay));
}

BodyReader SlotOf(const BodyReader& day, int nSlot)
{
    return day.From(place_data::kDaySlots + place_data::kSlotSize * static_cast<size_t>(nSlot));
}

int DayCountOf(const BodyReader& payload)
{
    return payload.U8(place_data::kDayCount) < kMaxDays ? payload.U8(place_data::kDayCount) : kMaxDays;
}

int SlotCountOf(const BodyReader& day)
{
    return day.U8(place_data::kDaySlotCount) < kMaxSlots ? day.U8(place_data::kDaySlotCount) : kMaxSlots;
}

// The local time of day of a count of seconds as hh * 100 + mm; 0 when it cannot be converted.
int HourMinuteOf(int64_t nSeconds)
{
    stDateTime time;
    return time.FromTime64(nSeconds) ? time.nHour * 100 + time.nMin : 0;
}

const CMarriage::stMarriagePlace* PlaceWithId(int nPlaceId)
{
    for (const CMarriage::stMarriagePlace& place : kPlaceTable)
        if (place.nPlaceId == nPlaceId)
            return &place;
    return nullptr;
}
}  // namespace

void CMarriage::BuildPlaceList()
{
    m_Places.assign(std::begin(kPlaceTable), std::end(kPlaceTable));
}

int CMarriage::GetCurPlaceIndex() const
{
    if (m_nMapGroup == -1)
        return -1;
    for (size_t i = 0; i < m_Places.size(); ++i)
        if (m_Places[i].nPlaceId == m_nMapGroup)
            return static_cast<int>(i);
    return -1;
}

void CMarriage::QueryPlacesWhenShown()
{
    m_nQueryElapsedMs = 0;
    if (IsDialogShown(kAuctionDialog))
        QueryPlaces();
}

bool CMarriage::IsDialogShown(const char* szPath) const
{
    IUIWindow* pWindow = m_pGameUI ? m_pGameUI->FindWindow(szPath) : nullptr;
    if (pWindow == nullptr)
        return false;
    stUIVar var;
    var.nVarId = kVarShown;
    pWindow->GetVar(var);
    return var.dValue > 0;
}

// The server clock's local date n days on, in 64 bits: far days pass 2038.
CMarriage::stDate CMarriage::GetDateAfterDays(int64_t nDays) const
{
    stDate date;
    if (m_pSync == nullptr)
        return date;
    stDateTime time;
    if (time.FromTime64(int64_t{ServerSeconds(m_pSync)} + nDays * kDaySeconds)) {
        date.nYear = time.nYear;
        date.nMonth = time.nMon;
        date.nDay = time.nDay;
    }
    return date;
}

// ---- Requests ----

// Marriage request type 1 (its byte 1 stays 0): asks for the place data.
void CMarriage::QueryPlaces()
{
    SendMarryRequest(stCSMarryC(1));
}

// Marriage request type 2, a bid for a wedding day. The day goes as local
// midnight, seconds since 1970.
void CMarriage::SendEngageBid(int nYear, int nMonth, int nDay, int nMoney)
{
    stDateTime midnight;
    midnight.Set(nYear, nMonth, nDay, 0, 0, 0);
    SendMarryRequest(stCSMarryC(2)
                         .Put(place_request::kBidDay, midnight.ToTime(), 4)
                         .Put(place_request::kBidMoney, static_cast<uint32_t>(nMoney), 4));
}

// Marriage request type 4: the wedding-car parade.
void CMarriage::SendWeddingParade(int nChoice)
{
    stCSMarryC request(4);
    request.PutItem(place_request::kParadeCar, FindBagItem(kWeddingCarCode))
        .Put(place_request::kParadePartner, static_cast<uint64_t>(PartnerGid()), 8);
    request.Put(place_request::kParadeChoice, static_cast<uint8_t>(nChoice), 1);
    SendMarryRequest(request);
}

// Marriage request type 7: opens a place.
void CMarriage::SendOpenPlace(int nPlaceId)
{
    SendMarryRequest(stCSMarryC(7).Put(place_request::kOpenPlaceId, static_cast<uint32_t>(nPlaceId), 4));
}

// Marriage request type 8: enters a wedding, the own or as a guest.
void CMarriage::SendEnterPlace(uint8_t uMode, const uint8_t (&invitation)[4], int nPlaceId)
{
    stCSMarryC request(8);
    request.Put(place_request::kEnterMode, uMode, 1);
    for (size_t i = 0; i < 4; ++i)
        request.Put(place_request::kEnterInvitation + i, invitation[i], 1);
    request.Put(place_request::kEnterPlaceId, static_cast<uint32_t>(nPlaceId), 4);
    SendMarryRequest(request);
}

// Marriage request type 9, nothing more: the wedding is over.
void CMarriage::SendFinishWedding()
{
    SendMarryRequest(stCSMarryC(9));
}

// ---- Place data ----

void CMarriage::OnPlaceRequery(const BodyReader&)
{
    QueryPlaces();
}

void CMarriage::OnPlaceData(const BodyReader& payload)
{
    if (m_nNpcContext == 95 && IsDialogShown(kAuctionDialog)) {
        BuildEngageData(payload);
        FireUIEvent(m_pGameUI, kEventEngageData, "%s", "");
    }
    if (m_nNpcContext == 97) {
        BuildCurDayData(payload);
        if (!IsDialogShown(kGetinDialog))
            FireUIEvent(m_pGameUI, kEventWidget, "%d,%d", 10, 1);
        FireUIEvent(m_pGameUI, kEventGetinData, "%s", "");
    }
}

void CMarriage::BuildEngageData(const BodyReader& payload)
{
    m_nSucceedStatus = 0;
    m_SucceedDate = stDate();
    m_EngageDays.clear();
    for (int nAhead : {2, 3}) {
        const stDate date = GetDateAfterDays(nAhead);
        stEngageDay day;
        day.nMarryYear = date.nYear;
        day.nMarryMonth = date.nMonth;
        day.nMarryDay = date.nDay;
        day.nStartMarryTime = 1400;
        day.nEndMarryTime = 2400;
        day.nEndEngageTime = 2400;
        m_EngageDays.push_back(day);
    }
    const stDate today = GetDateAfterDays(0);
    const stDate tomorrow = GetDateAfterDays(1);
    IActor* pActor = GetMainActor();
    const int nDays = DayCountOf(payload);
    for (int j = 0; j < nDays; ++j) {
        const BodyReader day = DayOf(payload, j);
        const int32_t nDayNumber = day.I32(place_data::kDayNumber);
        if (nDayNumber == 0)
            continue;
        stDateTime time;
        time.FromTime64((int64_t{nDayNumber} + 1) * kDaySeconds);
        const stDate date{time.nYear, time.nMon, time.nDay};
        const int nSlots = SlotCountOf(day);
        stEngageDay* pOffered = nullptr;
        for (stEngageDay& offered : m_EngageDays)
            if (stDate{offered.nMarryYear, offered.nMarryMonth, offered.nMarryDay} == date)
                pOffered = &offered;
        if (pOffered != nullptr) {
            pOffered->bids.clear();
            for (int m = 0; m < nSlots; ++m) {
                const BodyReader slot = SlotOf(day, m);
                pOffered->bids.push_back(
                    {slot.Text(place_data::kSlotFirstName, kNameWidth), slot.I32(place_data::kSlotMoney)});
            }
        }
        for (int m = 0; m < nSlots && pActor != nullptr; ++m) {
            if (SlotOf(day, m).I64(place_data::kSlotFirstGid) != pActor->GetGid())
                continue;
            if (pOffered != nullptr)
                m_nSucceedStatus = 1;
            if (date == today || date == tomorrow)
                m_nSucceedStatus = 2;
            if (pOffered != nullptr || date == today || date == tomorrow)
                m_SucceedDate = date;
        }
    }
}

void CMarriage::BuildCurDayData(const BodyReader& payload)
{
    m_CurDayData.clear();
    const stDate today = GetDateAfterDays(0);
    const int nDays = DayCountOf(payload);
    for (int j = 0; j < nDays; ++j) {
        const BodyReader day = DayOf(payload, j);
        if (day.I32(place_data::kDayNumber) == 0)
            continue;
        stDateTime time;
        time.FromTime64((int64_t{day.I32(place_data::kDayNumber)} + 1) * kDaySeconds);
        if (!(stDate{time.nYear, time.nMon, time.nDay} == today))
            continue;
        IActor* pActor = GetMainActor();
        const int nSlots = SlotCountOf(day);
        for (int m = 0; m < nSlots; ++m) {
            const BodyReader slot = SlotOf(day, m);
            if (slot.I64(place_data::kSlotBooking) == 0)
                continue;
            stCurDayData wedding;
            wedding.nYear = today.nYear;
            wedding.nMonth = today.nMonth;
            wedding.nDay = today.nDay;
            const int64_t nStart = slot.I32(place_data::kSlotStartTime);
            wedding.nStart = HourMinuteOf(nStart);
            wedding.nEnd = HourMinuteOf(nStart + kWeddingSeconds);
            wedding.nFirstGid = slot.I64(place_data::kSlotFirstGid);
            wedding.strFirstName = slot.Text(place_data::kSlotFirstName, kNameWidth);
            wedding.nSecondGid = slot.I64(place_data::kSlotSecondGid);
            wedding.strSecondName = slot.Text(place_data::kSlotSecondName, kNameWidth);
            if (const stMarriagePlace* pPlace = PlaceWithId(slot.I32(place_data::kSlotPlaceId))) {
                wedding.nPlaceId = pPlace->nPlaceId;
                wedding.strPlaceName = pPlace->szName;
            }
            const int64_t nOwnGid = pActor ? pActor->GetGid() : 0;
            wedding.nMine = pActor != nullptr && (nOwnGid == wedding.nFirstGid || nOwnGid == wedding.nSecondGid) ? 1 : 0;
            m_CurDayData.push_back(wedding);
        }
        return;
    }
}

// ---- Entry and parade ----

bool CMarriage::FindInvitation(const stCurDayData& wedding, uint8_t (&position)[4]) const
{
    IItemContainer* pBag = m_pItemLogic ? m_pItemLogic->GetContainer(kBag) : nullptr;
    const int nCount = pBag ? pBag->GetCount() : 0;
    for (int nSlot = 0; nSlot < nCount; ++nSlot) {
        IItemObject* pItem = pBag->GetItem(nSlot);
        const auto* pTemplate = pItem ? static_cast<const uint8_t*>(pItem->GetTemplateData()) : nullptr;
        if (pTemplate == nullptr || pTemplate[572] != kInvitationKind || TemplateI16(pTemplate, 573) != kInvitationCode)
            continue;
        int nSize = 0;
        const void* pRaw = pItem->GetRawData(&nSize);
        const BodyReader invitation(pRaw, nSize > 0 ? static_cast<size_t>(nSize) : 0);
        const int64_t nCouple = invitation.I64(kInvitationCoupleGid);
        if (nCouple != wedding.nFirstGid && nCouple != wedding.nSecondGid)
            continue;
        position[0] = 1;
        position[1] = 255;
        position[2] = invitation.U8(8);
        position[3] = invitation.U8(14);
        return true;
    }
    return false;
}

// The team must be the couple: every mate is the partner.
bool CMarriage::CheckParadeTeam()
{
    if (m_pTeamLogic == nullptr || m_pRemindSystem == nullptr)
        return false;
    ITeam* pTeam = m_pTeamLogic->GetTeam();
    IActor* pActor = GetMainActor();
    bool bCouple = pTeam != nullptr && pTeam->GetMemberCount() > 1 && pActor != nullptr;
    const int nMembers = bCouple ? pTeam->GetMemberCount() : 0;
    for (int i = 0; i < nMembers && bCouple; ++i) {
        ITeamMember* pMember = pTeam->GetMember(i);
        bCouple = pMember != nullptr && (pMember->GetGid() == pActor->GetGid() || pMember->GetGid() == PartnerGid());
    }
    if (!bCouple)
        m_pRemindSystem->ShowTip(kTipNotTheCouple, 0);
    return bCouple;
}

// ---- Script functions ----

int CMarriage::LuaGetDate(lua_State* L)
{
    if (lua_gettop(L) != 1) {
        lua_pushnil(L);
        return 1;
    }
    const stDate date = GetDateAfterDays(LuaArgInt(L, 1));
    ScriptTable table(m_pGameUI, L);
    table.Number(date.nYear, "nYear");
    table.Number(date.nMonth, "nMon");
    table.Number(date.nDay, "nDay");
    return table.Result();
}

int CMarriage::LuaGetEngageData(lua_State* L)
{
    ScriptTable table(m_pGameUI, L);
    table.Number(m_nSucceedStatus, "nSucceedStatus");
    table.Number(m_SucceedDate.nYear, "nYear");
    table.Number(m_SucceedDate.nMonth, "nMon");
    table.Number(m_SucceedDate.nDay, "nDay");
    table.Begin("vecWgtListData");
    table.Number(static_cast<int>(m_EngageDays.size()), "nWgtListNum");
    for (size_t i = 0; i < m_EngageDays.size(); ++i) {
        const stEngageDay& day = m_EngageDays[i];
        table.BeginIndexed(static_cast<int>(i) + 1);
        table.Number(day.nMarryYear, "nMarryYear");
        table.Number(day.nMarryMonth, "nMarryMonth");
        table.Number(day.nMarryDay, "nMarryDay");
        table.Number(day.nStartMarryTime, "nStartMarryTime");
        table.Number(day.nEndMarryTime, "nEndMarryTime");
        table.Number(day.nEndEngageTime, "nEndEngageTime");
        table.Begin("vecBidData");
        table.Number(static_cast<int>(day.bids.size()), "nBidNum");
        for (size_t k = 0; k < day.bids.size(); ++k) {
            table.BeginIndexed(static_cast<int>(k) + 1);
            table.Text(day.bids[k].strBidderName.c_str(), "strBidderName");
            table.Number(day.bids[k].nBidMonney, "nBidMonney");
            table.End();
        }
        table.End();
        table.End();
    }
    table.End();
    return table.Result();
}

int CMarriage::LuaEngageBid(lua_State* L)
{
    bool bSent = false;
    if (lua_gettop(L) == 4 && m_pItemLogic != nullptr) {
        const int nMoney = LuaArgInt(L, 4);
        bSent = int64_t{m_pItemLogic->GetSilverNotes()} >= nMoney;
        if (bSent)
            SendEngageBid(LuaArgInt(L, 1), LuaArgInt(L, 2), LuaArgInt(L, 3), nMoney);
        else if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(kTipSilverShort, 0);
    }
    lua_pushboolean(L, bSent);
    return 1;
}

int CMarriage::LuaGetOpenMarryPlaceInfo(lua_State* L)
{
    ScriptTable table(m_pGameUI, L);
    table.Begin("vecWgtListData");
    table.Number(static_cast<int>(m_Places.size()), "nWgtListNum");
    for (size_t i = 0; i < m_Places.size(); ++i) {
        table.BeginIndexed(static_cast<int>(i) + 1);
        table.Text(m_Places[i].szImagePath, "strImgPath");
        table.Number(m_Places[i].nPrice, "nMoney");
        table.End();
    }
    table.End();
    return table.Result();
}

int CMarriage::LuaOpenMarryPlace(lua_State* L)
{
    bool bSent = false;
    const int nPlace = LuaArgInt(L, 1);
    if (lua_gettop(L) == 1 && m_pItemLogic != nullptr && nPlace >= 1 && nPlace <= static_cast<int>(m_Places.size())) {
        const stMarriagePlace& place = m_Places[static_cast<size_t>(nPlace - 1)];
        bSent = int64_t{m_pItemLogic->GetGold()} >= place.nPrice;
        if (bSent)
            SendOpenPlace(place.nPlaceId);
        else if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(kTipGoldShort, 0);
    }
    lua_pushboolean(L, bSent);
    return 1;
}

int CMarriage::LuaGetMarriagePlaceInfo(lua_State* L)
{
    ScriptTable table(m_pGameUI, L);
    table.Begin("vecCurDayMarriagePlaceData");
    table.Number(static_cast<int>(m_CurDayData.size()), "nNum");
    for (size_t i = 0; i < m_CurDayData.size(); ++i) {
        const stCurDayData& wedding = m_CurDayData[i];
        table.BeginIndexed(static_cast<int>(i) + 1);
        table.Number(wedding.nYear, "nYear");
        table.Number(wedding.nMonth, "nMonth");
        table.Number(wedding.nDay, "nDay");
        table.Number(wedding.nStart, "nStartTime");
        table.Number(wedding.nEnd, "nEndTime");
        table.Text(wedding.strFirstName.c_str(), "strName1");
        table.Text(wedding.strSecondName.c_str(), "strName2");
        table.Text(wedding.strPlaceName.c_str(), "strPlaceName");
        table.End();
    }
    table.End();
    return table.Result();
}

int CMarriage::LuaEnterPlace(lua_State* L)
{
    const int nIndex = LuaArgInt(L, 1);
    if (lua_gettop(L) != 1 || m_pItemLogic == nullptr || nIndex < 0 || nIndex >= static_cast<int>(m_CurDayData.size())) {
        lua_pushboolean(L, false);
        return 1;
    }
    const stCurDayData& wedding = m_CurDayData[static_cast<size_t>(nIndex)];
    uint8_t position[4] = {};
    bool bSent = wedding.nMine == 1;
    if (!bSent && FindInvitation(wedding, position))
        bSent = true;
    if (bSent)
        SendEnterPlace(wedding.nMine == 1 ? 1 : 0, position, wedding.nPlaceId);
    else if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipNoInvitation, 0);
    lua_pushboolean(L, bSent);
    return 1;
}

int CMarriage::LuaCheckCanBid(lua_State* L)
{
    const bool bCan = PartnerGid() != 0;
    if (!bCan && m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipNoPartner, 0);
    lua_pushboolean(L, bCan);
    return 1;
}

// The remainder keeps the sign of n: -3 chooses -1.
int CMarriage::LuaWeddingParade(lua_State* L)
{
    if (lua_gettop(L) == 1)
        SendWeddingParade(LuaArgInt(L, 1) % 2);
    return 0;
}

int CMarriage::LuaGetCurGold(lua_State* L)
{
    const int nPlace = GetCurPlaceIndex();
    lua_pushinteger(L, nPlace >= 0 ? m_Places[static_cast<size_t>(nPlace)].nPrice : 0);
    return 1;
}
