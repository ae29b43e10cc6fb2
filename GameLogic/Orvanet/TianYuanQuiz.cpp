/*
 * Decodes the quiz replies of activity 30 and drives the quiz dialog. OnActivityMsg checks the
 * category, activity and result, reads the 17-byte stMizongData, and HandleQuizData routes it by
 * type through kQuizRoutes. A question (type 1 or 2) is kept in m_stMizongData, its record is
 * found in the question table by id, and its answers are shuffled into m_aAnswerOrder. The Lua
 * calls then read that shared state: PushCurrentQuestion builds the table, and SelectAnswer sends
 * the answer number behind a display position. The shuffle must run before either call so that
 * both see the same order.
 */
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/TianYuan.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kActivityId = 30;
constexpr int kQuizDlg = 426;       // "OnShowTianYuanMiZongQuizDlg"
constexpr int kMiZongUpdate = 360;  // "OnUpdateTianYuanMiZongShowDlg"
constexpr int kAnsweredRight = 5000;
constexpr int kAnsweredWrong = 5001;

// Message 112, category 4, activity 30: the quiz replies. The 17 bytes of
// stMizongData; offsets count from activity_msg::kData (body byte 5).
namespace mizong_data {
constexpr size_t kType = 0;    // u8: 1 about the player, 2 about the partner, 3 a result, 4 stage values
constexpr size_t kGid = 1;     // i64: the partner (type 2)
constexpr size_t kValue1 = 9;  // i32: question id (types 1, 2), result code (3) or first stage value (4)
// The four fields end at byte 17 (13 + 4), which is the span Read takes from its offset.
constexpr size_t kValue2 = 13; // i32: sent back with the answer (types 1, 2), or second stage value (4)
}  // namespace mizong_data

// One record of the question file.
constexpr size_t kAskOffset = 4;
// The text fields sit after the i32 question id at byte 0: 4 + 481 = 485 starts the short text,
// and 485 + 101 = 586 starts the question's explanation.
constexpr size_t kAskWidth = 481;
constexpr size_t kAskShortOffset = 485;
constexpr size_t kAskShortWidth = 101;
constexpr size_t kAskExplainOffset = 586;
constexpr size_t kAskExplainWidth = 481;
// Answer n starts at 1068 + 101 * (n - 1), so answer 6 ends at 1674, where the answer explanations
// begin.
constexpr size_t kAnswerOffset = 1068;
constexpr size_t kAnswerWidth = 101;
constexpr size_t kAnswerExplainOffset = 1674;
constexpr size_t kAnswerExplainWidth = 481;
// 1674 + 6 * 481 = 4560 bytes, the length every question reader is given and the record size
// LoadQuizTable requires.
constexpr size_t kQuestionSize = kAnswerExplainOffset + CTianYuan::kAnswerSlots * kAnswerExplainWidth;

// Only types 1 and 2 carry a question id in nValue1, so only they have a record that
// PushCurrentQuestion looks up.
bool IsQuestion(uint8_t nType)
{
    return nType == 1 || nType == 2;
}

// Answer n (1..6) of a question record; "" for other numbers.
std::string AnswerText(const BodyReader& question, int nAnswer)
{
    // An unfilled position of m_aAnswerOrder holds 0, which lands here and gives an empty text.
    if (nAnswer < 1 || nAnswer > CTianYuan::kAnswerSlots)
        return std::string();
    return question.Text(kAnswerOffset + kAnswerWidth * size_t(nAnswer - 1), kAnswerWidth);
}

std::string AnswerExplain(const BodyReader& question, int nAnswer)
{
    // Uses the same range check as AnswerText, so a display position holding 0 yields an empty
    // explanation.
    if (nAnswer < 1 || nAnswer > CTianYuan::kAnswerSlots)
        return std::string();
    return question.Text(kAnswerExplainOffset + kAnswerExplainWidth * size_t(nAnswer - 1), kAnswerExplainWidth);
}
}  // namespace

// Each field is read at its fixed offset past nOffset; the type is not checked here, and
// HandleQuizData ignores unknown types.
stMizongData stMizongData::Read(const BodyReader& body, size_t nOffset)
{
    stMizongData data;
    data.nType = body.U8(nOffset + mizong_data::kType);
    data.nGid = body.I64(nOffset + mizong_data::kGid);
    data.nValue1 = body.I32(nOffset + mizong_data::kValue1);
    data.nValue2 = body.I32(nOffset + mizong_data::kValue2);
    return data;
}

