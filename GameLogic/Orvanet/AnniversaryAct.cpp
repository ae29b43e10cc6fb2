/*
 * Runs the anniversary activity's award board and its skill-mind colour game, both over message
 * 112. Award replies carry a claimed-button mask. ReadClaimedMask turns it into a state per
 * button: 2 claimed, 1 claimable, 0 not, judged from held items and other buttons. The game keeps
 * a grid of cells with a colour and a lock, and m_nState drives it through Step. States 0 to 2
 * poll the server every second and reshuffle unlocked colours. The gather state pulls locked cells
 * toward a point over 50 steps and then resets the grid. Game replies deal target-coloured cells
 * through AssignCells; script functions set positions and start steps, and OnDrawDialog draws the
 * images and moves the effect.
 */
#include "GameLogic/Orvanet/AnniversaryAct.h"

#include <cstdlib>
#include <iterator>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"

namespace {
constexpr int kActivityMsg = 112;
constexpr int kActivityId = 124;
constexpr int kCategoryGame = 24;
// The operation goes at body byte 3 of an award request and comes back at activity_msg::kData.
constexpr int kOpClaim = 1;
constexpr int kOpQuery = 2;
constexpr int kEventSkillMind = 617;
constexpr int kEventAwards = 618;
constexpr int kTipFewTargets = 25040;
// Step adds up elapsed time and polls once this much has gathered.
constexpr int kPollMs = 1000;
// A gather lasts this many Step calls.
constexpr int kGatherSteps = 50;
constexpr int kRequirementTable = 92;
constexpr int kRewardTable = 73;
constexpr uint32_t kRewardRecord = 3249;
constexpr int kMaxRewardCount = 149;
constexpr size_t kRewardRecordSize = 4 * static_cast<size_t>(kMaxRewardCount + 3);
// Keys 35 and 36 of table 92 hold up to ten ints from byte 2.
constexpr size_t kRequirementRecordSize = 2 + 4 * 10;
// The three variants pair with the three effect files and come from the player's group number.
constexpr int kVariants = 3;

// Message 112, category 4, activity 124 reply: the awards; offsets in the body.
// Its operation (activity_msg::kData) is 1 claim (nothing read: the query goes
// out again) or 2 query.
namespace award_reply {
constexpr size_t kClaimedMask = 6;  // u32, operation 2: bit n set when button n was claimed
}  // namespace award_reply

// Message 112, category 24 reply: the skill-mind game; offsets in the body, its
// result at activity_msg::kResult.
namespace game_reply {
constexpr size_t kSubType = 3;  // u8: 1 the round's values, 2 and 4 the targets dealt, 3 starts the gather
constexpr size_t kFlag = 4;     // i32, sub-type 1: non-zero deals kCount target cells; 0: the locked cells count, all turn to backs
constexpr size_t kCount = 8;    // i32, sub-type 1 with kFlag non-zero: the count n of target cells
constexpr size_t kValueA = 12;  // i32, sub-type 1: passed to the script
constexpr size_t kValueB = 16;  // i32, sub-type 1: kept and passed to the script
constexpr size_t kValueC = 20;  // i32, sub-type 1: kept; a sub-type 4 reply takes one off
constexpr size_t kTargets = 4;  // i8, sub-types 2 and 4: the count k of cells dealt the target colour
}  // namespace game_reply

// Indexed by a cell's colour when drawing.
const char* const kImagePaths[4] = {
    "Res\\UIRes\\Activities\\Aniversary\\red.gsa",
    "Res\\UIRes\\Activities\\Aniversary\\yellow.gsa",
    "Res\\UIRes\\Activities\\Aniversary\\blue.gsa",
    "Res\\UIRes\\Activities\\Aniversary\\def.gsa",
};
const char* const kEffectFiles[kVariants] = {"TX61_31173.eff", "TX62_31173.eff", "TX60_31173.eff"};

// The game bodies by type: the sub-command and, for the lock steps, its value.
struct GameBody
{
    uint8_t uCommand;
    int nValue;  // -1: none
};
// SendGameRequest's type indexes this table. Type 0 sends command 2; types 1 and 2 send command 4
// with value 1 or 0; type 3 sends command 3; type 4 sends command 1. Step sends types 0 to 2,
// BeginMind sends 3, and showing the game or ending a gather sends 4.
const GameBody kGameBodies[] = {{2, -1}, {4, 1}, {4, 0}, {3, -1}, {1, -1}};

CAnniversaryAct* Act(lua_State* L, int nArgs)
{
    // A call with any other number of arguments gets null, so the script function does nothing and
    // returns no values.
    return lua_gettop(L) == nArgs ? CAnniversaryAct::GetSingletonPtr() : nullptr;
}

// Ints from byte 2 of a table-92 record; a missing record leaves zeros.
void ReadRequirementRecord(IDataTable* pTable, uint16_t uKey, int* pValues, int nCount)
{
    // The key is the u16 in little-endian order: 35 becomes {35, 0}.
    const uint8_t key[2] = {static_cast<uint8_t>(uKey), static_cast<uint8_t>(uKey >> 8)};
    const void* pRecord = pTable->Find(key, 2);
    if (pRecord == nullptr)
        return;
    // The reader is bounded to the ints asked for: ten for key 35 and six for key 36 stay within
    // the 42-byte record size.
    const BodyReader record(pRecord, 2 + 4 * static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        pValues[i] = record.I32(2 + 4 * static_cast<size_t>(i));
}

// Between the two points, in doubles so far-apart script positions cannot overflow.
int GatherStepPos(int nFrom, int nTo, int nStep)
{
    // Step 0 gives nFrom and step 50 gives nTo; from 100 to 200 at step 25 gives 150. The cast to
    // int drops any fraction toward zero.
    return static_cast<int>(nFrom + static_cast<double>(nStep) * (static_cast<double>(nTo) - nFrom) / kGatherSteps);
}

// The award group a button's claim names.
int GroupOf(int nButton)
{
    // Buttons 0 to 15 are group 1, 16 to 23 group 2, 24 and 25 group 3, and any higher button
    // group 4.
    if (nButton < 16)
        return 1;
    if (nButton < 24)
        return 2;
    return nButton < 26 ? 3 : 4;
}
}  // namespace

// ---- Script functions ----

int CAnniversaryAct::LuaInitItemPos(lua_State* L)
{
    CAnniversaryAct* pAct = Act(L, 3);
    if (pAct == nullptr)
        return 0;
    const int nCell = LuaArgInt(L, 1);
    const stPoint point{LuaArgInt(L, 2), LuaArgInt(L, 3)};
    // Cell -1 sets the gather point instead of a cell; other out-of-range cells are ignored.
    if (nCell == -1) {
        pAct->m_GatherPoint = point;
    } else if (nCell >= 0 && nCell < kCellCount) {
        // The initial and current positions are both set, so drawing and a gather start from the
        // same place.
        pAct->m_InitialPos[nCell] = point;
        pAct->m_Cells[nCell].x = point.x;
        pAct->m_Cells[nCell].y = point.y;
    }
    return 0;
}

int CAnniversaryAct::LuaBeginMind(lua_State* L)
{
    if (CAnniversaryAct* pAct = Act(L, 1))
        pAct->BeginMind(LuaArgInt(L, 1));
    return 0;
}

int CAnniversaryAct::LuaShowSkillMind(lua_State* L)
{
    if (CAnniversaryAct* pAct = Act(L, 1))
        pAct->ShowSkillMind(LuaArgInt(L, 1) == 1);
    return 0;
}

int CAnniversaryAct::LuaQueryAwards(lua_State* L)
{
    if (CAnniversaryAct* pAct = Act(L, 1))
        pAct->SendAwardRequest(LuaArgInt(L, 1));
    return 0;
}

int CAnniversaryAct::LuaGetButtonStat(lua_State* L)
{
    CAnniversaryAct* pAct = Act(L, 1);
    if (pAct == nullptr)
        return 0;
    // Pushes 0 for a button out of range.
    lua_pushinteger(L, pAct->GetButtonState(LuaArgInt(L, 1)));
    return 1;
}

// ---- Called by the core ----

void CAnniversaryAct::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pDisplay = pCore->GetDisplay();
    // An image already made is kept, so a second Init does not create it again.
    for (int i = 0; i < 4; ++i)
        if (m_Images[i] == nullptr)
            m_Images[i] = CreateIImageByPath(m_pDisplay, kImagePaths[i], 0, 0, 0);
    for (stCell& cell : m_Cells) {
        cell.nColour = kColourBack;
        cell.bLocked = false;
    }
    m_pEffectMgr = pCore->GetEffectMgr();
    LoadRequirements();
}

