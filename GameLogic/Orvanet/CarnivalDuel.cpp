// The duel itself: the throws of each round, re-throws, results and the two
// rows of animated dice.
#include "GameLogic/Orvanet/Carnival.h"

#include <cstdlib>
#include <cstring>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IRemindSystem.h"
#include "platform/Platform.h"

namespace {
constexpr int kEventPKTimes = 153;
constexpr int kEventPKResult = 154;
constexpr int kEventPointInfo = 155;
constexpr int kEventSelectBtn = 156;
constexpr int kEventOpenPKDlg = 157;
constexpr int kEventCheatTimes = 158;
constexpr int kEventBeInvited = 159;
constexpr int kEventDiceTotal = 162;
constexpr int kTipStateClosed = 25031;
constexpr int kRevealMs = 3000;
constexpr int kDiceRequestMs = 13000;
constexpr int kHoldMs = 5000;
constexpr int kMaxCheats = 3;
constexpr uint32_t kFrameMs = 80;
constexpr uint32_t kStaleMs = 1000;
constexpr int kDieFrames = 13;
constexpr int kTumbleFrames = 10;
constexpr int kLandingFirstFrame = 6;

enum DieState
{
    kDieHidden = 0,
    kDieTumbling = 1,
    kDieLanding = 2,
    kDieLanded = 3,
};

// The payloads of the duel's replies (message 112, category 4, activity 123)
// start at body byte 6 (pk_reply::kPayload), after the op.
// The server's record of one throw (stDice, kDiceSize bytes), the payload of
// op 3; op 4 sends it from kGid on, so there each offset is less kGid.
// Offsets in the record; bytes 17 to 48 are not read.
namespace dice_record {
constexpr size_t kRound = 0;    // i8: chRound, the round 1 to 3; a record of another round is dropped
constexpr size_t kWon = 1;      // i8: 1 when this client's player won the round, anything else not
constexpr size_t kGid = 2;      // i64: who threw: the player's own GID marks the own throw, any other the opponent's
constexpr size_t kFaces = 10;   // i8 each, six of them: the faces 1 to 6
constexpr size_t kCheats = 16;  // i8: cheats used in the round
}  // namespace dice_record

// Payloads of the other ops, from the payload's first byte; ops 1, 2, 9 and 11
// carry nothing read, ops 8 and 10 the head (kPKGid.., Carnival.h).
namespace points_payload {  // ops 5, 6 and 14
constexpr size_t kPoints = 0;       // i32: the player's points
constexpr size_t kCoupons = 4;      // i32: the player's coupons
constexpr size_t kSpiritPower = 8;  // i32, op 14 only: spirit power gained
}  // namespace points_payload
namespace state_payload {  // op 13; bytes 0 to 8 are not read
constexpr size_t kOpen = 9;  // u8: 0 when the duels are closed (a tip), anything else nothing
}  // namespace state_payload

// The six faces folded into one decimal number, for the traces.
int DigitsValue(const uint8_t* pFaces)
{
    int nValue = 0;
    for (int i = 0; i < 6; ++i)
        nValue = nValue * 10 + static_cast<int8_t>(pFaces[i]);
    return nValue;
}

int DigitSum(const uint8_t* pFaces)
{
    int nSum = 0;
    for (int i = 0; i < 6; ++i)
        nSum += static_cast<int8_t>(pFaces[i]);
    return nSum;
}
}  // namespace

void CCarnival::OnJoined(const BodyReader&)
{
    FireUIEvent(m_pGameUI, kEventSelectBtn, "%d, %d", -1, 0);
}

void CCarnival::OnIgnoredOp(const BodyReader&)
{
}

void CCarnival::OnDiceReply(const BodyReader& payload)
{
    uint8_t dice[kDiceSize];
    payload.Copy(0, dice, kDiceSize);  // the whole throw
    OnDiceData(dice, true);
}

void CCarnival::OnCheatReply(const BodyReader& payload)
{
    uint8_t tail[kThrowTailSize];
    payload.Copy(0, tail, kThrowTailSize);  // the throw from its GID on
    OnCheatData(tail);
}

void CCarnival::OnPointsReply(const BodyReader& payload)
{
    StorePoints(payload.I32(points_payload::kPoints), payload.I32(points_payload::kCoupons));
}

void CCarnival::StorePoints(int nPoints, int nCoupons)
{
    m_nPoints = nPoints;
    m_nCoupons = nCoupons;
    FireUIEvent(m_pGameUI, kEventPointInfo, "%d,%d", m_nPoints, m_nCoupons);
}

