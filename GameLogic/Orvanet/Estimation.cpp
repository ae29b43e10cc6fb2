// The evaluation screen object: its images, the per-frame countdown and
// screen timeline, and the daily request.
#include "GameLogic/Orvanet/Estimation.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>
#include "GameLogic/Orvanet/EstimationDialog.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
constexpr int kMsgPWorld = 43;
constexpr int kDailyRequest = 8;
constexpr int kUIEventClosePWorldUI = 217;
constexpr int kUIEventUpdateEstimation = 147;
constexpr int kLastScreenStep = 15;
constexpr int kDailyWindowSeconds = 30;
constexpr int64_t kSecondsPerDay = 86400;
constexpr size_t kImagePathSize = 1280;
// UI event 217 carries no arguments: its text is empty.
const char* const kNoArguments = "";

constexpr uint32_t kForever = CEstimation::kForever;
// The evaluation screen's timeline: id, start, elapsed, duration, x, y, width, height.
constexpr CEstimation::stEffect kScreenSteps[CEstimation::kScreenStepCount] = {
    {0, 0, 0, kForever, 327, 66, 298, 401},
    {1, 0, 0, kForever, 364, 178, 194, 146},
    {2, 2300, 0, 500, 0, 0, 0, 0},
    {3, 3000, 0, kForever, 153, 81, 146, 21},
    {4, 3500, 0, kForever, 153, 139, 146, 21},
    {5, 4000, 0, kForever, 153, 195, 146, 21},
    {6, 4500, 0, kForever, 153, 253, 146, 21},
    {7, 5000, 0, kForever, 165, 309, 142, 21},
    {8, 5500, 0, kForever, 153, 367, 146, 21},
    {9, 6000, 0, kForever, 176, 436, 115, 27},
    {10, 7000, 0, kForever, 398, 501, 213, 20},
    {11, 8000, 0, kForever, 71, 545, 107, 84},
    {12, 9600, 0, kForever, 185, 545, 108, 84},
    {13, 9900, 0, 400, 0, 0, 0, 0},
    {14, 10500, 0, kForever, 363, 547, 153, 84},
    {15, 12500, 0, kForever, 515, 545, 76, 84},
};

// The images in the order they are made; 6, 10, 22 and 27 have none and 21
// shares 20's.
struct stImageRow
{
    int nNumber;
    const char* szScrambledName;
};
const stImageRow kImageRows[] = {
    {4, SCRAMBLED("EvalFrame")},      {5, SCRAMBLED("EvalTitle")},      {15, SCRAMBLED("Digits12")},
    {16, SCRAMBLED("Digits14")},      {17, SCRAMBLED("StarLevel")},     {34, SCRAMBLED("GradeS")},
    {35, SCRAMBLED("GradeA")},        {36, SCRAMBLED("GradeB")},        {37, SCRAMBLED("GradeC")},
    {38, SCRAMBLED("GradeD")},        {39, SCRAMBLED("GradeStamp")},    {7, SCRAMBLED("CriteriaTime")},
    {8, SCRAMBLED("CriteriaKill")},   {9, SCRAMBLED("CriteriaHit")},    {11, SCRAMBLED("CriteriaDeath")},
    {12, SCRAMBLED("CriteriaMet")},   {13, SCRAMBLED("CriteriaMissed")}, {14, SCRAMBLED("BossFrame")},
    {18, SCRAMBLED("RewardBar")},     {19, SCRAMBLED("RewardLight")},   {20, SCRAMBLED("RewardBox")},
    {23, SCRAMBLED("ChestClosed")},   {24, SCRAMBLED("ChestOpen")},     {25, SCRAMBLED("ChestGlow")},
    {26, SCRAMBLED("ChestGold")},     {28, SCRAMBLED("WheelBase")},     {29, SCRAMBLED("WheelPointer")},
    {30, SCRAMBLED("WheelLight")},    {31, SCRAMBLED("WheelStop")},     {1, SCRAMBLED("LotteryRow1")},
    {2, SCRAMBLED("LotteryRow2")},    {32, SCRAMBLED("LotteryBox")},    {33, SCRAMBLED("LotteryMask")},
    {3, SCRAMBLED("LotteryCell")},
};
constexpr int kSharedImage = 21;
constexpr int kSharedImageSource = 20;

const std::pair<char, int> kGlyphs[] = {
    {'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7},
    {'8', 8}, {'9', 9}, {'*', 10}, {'=', 11}, {'-', 12}, {':', 13}, {'c', 14},
};
}  // namespace

CEstimation::CEstimation(IGameUI* pGameUI, ILoginMgr* pLoginMgr, IModule* pHelperModule, IActorMgr* pActorMgr,
                         IResourceMgr* pResourceMgr, IDisplay* pDisplay, IItemLogic* pItemLogic,
                         IInfoSystem* pInfoSystem, INetSender* pNetSender)
    : m_pGameUI(pGameUI), m_pLoginMgr(pLoginMgr), m_pHelperModule(pHelperModule), m_pActorMgr(pActorMgr),
      m_pResourceMgr(pResourceMgr), m_pDisplay(pDisplay), m_pItemLogic(pItemLogic), m_pInfoSystem(pInfoSystem),
      m_pNetSender(pNetSender), m_GlyphIndex(std::begin(kGlyphs), std::end(kGlyphs))
{
    // Room for the whole timeline, so a running screen never allocates.
    m_ActiveSteps.reserve(kScreenStepCount);
    LoadImages();
    m_tDayBase = platform::GetWallTime();
    m_tNextDailyCheck = INT64_MIN;
}