void CAnniversaryAct::LoadRequirements()
{
    IDataTable* pTable = COrvanet::GetSingletonPtr()->GetRecordTable(kRequirementTable, kRequirementRecordSize);
    if (pTable == nullptr)
        return;
    // Ten ints from key 35 and six from key 36 fill the 16 item ids that buttons 0 to 15 need, in
    // button order.
    ReadRequirementRecord(pTable, 35, m_Requirements, 10);
    ReadRequirementRecord(pTable, 36, m_Requirements + 10, 6);
}

void CAnniversaryAct::Release()
{
    // Each pointer is set to null after release, so a later Release skips it and a later Init
    // makes the image again.
    for (IImage*& pImage : m_Images) {
        if (pImage != nullptr)
            pImage->Release();
        pImage = nullptr;
    }
}

void CAnniversaryAct::ResetSkillMind()
{
    FireUIEvent(COrvanet::GetSingletonPtr()->GetGameUI(), kEventSkillMind, "%d", -1);
}

int CAnniversaryAct::GetButtonState(int nButton) const
{
    return nButton >= 0 && nButton < kButtonCount ? m_ButtonStates[nButton] : 0;
}

// The server's counts are signed: a negative one reads the first entry.
int CAnniversaryAct::GetReward(int nCount) const
{
    IDataTable* pTable = COrvanet::GetSingletonPtr()->GetRecordTable(kRewardTable, kRewardRecordSize);
    if (pTable == nullptr)
        return 0;
    // The record key is the u32 in little-endian order.
    const uint8_t key[4] = {static_cast<uint8_t>(kRewardRecord), static_cast<uint8_t>(kRewardRecord >> 8), 0, 0};
    const void* pRecord = pTable->Find(key, 4);
    if (pRecord == nullptr)
        return 0;
    // Clamped before offsetting: count -5 reads int 2, count 7 reads int 9, and count 200 reads
    // int 151.
    const int nIndex = (nCount < 0 ? 0 : nCount > kMaxRewardCount ? kMaxRewardCount : nCount) + 2;
    return BodyReader(pRecord, kRewardRecordSize).I32(4 * static_cast<size_t>(nIndex));
}