// Only the inviter's GID is kept: the reply to the invitation names it.
void CCarnival::OnInvitation(const BodyReader& payload)
{
    payload.Copy(kPKGid, m_PKHead + kPKGid, 8);
    char szName[kPKNameWidth + 1];
    payload.CopyText(kPKName, kPKNameWidth, szName, sizeof(szName));
    FireUIEvent(m_pGameUI, kEventBeInvited, "%d,'%s', %d,'%s'", 1, szName, StakeOf(payload.I8(kPKType)),
                Int64ToString(payload.I64(kPKGid)).c_str());
}

void CCarnival::OnPKInfo(const BodyReader& payload)
{
    payload.Copy(0, m_PKHead, sizeof(m_PKHead));
    char szName[33];
    OpponentName(szName);
    const BodyReader head(m_PKHead, sizeof(m_PKHead));
    FireUIEvent(m_pGameUI, kEventOpenPKDlg, "%d,'%s','%s',%d, %d", 1, szName, Int64ToString(head.I64(kPKGid)).c_str(),
                StakeOf(OpponentType()), OpponentType());
    FireUIEvent(m_pGameUI, kEventSelectBtn, "%d, %d, %d", -1, 0, 1);
    SendQuery();
}

void CCarnival::OnFinalResult(const BodyReader&)
{
    const int nWins = m_Won[0] + m_Won[1] + m_Won[2];
    char szName[33];
    OpponentName(szName);
    FireUIEvent(m_pGameUI, kEventPKResult, "%d, '%s', %d, %d, %d", -1, szName, 3 - nWins, nWins,
                StakeOf(OpponentType()) / 5);
}

void CCarnival::OnStateNotice(const BodyReader& payload)
{
    if (payload.U8(state_payload::kOpen) == 0 && m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipStateClosed, 0);
}

void CCarnival::OnSpiritPower(const BodyReader& payload)
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTipText(0, 53000, "/C27获得/C16%d/C27灵力", payload.I32(points_payload::kSpiritPower));
    StorePoints(payload.I32(points_payload::kPoints), payload.I32(points_payload::kCoupons));
}

// ---- Throws ----

// The player's own throws of rounds 2 and 3 wait before they are shown,
// so the previous round's result stays on screen a while.
void CCarnival::OnDiceData(const uint8_t (&dice)[kDiceSize], bool bHoldAllowed)
{
    if (m_pGameUI == nullptr || m_pInfoSystem == nullptr)
        return;
    const int nRound = static_cast<int8_t>(dice[dice_record::kRound]);
    if (nRound < 1 || nRound > 3)
        return;
    if (m_nHoldMs != 0)
        Trace("/16收到我的第%d局的骰子数据,但是hold倒计时还没完stDice.chRound = %d,m_stCurPKInfo.nCurRound = %d",
              m_nCurRound, nRound, m_nCurRound);
    m_nCurRound = nRound;
    m_Won[nRound - 1] = static_cast<int8_t>(dice[dice_record::kWon]) == 1 ? 1 : 0;
    if (BodyReader(dice, kDiceSize).I64(dice_record::kGid) != GetOwnGid()) {
        ShowOpponentThrow(dice);
        return;
    }
    if (bHoldAllowed && m_nCurRound > 1) {
        Trace("收到我的第%d局的骰子数据,但是我要hold三秒，数字如下：", m_nCurRound);
        m_nHoldMs = kHoldMs;
        std::memcpy(m_Rounds[m_nCurRound - 1], dice, kDiceSize);
        return;
    }
    ProcessOwnThrow(dice);
}

void CCarnival::ProcessOwnThrow(const uint8_t (&dice)[kDiceSize])
{
    if (m_nCurRound == 1)
        Trace("收到我的第%d局的骰子数据,直接处理，数字如下：", m_nCurRound);
    FireUIEvent(m_pGameUI, kEventPKTimes, "%d", m_nCurRound - 1);
    std::memcpy(m_Rounds[m_nCurRound - 1], dice, kDiceSize);
    std::memcpy(m_LatestThrow, dice + dice_record::kGid, kThrowTailSize);
    for (int i = 0; i < 6; ++i) {
        SetDice(i, 1, 1, kDieTumbling, false);
        SetDice(i, 0, 1, kDieTumbling, false);
    }
    m_nRevealMs = kRevealMs;
    m_nDiceRequestMs = kDiceRequestMs;
    Trace("各个骰子数为 /C16%d /C30总数：/C16%d", DigitsValue(dice + dice_record::kFaces),
          DigitSum(dice + dice_record::kFaces));
    FireUIEvent(m_pGameUI, kEventDiceTotal, "%d, %d", 1, -1);
}