// The shared image 21 goes back once, with 20. The chests give their item
// objects back as they go.
CEstimation::~CEstimation()
{
    for (int nNumber = 1; nNumber <= kImageCount; ++nNumber) {
        IImage* pImage = m_pImages[nNumber - 1];
        if (pImage != nullptr && nNumber != kSharedImage)
            pImage->Release();
    }
    for (const auto* pCache : {&m_BossPics, &m_GrayBossPics})
        for (const auto& [nKey, pImage] : *pCache)
            pImage->Release();
    if (m_pChestItem != nullptr)
        m_pChestItem->Release();
    delete m_pDialog;
}

void CEstimation::CreateDialog()
{
    m_pDialog = new (std::nothrow) CEstimationDialog();
}

void CEstimation::DestroyDialog()
{
    delete m_pDialog;
    m_pDialog = nullptr;
}

void CEstimation::LoadImages()
{
    const char* szFormat = DECODED("res/uires/PWorld/Estimation/%s.gsa");
    char szPath[kImagePathSize];
    for (const stImageRow& row : kImageRows) {
        std::snprintf(szPath, sizeof(szPath), szFormat, DecodeString(row.szScrambledName));
        m_pImages[row.nNumber - 1] = CreateIImageByPath(m_pDisplay, szPath, 0, 0, 0);
    }
    m_pImages[kSharedImage - 1] = m_pImages[kSharedImageSource - 1];
}

IImage* CEstimation::GetImage(int nNumber) const
{
    return nNumber >= 1 && nNumber <= kImageCount ? m_pImages[nNumber - 1] : nullptr;
}

int CEstimation::GetGlyphFrame(char c) const
{
    auto it = m_GlyphIndex.find(c);
    return it != m_GlyphIndex.end() ? it->second : -1;
}

void CEstimation::RunCountdown(uint32_t uElapsedMs)
{
    const int64_t nLeft = int64_t(m_nCountdownMs) - uElapsedMs;
    if (nLeft > 0) {
        m_nCountdownMs = static_cast<int>(nLeft);
        return;
    }
    m_nCountdownMs = 0;
    ApplyEvaluation();
}

// A row enters in the frame whose time span (clock - dt, clock] holds its
// start; one frame may start several rows, in row order.
void CEstimation::RunScreenTimeline(uint32_t uElapsedMs)
{
    m_nScreenClock += uElapsedMs;
    for (auto it = m_ActiveSteps.begin(); it != m_ActiveSteps.end();) {
        it->uElapsed += uElapsedMs;
        if (it->uElapsed > it->uDuration)
            it = m_ActiveSteps.erase(it);
        else
            ++it;
    }
    const uint64_t uClock = static_cast<uint64_t>(m_nScreenClock);
    const uint64_t uFrameStart = uClock - uElapsedMs;
    for (const stEffect& step : kScreenSteps) {
        if (step.uStart >= uClock || step.uStart < uFrameStart)
            continue;
        m_ActiveSteps.push_back(step);
        if (step.nStepId == kLastScreenStep)
            FireUIEvent(m_pGameUI, kUIEventUpdateEstimation, DECODED("%d,%d"), 1, m_ReachedEntries.empty() ? 0 : 1);
    }
}

// The request goes out once in the first 30 seconds after local midnight; the
// next 30 seconds arm it for the next day. The local time is that of the
// base plus the whole elapsed seconds, so carries between seconds, minutes
// and hours are the calendar's. The decision rests on the second alone: the
// frames within one decide as its first did, and away from midnight the next
// decision waits until an hour before it (room for a clock shift).
void CEstimation::RunDailyRequest()
{
    const time_t tNow = static_cast<time_t>(DayNow());
    m_tNextDailyCheck = tNow + 1;
    tm local{};
    if (localtime_r(&tNow, &local) == nullptr)
        return;
    if (local.tm_hour != 0 || local.tm_min != 0) {
        const int64_t nToMidnight = kSecondsPerDay - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
        m_tNextDailyCheck = tNow + std::max<int64_t>(1, nToMidnight - 3600);
        return;
    }
    if (local.tm_sec >= kDailyWindowSeconds) {
        m_bDailyRequestSent = false;
        return;
    }
    if (m_bDailyRequestSent)
        return;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kDailyRequest).Send(kMsgPWorld);  // 0 u8: type
    m_bDailyRequestSent = true;
}

int CEstimation::OnLeaveMap()
{
    m_nCountdownMs = 0;
    m_nScreenClock = -1;
    FireUIEvent(m_pGameUI, kUIEventClosePWorldUI, "%s", kNoArguments);
    return 0;
}

void CEstimation::OpenScreen()
{
    m_nScreenClock = 0;
    m_ActiveSteps.clear();
    if (m_pGameUI == nullptr)
        return;
    if (m_pDialog != nullptr)
        m_pDialog->Restart();
    m_nChestWinnerId = 0;
}