// ---- Requests ----

// Message 112 to activity 124: the award query (button -1) or a claim.
void CAnniversaryAct::SendAwardRequest(int nButton)
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(2)               // 0, u8: category 2, a request
        .U16(kActivityId);  // 1, u16
    if (nButton == -1)
        req.U8(kOpQuery);  // 3, u8: operation
    else if (nButton >= 0 && nButton < kButtonCount)
        req.U8(kOpClaim)                                 // 3, u8: operation
            .U8(static_cast<uint8_t>(GroupOf(nButton)))  // 4, u8: the button's group 1..4
            .U8(static_cast<uint8_t>(nButton));          // 5, u8: the button
    req.Send(kActivityMsg);
}

void CAnniversaryAct::SendGameRequest(int nType)
{
    // A type outside kGameBodies sends nothing.
    if (nType < 0 || nType >= static_cast<int>(std::size(kGameBodies)))
        return;
    const GameBody& body = kGameBodies[nType];
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(kCategoryGame)    // 0, u8
        .U8(body.uCommand);  // 1, u8: sub-command
    // Only the lock steps (types 1 and 2) append a value byte.
    if (body.nValue >= 0)
        req.U8(static_cast<uint8_t>(body.nValue));  // 2, u8: the lock step's value
    req.Send(kActivityMsg);
}

// ---- Replies ----

void CAnniversaryAct::OnActivityMsg(const BodyReader& body)
{
    // Only category 4, the award replies, is handled here; the game replies go to OnGameMsg.
    if (body.U8(activity_msg::kCategory) != 4)
        return;
    IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem();
    if (pRemind != nullptr && body.I16(activity_msg::kResult) != 0) {
        pRemind->ShowTip(body.I16(activity_msg::kResult), 0);
        return;
    }
    const int nOp = body.U8(activity_msg::kData);
    if (nOp == kOpQuery) {
        // The query reply rebuilds every button state and then tells the script, with an empty
        // argument, to read them again.
        ReadClaimedMask(body.U32(award_reply::kClaimedMask));
        FireUIEvent(COrvanet::GetSingletonPtr()->GetGameUI(), kEventAwards, "%s", "");
    } else if (nOp == kOpClaim) {
        // A claim reply carries no states, so a fresh query is sent; the states change when that
        // query's reply arrives.
        SendAwardRequest(-1);
    }
}