// The opponent's throw lands row 0 at once and reports the round.
void CCarnival::ShowOpponentThrow(const uint8_t (&dice)[kDiceSize])
{
    const int nRound = static_cast<int8_t>(dice[dice_record::kRound]);
    Trace("收到对方第%d局骰子数据,如下：", nRound);
    for (int i = 0; i < 6; ++i)
        SetDice(i, 0, static_cast<int8_t>(dice[dice_record::kFaces + i]), kDieLanding, true);
    const int nTotal = DigitSum(dice + dice_record::kFaces);
    Trace("各个骰子数为 /C16%d /C30总数：/C16%d", DigitsValue(dice + dice_record::kFaces), nTotal);
    char szName[33];
    OpponentName(szName);
    FireUIEvent(m_pGameUI, kEventPKResult, "%d, '%s', %d, %d, %d", nRound - 1, szName, nTotal,
                DigitSum(m_Rounds[nRound - 1] + dice_record::kFaces), StakeOf(OpponentType()) / 5);
    FireUIEvent(m_pGameUI, kEventDiceTotal, "%d, %d", 0, nTotal);
    FireUIEvent(m_pGameUI, kEventCheatTimes, "%d", -2);
}

// A re-throw: dice that did not show 6 land again on their new faces; a
// kept 6 that the server changed anyway takes its new face without animation.
// Only a round that is on can be re-thrown.
void CCarnival::OnCheatData(const uint8_t (&tail)[kThrowTailSize])
{
    if (m_pGameUI == nullptr || m_pInfoSystem == nullptr || m_nCurRound < 1 || m_nCurRound > 3)
        return;
    constexpr size_t kFaces = dice_record::kFaces - dice_record::kGid;
    constexpr size_t kCheats = dice_record::kCheats - dice_record::kGid;
    m_LatestThrow[kCheats] = tail[kCheats];
    std::memcpy(m_Rounds[m_nCurRound - 1] + dice_record::kGid, tail, kThrowTailSize);
    const int nTotal = DigitSum(tail + kFaces);
    Trace("收到我的第%d局作弊数据,为：/C16%d /C30总数：/C16%d", m_nCurRound, DigitsValue(tail + kFaces), nTotal);
    Trace("收到我的第%d局原来的数据,为：/C16%d /C30总数：/C16%d", m_nCurRound, DigitsValue(m_LatestThrow + kFaces),
          DigitSum(m_LatestThrow + kFaces));
    for (int i = 0; i < 6; ++i) {
        uint8_t& uLatest = m_LatestThrow[kFaces + i];
        const uint8_t uNew = tail[kFaces + i];
        if (uLatest != 6) {
            SetDice(i, 1, static_cast<int8_t>(uNew), kDieLanding, true);
        } else if (uNew != 6) {
            Trace("第 /C16%d 个骰子貌似作弊有误，原来是/C16%d,现在是/C16%d", i + 1, 6, static_cast<int8_t>(uNew));
            SetDice(i, 1, static_cast<int8_t>(uNew), -1, false);
        }
        uLatest = uNew;
    }
    const int nCheats = static_cast<int8_t>(tail[kCheats]);
    FireUIEvent(m_pGameUI, kEventCheatTimes, "%d", kMaxCheats - nCheats < 0 ? 0 : kMaxCheats - nCheats);
    FireUIEvent(m_pGameUI, kEventDiceTotal, "%d, %d", 1, nTotal);
    SendQuery();
}

// The player's row lands on the faces of the round's throw.
void CCarnival::RevealOwnDice()
{
    const uint8_t* pFaces = m_Rounds[m_nCurRound - 1] + dice_record::kFaces;
    for (int i = 0; i < 6; ++i)
        SetDice(i, 1, static_cast<int8_t>(pFaces[i]), kDieLanding, false);
    FireUIEvent(m_pGameUI, kEventCheatTimes, "%d", -1);
    FireUIEvent(m_pGameUI, kEventDiceTotal, "%d, %d", 1, DigitSum(pFaces));
}

// ---- Dice ----