// Types 1 and 2 share one handler; FillQuestionTable tells them apart later by
// m_stMizongData.nType.
const CTianYuan::QuizRoute CTianYuan::kQuizRoutes[] = {
    {1, &CTianYuan::HandleQuestion},
    {2, &CTianYuan::HandleQuestion},
    {3, &CTianYuan::HandleAnswerResult},
    {4, &CTianYuan::HandleStageValues},
};

int CTianYuan::OnActivityMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // Returns 1 without a UI or with an empty body, and 0 for a reply of another category or
    // activity.
    if (m_pGameUI == nullptr || body.Empty())
        return 1;
    if (body.U8(activity_msg::kCategory) != 4 || body.U16(activity_msg::kActivityId) != kActivityId)
        return 0;
    const int nResult = body.I16(activity_msg::kResult);
    // A nonzero result code is shown as a tip and carries no quiz data; without the remind system,
    // 1 is returned instead.
    if (nResult != 0) {
        if (m_pRemindSystem == nullptr)
            return 1;
        m_pRemindSystem->ShowTip(nResult, 0);
        return 0;
    }
    HandleQuizData(stMizongData::Read(body, activity_msg::kData));
    return 0;
}

void CTianYuan::HandleQuizData(const stMizongData& data)
{
    // The first route with a matching type runs; a type outside 1..4 does nothing.
    for (const QuizRoute& route : kQuizRoutes)
        if (route.nType == data.nType) {
            (this->*route.pfnHandle)(data);
            return;
        }
}

void CTianYuan::HandleQuestion(const stMizongData& data)
{
    // Without the question table the reply is dropped entirely, so m_stMizongData keeps the
    // previous question.
    if (m_pQuizTable == nullptr)
        return;
    // Stored before the lookup, so SelectAnswer and PushCurrentQuestion refer to this question
    // even when its id has no record; in that case the previous answer order and count stay as
    // they were.
    m_stMizongData = data;
    if (const void* pQuestion = FindQuestion(data.nValue1))
        ShuffleAnswers(BodyReader(pQuestion, kQuestionSize));
    // Opens the quiz dialog with argument 1; the question itself is read back through
    // PushCurrentQuestion.
    FireUIEvent(m_pGameUI, kQuizDlg, DECODED("%d"), 1);
}

void CTianYuan::HandleAnswerResult(const stMizongData& data)
{
    // Result codes other than these two fire nothing.
    if (data.nValue1 == kAnsweredRight)
        FireUIEvent(m_pGameUI, kQuizDlg, "%d, %d", 1, 1);
    else if (data.nValue1 == kAnsweredWrong)
        FireUIEvent(m_pGameUI, kQuizDlg, "%d, %d", 1, 0);
}

void CTianYuan::HandleStageValues(const stMizongData& data)
{
    FireUIEvent(m_pGameUI, kMiZongUpdate, "%d, %d, %d, %d", 0, 0, data.nValue1, data.nValue2);
}

IDataTable* CTianYuan::LoadQuizTable() const
{
    return LoadCheckedTable(m_pRecordLoader, DECODED("ResBin\\Pxm\\zk7_mizong_questiondesc.bin"), kQuestionSize);
}

const void* CTianYuan::FindQuestion(int nQuestionId) const
{
    if (m_pQuizTable == nullptr)
        return nullptr;
    // The key is the question id as a 4-byte i32, matching the id at byte 0 of each record.
    const int32_t nKey = nQuestionId;
    return m_pQuizTable->Find(&nKey, sizeof(nKey));
}

// The answer numbers 1..count go to random display positions; the server
// knows an answer by the number it was shown under.
void CTianYuan::ShuffleAnswers(const BodyReader& question)
{
    // Counts the non-empty answer texts; for example, a record with answers 1 to 4 filled gives 4.
    int nCount = 0;
    for (int n = 1; n <= kAnswerSlots; ++n)
        if (!AnswerText(question, n).empty())
            ++nCount;
    m_nAnswerCount = static_cast<int8_t>(nCount);
    for (int32_t& nOrder : m_aAnswerOrder)
        nOrder = 0;
    // Numbers 1..count go only into positions 0..count-1, retrying random positions until a free
    // one comes up; positions from count on stay 0. With count 3, one possible result is {2, 3, 1,
    // 0, 0, 0}.
    for (int i = 1; i <= nCount; ++i) {
        int nPosition = std::rand() % nCount;
        while (m_aAnswerOrder[nPosition] != 0)
            nPosition = std::rand() % nCount;
        m_aAnswerOrder[nPosition] = i;
    }
}