// Buttons 0..15 need an item, 16..23 a pair of claimed buttons, 24..26 the
// buttons before them.
void CAnniversaryAct::ReadClaimedMask(uint32_t uMask)
{
    IItemLogic* pItems = COrvanet::GetSingletonPtr()->GetItemLogic();
    int* states = m_ButtonStates;
    // The loop runs in rising order, so buttons 16 to 23 see the states of buttons 0 to 15 already
    // set in this pass. Button 16 needs both 0 and 1 claimed, and button 23 needs 14 and 15.
    // Buttons 24 to 26 are set here only when claimed.
    for (int n = 0; n < kButtonCount; ++n) {
        if ((uMask >> n) & 1)
            states[n] = 2;
        else if (n < 16)
            states[n] = pItems != nullptr && pItems->FindItemOfType(m_Requirements[n], 0, nullptr) ? 1 : 0;
        else if (n < 24)
            states[n] = states[2 * (n - 16)] == 2 && states[2 * (n - 16) + 1] == 2 ? 1 : 0;
    }
    // A state of 1 or 2 counts as set; only 0 fails.
    auto allSet = [states](int nFirst, int nLast) {
        for (int n = nFirst; n <= nLast; ++n)
            if (states[n] == 0)
                return false;
        return true;
    };
    // These run in order, so button 26 sees the values just given to 24 and 25.
    if (states[24] != 2 && allSet(16, 19))
        states[24] = 1;
    if (states[25] != 2 && allSet(20, 23))
        states[25] = 1;
    if (states[26] != 2 && allSet(24, 25))
        states[26] = 1;
}

void CAnniversaryAct::OnGameMsg(const BodyReader& body)
{
    IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem();
    // An error drops the game to idle, which stops Step's polling and colour changes.
    if (pRemind != nullptr && body.I16(activity_msg::kResult) != 0) {
        pRemind->ShowTip(body.I16(activity_msg::kResult), 0);
        m_nState = kStateIdle;
        return;
    }
    IGameUI* pGameUI = COrvanet::GetSingletonPtr()->GetGameUI();
    const int nSubType = body.U8(game_reply::kSubType);
    if (nSubType == 1) {
        const int nFlag = body.I32(game_reply::kFlag);
        int nCount = body.I32(game_reply::kCount);
        // A non-zero flag deals n target cells. A zero flag takes the count from the cells locked
        // so far, then turns every cell to its back, unlocked.
        if (nFlag != 0) {
            AssignCells(nCount);
        } else {
            nCount = LockedCount();
            for (stCell& cell : m_Cells) {
                cell.nColour = kColourBack;
                cell.bLocked = false;
            }
        }
        const int nValueB = body.I32(game_reply::kValueB);
        const int nValueC = body.I32(game_reply::kValueC);
        // The script gets kind 4, values A, B and C, the reward for the count, the flag and the
        // count.
        FireUIEvent(pGameUI, kEventSkillMind, "%d,%d,%d,%d,%d,%d,%d", 4, body.I32(game_reply::kValueA), nValueB,
                    nValueC, GetReward(nCount), nFlag, nCount);
        // B and C are kept for the events of the later sub-type 2 and 4 replies.
        m_nValueB = nValueB;
        m_nValueC = nValueC;
    } else if (nSubType == 2 || nSubType == 4) {
        // A signed byte, so a value above 127 arrives as a negative k; AssignCells then deals
        // nothing.
        const int k = body.I8(game_reply::kTargets);
        AssignCells(k);
        // Going idle stops Step's polling once the targets arrive.
        m_nState = kStateIdle;
        if (k > 0)
            PlayMindEffect();
        // The tip also shows for zero or negative k.
        if (k <= 2 && pRemind != nullptr)
            pRemind->ShowTip(kTipFewTargets, 0);
        if (nSubType == 2) {
            FireUIEvent(pGameUI, kEventSkillMind, "%d,%d,%d,%d", 0, m_nValueB, m_nValueC, GetReward(k));
        } else {
            // C counts down one per sub-type 4 reply and stops at 0. The event's kind is 2 once it
            // reaches 0 and 1 before, and its third value is 0 only when k is 12.
            if (m_nValueC > 0)
                --m_nValueC;
            FireUIEvent(pGameUI, kEventSkillMind, "%d,%d,%d,%d", m_nValueC == 0 ? 2 : 1, m_nValueC, k != 12 ? 1 : 0, GetReward(k));
        }
    } else if (nSubType == 3) {
        // Step now moves the locked cells toward the gather point.
        m_nState = kStateGather;
    }
}