int CCarnival::EffectFrameCount() const
{
    return m_pLandingEffect ? m_pLandingEffect->GetFrameCount() : 0;
}

// A state or face out of range leaves that field as it is.
void CCarnival::SetDie(stCarnivalDie& die, int nFace, int nState, bool bWithEffect)
{
    if (nState >= kDieHidden && nState <= kDieLanded)
        die.nState = nState;
    if (nFace >= 1 && nFace <= 6)
        die.nFace = nFace;
    if (bWithEffect && m_pLandingEffect != nullptr)
        die.nEffectLeft = EffectFrameCount();
    if (nState == kDieLanding) {
        die.nFrame = kLandingFirstFrame;
        if (m_pLandingEffect != nullptr)
            die.nEffectLeft = EffectFrameCount();
    } else if (nState == kDieTumbling) {
        die.nFrame = std::rand() % kDieFrames;
    }
}

// A negative index sets the whole row, faces 1 to 6 first.
void CCarnival::SetDice(int nIndex, int nRow, int nFace, int nState, bool bWithEffect)
{
    stCarnivalDie* pRow = m_Dice + 6 * (nRow != 0 ? 1 : 0);
    if (nIndex >= 0) {
        SetDie(pRow[nIndex % 6], nFace, nState, bWithEffect);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        pRow[i].nFace = i + 1;
        SetDie(pRow[i], nFace, nState, bWithEffect);
    }
}

// At most one frame step a draw; a clock left alone for a second restarts.
void CCarnival::StepDie(stCarnivalDie& die, uint32_t uNow) const
{
    if (die.nState == kDieTumbling || die.nState == kDieLanding) {
        if (uNow - die.uTick > kStaleMs)
            die.uTick = uNow;
        if (uNow - die.uTick <= kFrameMs)
            return;
        const uint32_t uLate = (uNow - die.uTick) % kFrameMs;
        if (die.nState == kDieTumbling) {
            die.nFrame = (die.nFrame + 1) % kTumbleFrames;
        } else {
            die.nFrame = (die.nFrame + 1) % kDieFrames;
            if (die.nFrame == 0) {
                die.nFrame = kDieFrames - 1;
                die.nState = kDieLanded;
                die.uTick = 0;
                return;
            }
        }
        die.uTick = uNow - uLate;
    } else if (die.nState == kDieLanded && die.nEffectLeft > 0) {
        if (uNow - die.uEffectTick > kStaleMs)
            die.uEffectTick = uNow;
        if (uNow - die.uEffectTick <= kFrameMs)
            return;
        --die.nEffectLeft;
        if (die.nEffectLeft > 0)
            die.uEffectTick = uNow - (uNow - die.uEffectTick) % kFrameMs;
    }
}

void CCarnival::DrawDie(stCarnivalDie& die, int nCx, int nCy)
{
    StepDie(die, platform::GetTickCount());
    if (die.nState == kDieHidden)
        return;
    const int nEffectFrames = EffectFrameCount();
    if (m_pLandingEffect != nullptr && die.nState == kDieLanded && die.nEffectLeft > 0 &&
        nEffectFrames - die.nEffectLeft > 0)
        m_pLandingEffect->Draw(nCx - m_pLandingEffect->GetWidth() / 2, nCy - m_pLandingEffect->GetHeight() / 2,
                               nEffectFrames - die.nEffectLeft);
    IImage* pImage = m_DieImages[die.nState == kDieTumbling ? 0 : (die.nFace - 1) % 6];
    if (pImage != nullptr)
        pImage->Draw(nCx - pImage->GetWidth() / 2, nCy - pImage->GetHeight() / 2, die.nFrame % kDieFrames);
}

void CCarnival::OnDrawCtrl(const stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    if (pItem == nullptr || pWindow == nullptr)
        return;
    int nFirst = 0;
    if (pItem->nCtrlId == kControlOpponentDice)
        nFirst = 0;
    else if (pItem->nCtrlId == kControlOwnDice)
        nFirst = 6;
    else
        return;
    stUIRect rect;
    pWindow->GetRect(rect);
    const int nColumn = rect.w / 6;
    for (int i = 0; i < 6; ++i) {
        const int nCx = static_cast<int>(rect.x + (i + 0.5) * nColumn);
        const int nCy = static_cast<int>(rect.y + rect.h * 0.5);
        DrawDie(m_Dice[nFirst + i], nCx, nCy);
    }
}