int CTianYuan::AnswerAt(int nPosition) const
{
    // Positions here are 0-based, unlike SelectAnswer's 1..6.
    if (nPosition < 0 || nPosition >= kAnswerSlots)
        return 0;
    return m_aAnswerOrder[nPosition];
}

void CTianYuan::SelectAnswer(int nPosition)
{
    // Display position p sends m_aAnswerOrder[p - 1]: with order {2, 3, 1, 0, 0, 0}, position 1
    // sends answer 2, and a position past the answer count sends 0.
    if (nPosition < 1 || nPosition > kAnswerSlots)
        return;
    // Message 112: the answer to the current question.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2)                                                  // 0 u8: 2, a request
        .U16(kActivityId)                                      // 1 u16: the activity
        .U8(m_stMizongData.nType)                              // 3 u8: the question's type
        .I32(m_stMizongData.nValue1)                           // 4 i32: the question id
        .U8(static_cast<uint8_t>(m_aAnswerOrder[nPosition - 1]))  // 8 u8: the chosen answer's number
        .I32(m_stMizongData.nValue2);                          // 9 i32: the value the question came with
    req.Send(112);
}

int CTianYuan::PushCurrentQuestion(lua_State* L)
{
    const void* pQuestion = nullptr;
    // The stored reply must be a question and both the script interface and the table must be
    // present; otherwise nil is pushed.
    if (IsQuestion(m_stMizongData.nType) && m_pScript != nullptr && m_pQuizTable != nullptr)
        pQuestion = FindQuestion(m_stMizongData.nValue1);
    if (pQuestion == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, 0, 0);
    FillQuestionTable(L, BodyReader(pQuestion, kQuestionSize));
    return 1;
}

void CTianYuan::FillQuestionTable(lua_State* L, const BodyReader& question)
{
    const std::string strShort = question.Text(kAskShortOffset, kAskShortWidth);
    std::string strAsk;
    // Type 1 shows the stored question text; any other type, here type 2, builds a question about
    // the partner's choice from the short text.
    if (m_stMizongData.nType == 1) {
        strAsk = question.Text(kAskOffset, kAskWidth);
    } else {
        const int64_t nGid = m_stMizongData.nGid;
        // The 64-bit partner id is split into its low and high halves, so 0x0000000500000007 looks
        // up (7, 5); without the actor manager or a match, a placeholder replaces the name.
        IActor* pPartner = m_pActorMgr ? m_pActorMgr->GetActorByGid(static_cast<int32_t>(nGid & 0xFFFFFFFF),
                                                                    static_cast<int32_t>(nGid >> 32))
                                       : nullptr;
        char szAsk[260];
        if (pPartner != nullptr)
            FormatGbkText(szAsk, "在刚才关于“/C43%s/C00”的问题中，/C38%s/C00选取的是哪个答案？", strShort.c_str(),
                          pPartner->GetName() ? pPartner->GetName() : "");
        else
            FormatGbkText(szAsk, "在刚才关于“/C43%s/C00”的问题中，/C38TA/C00选取的是哪个答案？", strShort.c_str());
        strAsk = szAsk;
    }
    m_pScript->SetNumberField(L, "bQuetionType", m_stMizongData.nType, -1);
    m_pScript->SetNumberField(L, "iID", question.I32(0), -1);
    m_pScript->SetStringField(L, "szAsk", strAsk.c_str(), -1);
    m_pScript->SetStringField(L, "szAskAB", strShort.c_str(), -1);
    m_pScript->SetStringField(L, "szAskExplain", question.Text(kAskExplainOffset, kAskExplainWidth).c_str(), -1);
    m_pScript->SetNumberField(L, "bAnswerNum", m_nAnswerCount, -1);
    // Key suffix k is the display position 0..5, so the script sees the answers in shuffled order;
    // positions holding 0 get empty strings.
    for (int k = 0; k < kAnswerSlots; ++k) {
        char szKey[32];
        std::snprintf(szKey, sizeof(szKey), "aszAnswers%d", k);
        m_pScript->SetStringField(L, szKey, AnswerText(question, m_aAnswerOrder[k]).c_str(), -1);
        std::snprintf(szKey, sizeof(szKey), "aszAnswerExplains%d", k);
        m_pScript->SetStringField(L, szKey, AnswerExplain(question, m_aAnswerOrder[k]).c_str(), -1);
    }
}