// ---- The game ----

void CAnniversaryAct::ShowSkillMind(bool bShow)
{
    // Hiding goes idle and removes the playing effect.
    if (!bShow) {
        m_nState = kStateIdle;
        if (m_pEffectMgr != nullptr) {
            m_pEffectMgr->RemoveEffect(m_nEffectHandle);
            m_nEffectHandle = -1;
        }
        return;
    }
    // The group number picks the colour; a group outside 1..3 plays as the first.
    IActorMgr* pActors = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pPlayer = pActors ? pActors->GetMainActor() : nullptr;
    // Group 2 gives variant 1; group 0, group 4 or no player falls to variant 0.
    const int nVariant = pPlayer ? pPlayer->GetGroupNo() - 1 : 0;
    m_nVariant = nVariant >= 0 && nVariant < kVariants ? nVariant : 0;
    // Type 4 sends command 1.
    SendGameRequest(4);
    PlayMindEffect();
}

void CAnniversaryAct::PlayMindEffect()
{
    if (m_pEffectMgr == nullptr)
        return;
    // The new effect is created before the old one goes, and its start is called before it is
    // played.
    IEffect* pEffect = m_pEffectMgr->CreateEffect(kEffectFiles[m_nVariant], 0, 1, 0, 0.0f, 80);
    if (IEffectFunc* pFunc = pEffect ? m_pEffectMgr->GetEffectFunc(pEffect) : nullptr)
        pFunc->Start();
    // Only one handle is kept, so the previous effect is removed before the new one takes its
    // place.
    if (m_nEffectHandle != -1)
        m_pEffectMgr->RemoveEffect(m_nEffectHandle);
    // A file that gives no effect leaves none playing.
    m_nEffectHandle = pEffect ? m_pEffectMgr->PlayEffect(pEffect, 0, 0, 1) : -1;
}

void CAnniversaryAct::BeginMind(int nType)
{
    // Type 0 unlocks every cell and polls with type 0. Types 1 and 2 lock the cells already
    // showing the target colour and then poll with their own type. Type 3 asks the server to start
    // the gather, which its sub-type 3 reply does.
    if (nType == 0) {
        for (stCell& cell : m_Cells)
            cell.bLocked = false;
        m_nState = 0;
    } else if (nType == 1 || nType == 2) {
        for (stCell& cell : m_Cells)
            if (cell.nColour == TargetColour())
                cell.bLocked = true;
        m_nState = nType;
    } else if (nType == 3) {
        SendGameRequest(3);
    }
}

void CAnniversaryAct::Step(int nElapsedMs)
{
    if (m_nState >= 0 && m_nState <= 2) {
        m_nPollElapsedMs += nElapsedMs;
        // The counter is reset to 0, not reduced by 1000, so leftover time is dropped: 600 then
        // 600 ms makes 1200, one poll, and a count of 0 again.
        if (m_nPollElapsedMs >= kPollMs) {
            m_nPollElapsedMs = 0;
            SendGameRequest(m_nState);
        }
        ChangeUnlockedColours();
    } else if (m_nState == kStateGather) {
        // The step is counted before moving. On reaching 50 the grid resets to unlocked cells at
        // their first positions, so the move that follows changes nothing.
        if (++m_nGatherStep >= kGatherSteps) {
            m_nGatherStep = 0;
            m_nState = kStateIdle;
            SendGameRequest(4);
            ResetCells();
        }
        MoveGatheringCells();
    }
}

void CAnniversaryAct::ChangeUnlockedColours()
{
    for (stCell& cell : m_Cells) {
        if (cell.bLocked)
            continue;
        // Adds 1 or 2 at random, with 3 and above becoming 0. Colour 0 becomes 1 or 2, colour 1
        // becomes 2 or 0, and colour 2 always becomes 0, because both 3 and 4 map to 0.
        const int v = cell.nColour + 1 + std::rand() % 2;
        cell.nColour = v >= 3 ? 0 : v;
    }
}

void CAnniversaryAct::MoveGatheringCells()
{
    for (int i = 0; i < kCellCount; ++i) {
        // Only locked cells travel; unlocked ones stay where they are.
        if (!m_Cells[i].bLocked)
            continue;
        const stPoint& from = m_InitialPos[i];
        m_Cells[i].x = GatherStepPos(from.x, m_GatherPoint.x, m_nGatherStep);
        m_Cells[i].y = GatherStepPos(from.y, m_GatherPoint.y, m_nGatherStep);
    }
}

void CAnniversaryAct::ResetCells()
{
    for (int i = 0; i < kCellCount; ++i) {
        m_Cells[i].nColour = kColourBack;
        m_Cells[i].bLocked = false;
        m_Cells[i].x = m_InitialPos[i].x;
        m_Cells[i].y = m_InitialPos[i].y;
    }
    // Kind 5 tells the script the grid was reset.
    FireUIEvent(COrvanet::GetSingletonPtr()->GetGameUI(), kEventSkillMind, "%d", 5);
}

int CAnniversaryAct::LockedCount() const
{
    int nLocked = 0;
    for (const stCell& cell : m_Cells)
        nLocked += cell.bLocked ? 1 : 0;
    return nLocked;
}

void CAnniversaryAct::AssignCells(int n)
{
    int free[kCellCount];
    int nFree = 0;
    for (int i = 0; i < kCellCount; ++i)
        if (!m_Cells[i].bLocked)
            free[nFree++] = i;
    if (nFree == 0)
        return;
    // When no cell is locked, n cells are dealt. Otherwise n is cut by the cells already locked,
    // so the locked total can reach n: n = 5 with 2 locked deals 3. An m of 0 or less deals none.
    const int m = nFree == kCellCount ? n : n - (kCellCount - nFree);
    for (int i = 0; i < m && nFree > 0; ++i) {
        const int nPick = std::rand() % nFree;
        stCell& cell = m_Cells[free[nPick]];
        cell.nColour = TargetColour();
        cell.bLocked = true;
        // The picked index is shifted out of the free list, so no cell is picked twice.
        for (int j = nPick + 1; j < nFree; ++j)
            free[j - 1] = free[j];
        --nFree;
    }
    // The other two colours, in table order.
    const int others[2] = {TargetColour() == 0 ? 1 : 0, TargetColour() == 2 ? 1 : 2};
    // The cells still free stay unlocked with a random non-target colour.
    for (int i = 0; i < nFree; ++i)
        m_Cells[free[i]].nColour = others[std::rand() % 2];
}

// ---- Drawing ----

void CAnniversaryAct::OnDrawDialog(const stCellDrawCtx* pDrawCtx, IUIWindow*)
{
    if (pDrawCtx == nullptr)
        return;
    const int nLeft = pDrawCtx->rect.x;
    const int nTop = pDrawCtx->rect.y;
    // The images stay where the cells stood; only the effect follows a gather.
    for (int i = 0; i < kCellCount; ++i) {
        const stCell& cell = m_Cells[i];
        // A colour outside 0..kColourBack, or one whose image failed to load, draws nothing.
        IImage* pImage = cell.nColour >= 0 && cell.nColour <= kColourBack ? m_Images[cell.nColour] : nullptr;
        if (pImage == nullptr)
            continue;
        // A cell is drawn dimmed when it shows a colour that is neither the back nor the target.
        const bool bDimmed = cell.nColour != kColourBack && cell.nColour != TargetColour();
        // The sum is taken in 64 bits and clamped, so a far script position cannot overflow int.
        pImage->Draw(ClampToInt(int64_t{nLeft} + m_InitialPos[i].x), ClampToInt(int64_t{nTop} + m_InitialPos[i].y),
                     bDimmed ? 1 : 0);
    }
    if (m_pEffectMgr == nullptr || m_nEffectHandle == -1)
        return;
    // Every matching cell moves the same effect handle, so the effect ends at the last locked
    // target cell in cell order, offset by 16 and 45.
    for (const stCell& cell : m_Cells)
        if (cell.bLocked && cell.nColour == TargetColour())
            m_pEffectMgr->MoveEffect(m_nEffectHandle, ClampToInt(int64_t{nLeft} + cell.x + 16),
                                     ClampToInt(int64_t{nTop} + cell.y + 45));
}
