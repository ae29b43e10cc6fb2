// The core's UI callbacks: each finds the owner of the widget, control or box
// and hands the call on; the core draws the generic icon slot and the named
// screen effects itself.
#include "GameLogic/Orvanet/Orvanet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ResourceNames.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "StringDecoder.h"

namespace {
// Widget ids the core answers itself: the tip of the evaluation count and the generic icon slot,
// whose item id, count and badge flag come from the window's variables (see WindowVar).
constexpr int kWidgetEvalCount = 1207;
constexpr int kWidgetIconSlot = 1586;
// A custom control whose window names a screen effect; OnCustomControl hands it only to
// OnEffectControl and asks no member about it.
constexpr int kControlNamedEffect = 116;
// Confirming this box sends message 49 through UsePVPItem.
constexpr int kBoxUsePVPItem = 35;
constexpr int kMsgPVP = 49;
// One minute; each lookup of a cached icon item restarts it from full, so an item shown every
// frame stays cached while the per-frame update spends it.
constexpr uint32_t kIconKeepMs = 60000;
// The cap on cached icon items; at the cap GetIconItem refuses new ids and returns null rather
// than evicting an old one.
constexpr size_t kMaxIconItems = 200;
// Ten minutes, given to a named effect with a fixed loop value each time its window is drawn with
// play on.
constexpr int kNamedEffectKeepMs = 600000;
// The character limit of the evaluation-count tip; its buffer holds one more byte for the
// terminator.
constexpr size_t kEvalTipChars = 100;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Window variable ids read by OnEffectControl and by the icon slot; one id means a different thing
// depending on which widget reads it, as the notes on each say.
enum WindowVar
{
    kVarPlayFlag = 301,
    kVarLoop = 302,        // also the badge flag of the icon slot
    kVarOffsetY = 303,     // also the count of the icon slot
    kVarOffsetX = 304,     // also the item id of the icon slot
    kVarEffectFile = 502,
};

// Asks the window for one variable; the host fills the numeric and string fields of the returned
// record for that id.
stUIVar ReadVar(IUIWindow& window, int nVarId)
{
    stUIVar var;
    var.nVarId = nVarId;
    window.GetVar(var);
    return var;
}

// The numeric value of a variable cut to an int, for the ids that hold whole numbers.
int ReadVarInt(IUIWindow& window, int nVarId)
{
    return TruncateToInt(ReadVar(window, nVarId).dValue);
}

// The brick dig's dialog: the wall, its rank rows and its award slots.
void DrawBrickDig(COrvanet&, stCellDrawCtx* pCell, IUIWindow* pWindow)
{
    // The brick dig is found through its own singleton pointer, not the core's member, so nothing
    // is drawn when none exists; the chaos battle below works the same way.
    if (CBrickDig* pDig = CBrickDig::GetSingletonPtr())
        pDig->OnDrawDialog(pCell, pWindow);
}

int HasBrickDigTip(COrvanet&, stSlotTipCtx* pTip, IUIWindow*)
{
    CBrickDig* pDig = CBrickDig::GetSingletonPtr();
    // 0, no tip, when there is no brick dig.
    return pDig ? pDig->HasSlotTip(pTip) : 0;
}

int GetBrickDigTip(COrvanet&, stSlotTipCtx* pTip, IUIWindow*)
{
    CBrickDig* pDig = CBrickDig::GetSingletonPtr();
    return pDig ? pDig->GetSlotTip(pTip) : 0;
}

// The marriage widgets: the ceremony screen, the vote ranking and the head grids.
void DrawMarriage(COrvanet& core, stCellDrawCtx* pCell, IUIWindow* pWindow)
{
    // The marriage is a plain member of the core and exists whenever the core does, so no check is
    // made.
    core.GetMarriage().OnDrawDialog(pCell, pWindow);
}

// The evaluation screen's lottery box and clearance chest.
int HasEstimationTip(COrvanet& core, stSlotTipCtx* pTip, IUIWindow*)
{
    // The evaluation screen exists only from the init handler to the release handler; outside that
    // span the answer is 0.
    CEstimation* pEstimation = core.GetEstimation();
    return pEstimation ? pEstimation->HasSlotTip(pTip) : 0;
}

int GetEstimationTip(COrvanet& core, stSlotTipCtx* pTip, IUIWindow*)
{
    CEstimation* pEstimation = core.GetEstimation();
    // Any answer from the evaluation screen other than 1, and no screen at all, give 0.
    return pEstimation && pEstimation->GetSlotTip(pTip) == 1 ? 1 : 0;
}

// The chaos battlefield's result lists, map and live scores.
void DrawChaosBattle(COrvanet&, stCellDrawCtx* pCell, IUIWindow*)
{
    // Only the cell is passed on; the chaos battle's drawing never gets the window.
    if (CChaosBattle* pBattle = CChaosBattle::GetSingletonPtr())
        pBattle->OnDrawDialog(pCell);
}

int HasChaosBattleTip(COrvanet&, stSlotTipCtx* pTip, IUIWindow*)
{
    CChaosBattle* pBattle = CChaosBattle::GetSingletonPtr();
    return pBattle ? pBattle->HasSlotTip(pTip) : 0;
}

int GetChaosBattleTip(COrvanet&, stSlotTipCtx* pTip, IUIWindow*)
{
    CChaosBattle* pBattle = CChaosBattle::GetSingletonPtr();
    return pBattle ? pBattle->GetSlotTip(pTip) : 0;
}

// The brick dig's wall takes number input; the two trailing values are not passed on.
int OnBrickDigNumber(COrvanet&, stNumberInputCtx* pInput, IUIWindow*, intptr_t, intptr_t)
{
    CBrickDig* pDig = CBrickDig::GetSingletonPtr();
    return pDig ? pDig->OnNumberInput(pInput) : 0;
}

// The ranking boards and festival lists.
void DrawPWorldActivity(COrvanet& core, stCellDrawCtx* pCell, IUIWindow* pWindow)
{
    // With no activity object the cell is left undrawn, though OnDrawDialog still reports the
    // widget handled.
    if (CPWorldActivity* pActivity = core.GetPWorldActivity())
        pActivity->OnDrawItem(pCell, pWindow);
}

// A member's own drawing of its widgets and its answers about their tips.
template <auto Get, auto Draw>
void DrawByMember(COrvanet& core, stCellDrawCtx* pCell, IUIWindow* pWindow)
{
    ((core.*Get)().*Draw)(pCell, pWindow);
}

// The same pattern for tip answers: the member's result is returned as it is, and the window is
// dropped.
template <auto Get, auto Tip>
int TipByMember(COrvanet& core, stSlotTipCtx* pTip, IUIWindow*)
{
    return ((core.*Get)().*Tip)(pTip);
}

// Instantiations named for the tables below; each calls the getter on the core and then the member
// function through the returned reference, so the member is the core's own object.
constexpr auto DrawNewYearPray = &DrawByMember<&COrvanet::GetNewYearPray, &CNewYearPray::OnDrawDialog>;
constexpr auto GetNewYearPrayTip = &TipByMember<&COrvanet::GetNewYearPray, &CNewYearPray::GetSlotTip>;
constexpr auto DrawFairyCall = &DrawByMember<&COrvanet::GetFairyCall, &CFairyCall::OnDrawDialog>;
constexpr auto GetFairyCallTip = &TipByMember<&COrvanet::GetFairyCall, &CFairyCall::GetSlotTip>;
constexpr auto HasFairyCallTip = &TipByMember<&COrvanet::GetFairyCall, &CFairyCall::HasSlotTip>;

// The carnival draws its ticker-to-picture range and its ranking, and answers the tips of its
// shop.
constexpr auto DrawCarnival = &DrawByMember<&COrvanet::GetCarnival, &CCarnival::OnDrawDialog>;
constexpr auto GetCarnivalTip = &TipByMember<&COrvanet::GetCarnival, &CCarnival::GetSlotTip>;

// The carnival's shop widget takes numbers; only the input record reaches it.
int OnCarnivalNumber(COrvanet& core, stNumberInputCtx* pInput, IUIWindow*, intptr_t, intptr_t)
{
    return core.GetCarnival().OnNumberInput(pInput);
}

// Draws the finance plan's range from its rates widget to its rewards widget.
constexpr auto DrawFinancePlan = &DrawByMember<&COrvanet::GetFinancePlan, &CFinancePlan::OnDrawDialog>;

// Owner-drawn widgets by id range and who draws them.
struct DrawRoute
{
    // Inclusive bounds: a row whose first and last ids are equal covers one widget.
    int nFirstId;
    int nLastId;
    // Its result is never looked at; OnDrawDialog reports 1 for any matched row.
    void (*pfnDraw)(COrvanet& core, stCellDrawCtx* pCell, IUIWindow* pWindow);
};
// The family battle draws from the cell alone.
void DrawFamilyBattle(COrvanet& core, stCellDrawCtx* pCell, IUIWindow*)
{
    core.GetFamilyBattle().OnDrawDialog(pCell);
}

// Searched from the top: the first row whose range holds the widget id draws it, so a later row is
// never reached for an id an earlier row already covers. The closing row's null function ends the
// search before its zeros are compared.
const DrawRoute kDrawRoutes[] = {
    {CCarnival::kWidgetTicker, CCarnival::kWidgetPicture, DrawCarnival},
    {CCarnival::kWidgetRanking, CCarnival::kWidgetRanking, DrawCarnival},
    {CFinancePlan::kWidgetRates, CFinancePlan::kWidgetRewards, DrawFinancePlan},
    {CFamilyBattle::kWidgetRanks, CFamilyBattle::kWidgetRanks, DrawFamilyBattle},
    {CFamilyBattle::kWidgetFightersA, CFamilyBattle::kWidgetFightersB, DrawFamilyBattle},
    {CFamilyBattle::kWidgetVictoryEffect, CFamilyBattle::kWidgetVictoryEffect, DrawFamilyBattle},
    {kWidgetIconSlot, kWidgetIconSlot, [](COrvanet& core, stCellDrawCtx* pCell, IUIWindow* pWindow) { core.DrawIconSlot(pCell, pWindow); }},
    {CPVPMatch::kWidgetCountdown, CPVPMatch::kWidgetCountdown, [](COrvanet& core, stCellDrawCtx* pCell, IUIWindow*) { core.GetPVPMatch().OnDrawCtrl(pCell); }},
    {1536, 1539, DrawPWorldActivity},
    {1653, 1655, DrawPWorldActivity},
    {1665, 1666, DrawPWorldActivity},
    {1672, 1672, DrawPWorldActivity},
    {1656, 1658, DrawMarriage},
    {1670, 1670, DrawMarriage},
    {1673, 1673, DrawMarriage},
    {1675, 1676, DrawMarriage},
    {CNewYearPray::kWidgetWheel, CNewYearPray::kWidgetWheel, DrawNewYearPray},
    {CNewYearPray::kWidgetRanking, CNewYearPray::kWidgetRanking, DrawNewYearPray},
    {CFairyCall::kWidgetList1, CFairyCall::kWidgetList2, DrawFairyCall},
    {CFairyCall::kWidgetEffects, CFairyCall::kWidgetEffects, DrawFairyCall},
    {CFirstDayLucky::kWidgetStrip, CFirstDayLucky::kWidgetStrip, [](COrvanet& core, stCellDrawCtx* pCell, IUIWindow*) { core.GetFirstDayLucky().OnDrawDialog(pCell); }},
    {CRechargeLuckyDraw::kWidgetDialog, CRechargeLuckyDraw::kWidgetDialog, [](COrvanet& core, stCellDrawCtx* pCell, IUIWindow*) { core.GetRechargeLuckyDraw().OnDrawDialog(pCell); }},
    {CChaosBattle::kWidgetRedResult, CChaosBattle::kWidgetLiveScores, DrawChaosBattle},
    {CMutualHelp::kWidgetIcons, CMutualHelp::kWidgetIcons, DrawByMember<&COrvanet::GetMutualHelp, &CMutualHelp::OnDrawDialog>},
    {CMilkyDating::kWidgetStars, CMilkyDating::kWidgetStars, DrawByMember<&COrvanet::GetMilkyDating, &CMilkyDating::OnDrawDialog>},
    {CColorBall::kWidgetDialog, CColorBall::kWidgetDialog, DrawByMember<&COrvanet::GetColorBall, &CColorBall::OnDrawDialog>},
    {CAnniversaryAct::kWidgetGame, CAnniversaryAct::kWidgetGame, DrawByMember<&COrvanet::GetAnniversaryAct, &CAnniversaryAct::OnDrawDialog>},
    {CSchoolActivity::kWidgetDialog, CSchoolActivity::kWidgetDialog,
     DrawByMember<&COrvanet::GetSchoolActivity, &CSchoolActivity::OnDrawDialog>},
    {CBrickDig::kWidgetWall, CBrickDig::kWidgetAwards, DrawBrickDig},
    {0, 0, nullptr},
};

// Custom controls by id and the member that draws them; the evaluation
// screen is still asked about each of them.
struct ControlRoute
{
    // A control id may stand in several rows; every matching row is called, unlike in the widget
    // tables.
    int nCtrlId;
    // The results are not returned; the callback's answer comes from the evaluation screen alone.
    void (*pfnDraw)(COrvanet& core, stCustomBufferItem* pItem, IUIWindow* pWindow);
};
// The WuZi battle's sketch map, serial counts and gauges.
void DrawPWorldActivityControl(COrvanet& core, stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    // The activity object's controls are skipped when no activity object exists.
    if (CPWorldActivity* pActivity = core.GetPWorldActivity())
        pActivity->OnCustomControl(pItem, pWindow);
}
void DrawCarnivalDice(COrvanet& core, stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    core.GetCarnival().OnDrawCtrl(pItem, pWindow);
}
void DrawFinancePlanControl(COrvanet& core, stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    core.GetFinancePlan().OnDrawCtrl(pItem, pWindow);
}
// The evaluation screen's controls 36 to 65 need no row here, since OnCustomControl asks the
// screen about every control anyway; the null row ends the scan.
const ControlRoute kControlRoutes[] = {
    {71, DrawPWorldActivityControl},
    {78, DrawPWorldActivityControl},
    {91, DrawPWorldActivityControl},
    {92, DrawPWorldActivityControl},
    {93, DrawPWorldActivityControl},
    {CFinancePlan::kControlCentre, DrawFinancePlanControl},
    {CFinancePlan::kControlRate, DrawFinancePlanControl},
    {CCarnival::kControlOpponentDice, DrawCarnivalDice},
    {CCarnival::kControlOwnDice, DrawCarnivalDice},
    {0, nullptr},
};

// Tip texts by widget id; each row gives the callback's result.
struct TipRoute
{
    // Matched exactly; the first matching row's result is the callback's answer.
    int nWidgetId;
    int (*pfnTip)(COrvanet& core, stSlotTipCtx* pTip, IUIWindow* pWindow);
};
// The first-day strip answers only for its first cell (index 0); any other cell gets 0 without
// asking the member.
const TipRoute kTipRoutes[] = {
    {1038, GetEstimationTip},
    {1674, GetEstimationTip},
    {kWidgetEvalCount, [](COrvanet& core, stSlotTipCtx* pTip, IUIWindow*) { return core.GetEvalCountTip(pTip); }},
    {CCarnival::kWidgetShop, GetCarnivalTip},
    {CNewYearPray::kWidgetWheel, GetNewYearPrayTip},
    {CFairyCall::kWidgetList1, GetFairyCallTip},
    {CFairyCall::kWidgetList2, GetFairyCallTip},
    {kWidgetIconSlot, [](COrvanet& core, stSlotTipCtx* pTip, IUIWindow* pWindow) { return core.GetIconTip(pTip, pWindow); }},
    {CFirstDayLucky::kWidgetStrip, [](COrvanet& core, stSlotTipCtx* pTip, IUIWindow*) { return pTip->nCellIndex == 0 ? core.GetFirstDayLucky().GetSlotTip(pTip) : 0; }},
    {CPulseTrain::kTipWidget, TipByMember<&COrvanet::GetPulseTrain, &CPulseTrain::GetSlotTip>},
    {CChaosBattle::kWidgetMap, GetChaosBattleTip},
    {CMutualHelp::kWidgetIcons, TipByMember<&COrvanet::GetMutualHelp, &CMutualHelp::GetSlotTip>},
    {CColorBall::kWidgetDialog, TipByMember<&COrvanet::GetColorBall, &CColorBall::GetSlotTip>},
    {CSchoolActivity::kWidgetDialog, TipByMember<&COrvanet::GetSchoolActivity, &CSchoolActivity::GetSlotTip>},
    {CBrickDig::kWidgetAwards, GetBrickDigTip},
    {0, nullptr},
};

// Widgets whose cells always have a tip.
const int kWidgetsWithTips[] = {kWidgetEvalCount, 1581, CMutualHelp::kWidgetIcons, kWidgetIconSlot, 1688};

// Asked in this order whether a cell has a tip, until one answers 1.
using HasTipAsker = int (*)(COrvanet& core, stSlotTipCtx* pTip, IUIWindow* pWindow);
// The first asker that returns 1 ends the search, and 0 or any other value moves on; the null
// entry ends the list, and the callback then returns 0.
const HasTipAsker kHasTipAskers[] = {
    HasEstimationTip,
    [](COrvanet& core, stSlotTipCtx* pTip, IUIWindow*) { return core.GetFirstDayLucky().HasSlotTip(pTip); },
    HasFairyCallTip,
    HasChaosBattleTip,
    TipByMember<&COrvanet::GetColorBall, &CColorBall::HasSlotTip>,
    TipByMember<&COrvanet::GetSchoolActivity, &CSchoolActivity::HasSlotTip>,
    HasBrickDigTip,
    nullptr,
};

// Number inputs by widget id (both widget fields must name it).
struct NumberInputRoute
{
    // Checked with the input record's IsFor, which the header note says both widget fields must
    // pass.
    int nWidgetId;
    int (*pfnInput)(COrvanet& core, stNumberInputCtx* pInput, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
};
// Only the first matching row is called, and its function's result is returned.
const NumberInputRoute kNumberInputRoutes[] = {
    {CCarnival::kWidgetShop, OnCarnivalNumber},
    {CBrickDig::kWidgetWall, OnBrickDigNumber},
    {0, nullptr},
};

// Confirmed message boxes by box id; each answered box counts as taken.
struct BoxRoute
{
    // Called only for a confirmed box; the callback returns 1 afterwards whatever the member does.
    int nBoxId;
    void (*pfnAnswer)(COrvanet& core, stMsgBoxAnswerCtx* pAnswer);
};
// Box 35 confirms the use of a PVP item; the two values name it.
void UsePVPItem(COrvanet& core, stMsgBoxAnswerCtx* pAnswer)
{
    // The request starts from a cleared send buffer, so no bytes of an earlier request go out with
    // these six.
    Request req(core.GetLoginMgr(), Request::kClearAll);
    // Both shown values are cut to one byte: 300 goes out as 44 (300 mod 256), and -1 as 255.
    req.U8(14)                                          // 0 u8: 14
        .U8(static_cast<uint8_t>(pAnswer->nValue2))     // 1 u8: the second shown value
        .U8(1)                                          // 2 u8: 1
        .U8(255)                                        // 3 u8: 255
        .U8(static_cast<uint8_t>(pAnswer->nValue1))     // 4 u8: the first shown value
        .U8(1);                                         // 5 u8: 1
    // Sent as message 49, the PVP match's message id.
    req.Send(kMsgPVP);
}
// The colour ball's box lights a ball without reading the answer; the carnival's buy box gets the
// whole answer record.
const BoxRoute kBoxRoutes[] = {
    {kBoxUsePVPItem, UsePVPItem},
    {CColorBall::kBoxLight, [](COrvanet& core, stMsgBoxAnswerCtx*) { core.GetColorBall().LightBall(); }},
    {CCarnival::kBoxBuy, [](COrvanet& core, stMsgBoxAnswerCtx* pAnswer) { core.GetCarnival().OnMsgBoxOk(pAnswer); }},
    {0, nullptr},
};

// The class whose function serves each row below, for a host that lists the
// rows by member: the member whose widget, control or container it is; the
// core's own only where the core itself does the work (it draws, or asks
// several members in turn).
constexpr char kCore[] = "COrvanet";
// Only labels: each row hands its string to the registration, and the code here never reads one.
constexpr char kAnniversaryAct[] = "CAnniversaryAct";
constexpr char kBrickDig[] = "CBrickDig";
constexpr char kCarnival[] = "CCarnival";
constexpr char kChaosBattle[] = "CChaosBattle";
constexpr char kColorBall[] = "CColorBall";
constexpr char kEstimation[] = "CEstimation";
constexpr char kFairyCall[] = "CFairyCall";
constexpr char kFamilyBattle[] = "CFamilyBattle";
constexpr char kFinancePlan[] = "CFinancePlan";
constexpr char kFirstDayLucky[] = "CFirstDayLucky";
constexpr char kKoiShare[] = "CKoiShare";
constexpr char kMarriage[] = "CMarriage";
constexpr char kMilkyDating[] = "CMilkyDating";
constexpr char kMutualHelp[] = "CMutualHelp";
constexpr char kNewYearClimb[] = "CNewYearClimb";
constexpr char kNewYearPray[] = "CNewYearPray";
constexpr char kPVPMatch[] = "CPVPMatch";
constexpr char kPWorldActivity[] = "CPWorldActivity";
constexpr char kPulseTrain[] = "CPulseTrain";
constexpr char kRechargeLuckyDraw[] = "CRechargeLuckyDraw";
constexpr char kSchoolActivity[] = "CSchoolActivity";

// The host calls each kind for these widget, control or container ids (0: all).
const UICallbackRow kUICallbacks[] = {
    {31, &COrvanet::GetSlotTip, 0, kCore},
    {10, &COrvanet::HasSlotTip, 0, kCore},
    {22, &COrvanet::OnCustomControl, 71, kPWorldActivity},  {22, &COrvanet::OnCustomControl, 91, kPWorldActivity},
    {22, &COrvanet::OnCustomControl, 92, kPWorldActivity},  {22, &COrvanet::OnCustomControl, 93, kPWorldActivity},
    {22, &COrvanet::OnCustomControl, 36, kEstimation},      {22, &COrvanet::OnCustomControl, 37, kEstimation},
    {22, &COrvanet::OnCustomControl, 59, kEstimation},      {22, &COrvanet::OnCustomControl, 60, kEstimation},
    {22, &COrvanet::OnCustomControl, 61, kEstimation},      {22, &COrvanet::OnCustomControl, 62, kEstimation},
    {22, &COrvanet::OnCustomControl, 63, kEstimation},      {22, &COrvanet::OnCustomControl, 64, kEstimation},
    {22, &COrvanet::OnCustomControl, 65, kEstimation},      {22, &COrvanet::OnCustomControl, 78, kPWorldActivity},
    {22, &COrvanet::OnCustomControl, 99, kNewYearClimb},    {22, &COrvanet::OnCustomControl, 100, kNewYearClimb},
    {22, &COrvanet::OnCustomControl, 107, kFinancePlan},    {22, &COrvanet::OnCustomControl, 108, kFinancePlan},
    {22, &COrvanet::OnCustomControl, 111, kCarnival},       {22, &COrvanet::OnCustomControl, 112, kCarnival},
    {22, &COrvanet::OnCustomControl, 116, kCore},
    {17, &COrvanet::OnDrawDialog, 1536, kPWorldActivity},     {17, &COrvanet::OnDrawDialog, 1537, kPWorldActivity},
    {17, &COrvanet::OnDrawDialog, 1538, kPWorldActivity},     {17, &COrvanet::OnDrawDialog, 1539, kPWorldActivity},
    {17, &COrvanet::OnDrawDialog, 1551, kFamilyBattle},       {17, &COrvanet::OnDrawDialog, 1552, kFamilyBattle},
    {17, &COrvanet::OnDrawDialog, 1053, kFamilyBattle},       {17, &COrvanet::OnDrawDialog, 1651, kFamilyBattle},
    {17, &COrvanet::OnDrawDialog, 1656, kMarriage},           {17, &COrvanet::OnDrawDialog, 1657, kMarriage},
    {17, &COrvanet::OnDrawDialog, 1658, kMarriage},           {17, &COrvanet::OnDrawDialog, 1665, kPWorldActivity},
    {17, &COrvanet::OnDrawDialog, 1666, kPWorldActivity},     {17, &COrvanet::OnDrawDialog, 1670, kMarriage},
    {17, &COrvanet::OnDrawDialog, 1675, kMarriage},           {17, &COrvanet::OnDrawDialog, 1676, kMarriage},
    {17, &COrvanet::OnDrawDialog, 1672, kPWorldActivity},     {17, &COrvanet::OnDrawDialog, 1673, kMarriage},
    {17, &COrvanet::OnDrawDialog, 1653, kPWorldActivity},     {17, &COrvanet::OnDrawDialog, 1654, kPWorldActivity},
    {17, &COrvanet::OnDrawDialog, 1655, kPWorldActivity},     {17, &COrvanet::OnDrawDialog, 1671, kFirstDayLucky},
    {17, &COrvanet::OnDrawDialog, 1861, kFairyCall},          {17, &COrvanet::OnDrawDialog, 1862, kFairyCall},
    {17, &COrvanet::OnDrawDialog, 1901, kFairyCall},          {17, &COrvanet::OnDrawDialog, 1680, kNewYearPray},
    {17, &COrvanet::OnDrawDialog, 1682, kRechargeLuckyDraw},  {17, &COrvanet::OnDrawDialog, 1683, kNewYearPray},
    {17, &COrvanet::OnDrawDialog, 1684, kCarnival},           {17, &COrvanet::OnDrawDialog, 1580, kCarnival},
    {17, &COrvanet::OnDrawDialog, 1582, kCarnival},           {17, &COrvanet::OnDrawDialog, 1581, kCarnival},
    {17, &COrvanet::OnDrawDialog, 1685, kPVPMatch},           {17, &COrvanet::OnDrawDialog, 1860, kMilkyDating},
    {17, &COrvanet::OnDrawDialog, 1920, kChaosBattle},        {17, &COrvanet::OnDrawDialog, 1921, kChaosBattle},
    {17, &COrvanet::OnDrawDialog, 1922, kChaosBattle},        {17, &COrvanet::OnDrawDialog, 1923, kChaosBattle},
    {17, &COrvanet::OnDrawDialog, 1686, kFinancePlan},        {17, &COrvanet::OnDrawDialog, 1687, kFinancePlan},
    {17, &COrvanet::OnDrawDialog, 1930, kColorBall},          {17, &COrvanet::OnDrawDialog, 1943, kSchoolActivity},
    {17, &COrvanet::OnDrawDialog, 1583, kMutualHelp},         {17, &COrvanet::OnDrawDialog, 1942, kAnniversaryAct},
    {17, &COrvanet::OnDrawDialog, 1586, kCore},               {17, &COrvanet::OnDrawDialog, 1944, kBrickDig},
    {17, &COrvanet::OnDrawDialog, 1946, kBrickDig},           {17, &COrvanet::OnDrawDialog, 1945, kBrickDig},
    {33, &COrvanet::OnMsgBoxAnswer, 0, kCore},
    {34, &COrvanet::OnNumberInput, 0, kCore},
    {15, &COrvanet::OnItemClick, 36, kPulseTrain},  {15, &COrvanet::OnItemClick, 1, kCore},
    {15, &COrvanet::OnItemClick, 2, kKoiShare},     {15, &COrvanet::OnItemClick, 68, kKoiShare},
};
}  // namespace

// Registers every row of kUICallbacks under the core's module id with the game UI kept from init;
// the tables above choose among the members only once the host calls a kind.
void COrvanet::RegisterUICallbacks()
{
    ::RegisterUICallbacks(m_pGameUI, GetId(), kUICallbacks);
}

// An id outside every range gives 0; a matched range gives 1, whatever the drawing did.
int COrvanet::OnDrawDialog(void* pContext, IUIWindow* pWindow, intptr_t, intptr_t)
{
    auto* pCell = static_cast<stCellDrawCtx*>(pContext);
    // The callbacks are static and reach the core through its singleton, so they do nothing while
    // no core exists.
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCell == nullptr || pCore == nullptr)
        return 0;
    for (const DrawRoute* pRoute = kDrawRoutes; pRoute->pfnDraw != nullptr; ++pRoute) {
        if (pCell->nWidgetId >= pRoute->nFirstId && pCell->nWidgetId <= pRoute->nLastId) {
            pRoute->pfnDraw(*pCore, pCell, pWindow);
            return 1;
        }
    }
    return 0;
}

// Of the custom controls only the named screen effect (116) is the core's
// own; members draw theirs (the WuZi battle's through the activity object),
// and the New-Year climb and then the evaluation screen are asked about
// every other one.
int COrvanet::OnCustomControl(void* pContext, IUIWindow* pWindow, intptr_t, intptr_t)
{
    auto* pItem = static_cast<stCustomBufferItem*>(pContext);
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr || pItem == nullptr)
        return 0;
    // Control 116 returns here, so neither the routes, the New-Year climb nor the evaluation
    // screen sees it.
    if (pItem->nCtrlId == kControlNamedEffect)
        return pCore->OnEffectControl(pItem, pWindow);
    // There is no break: every row with this id is called, and the scan goes on.
    for (const ControlRoute* pRoute = kControlRoutes; pRoute->pfnDraw != nullptr; ++pRoute)
        if (pItem->nCtrlId == pRoute->nCtrlId)
            pRoute->pfnDraw(*pCore, pItem, pWindow);
    // Called for each control that gets this far, routed or not; its result is not used.
    pCore->GetNewYearClimb().OnDrawCtrl(pItem, pWindow);
    CEstimation* pEstimation = pCore->GetEstimation();
    // Only the evaluation screen's answer of 1 makes the callback report the control handled.
    return pEstimation && pEstimation->OnCustomControl(pItem, pWindow) == 1 ? 1 : 0;
}

// The koi share looks at every click first; the pulse training takes the
// clicks on its submission slots and the bag items it places. A click
// without a context counts as taken.
int COrvanet::OnItemClick(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pContext == nullptr || pCore == nullptr)
        return 1;
    const auto* pClick = static_cast<const stItemClickCtx*>(pContext);
    // The koi share is reached as the core's member directly; its 1 stops the click before the
    // pulse training sees it.
    if (pCore->m_KoiShare.OnItemClick(pClick) == 1)
        return 1;
    return pCore->m_PulseTrain.OnItemClick(pClick) == 1 ? 1 : 0;
}

int COrvanet::HasSlotTip(void* pContext, IUIWindow* pWindow, intptr_t, intptr_t)
{
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pTip == nullptr || pCore == nullptr)
        return 0;
    // Widgets in this list answer yes at once, setting the record's flag, and no asker is
    // consulted for them.
    for (int nWidget : kWidgetsWithTips) {
        if (pTip->nWidgetId == nWidget) {
            pTip->bHasTip = 1;
            return 1;
        }
    }
    // The askers get the record and the window; this loop sets nothing on the record and stops at
    // the first 1.
    for (const HasTipAsker* pAsk = kHasTipAskers; *pAsk != nullptr; ++pAsk)
        if ((*pAsk)(*pCore, pTip, pWindow) == 1)
            return 1;
    return 0;
}

int COrvanet::GetSlotTip(void* pContext, IUIWindow* pWindow, intptr_t, intptr_t)
{
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    // With no record or no core this answers 1, where HasSlotTip answers 0.
    if (pTip == nullptr || pCore == nullptr)
        return 1;
    // The first row with this id answers, and its result is returned unchanged; an id in no row
    // gives 0.
    for (const TipRoute* pRoute = kTipRoutes; pRoute->pfnTip != nullptr; ++pRoute)
        if (pTip->nWidgetId == pRoute->nWidgetId)
            return pRoute->pfnTip(*pCore, pTip, pWindow);
    return 0;
}

int COrvanet::OnMsgBoxAnswer(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    auto* pAnswer = static_cast<stMsgBoxAnswerCtx*>(pContext);
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    // Only confirmed answers reach the table; any other answer returns 0.
    if (pAnswer == nullptr || pCore == nullptr || !pAnswer->IsConfirmed())
        return 0;
    for (const BoxRoute* pRoute = kBoxRoutes; pRoute->pfnAnswer != nullptr; ++pRoute) {
        if (pAnswer->nBoxId == pRoute->nBoxId) {
            pRoute->pfnAnswer(*pCore, pAnswer);
            return 1;
        }
    }
    return 0;
}

int COrvanet::OnNumberInput(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2)
{
    auto* pInput = static_cast<stNumberInputCtx*>(pContext);
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pInput == nullptr || pCore == nullptr)
        return 0;
    // The first row whose widget the record names gets the input, with the two trailing values
    // passed through; no match gives 0.
    for (const NumberInputRoute* pRoute = kNumberInputRoutes; pRoute->pfnInput != nullptr; ++pRoute)
        if (pInput->IsFor(pRoute->nWidgetId))
            return pRoute->pfnInput(*pCore, pInput, pWindow, v1, v2);
    return 0;
}

// A full cache makes new icons undrawable until old ones expire; a null
// object stays cached for its minute as well.
IItemObject* COrvanet::GetIconItem(int nItemId)
{
    auto it = m_IconItems.find(nItemId);
    if (it != m_IconItems.end()) {
        it->second.uRemainingMs = kIconKeepMs;
        return it->second.pObject;
    }
    // Without the item-logic module nothing is created or cached.
    if (m_pItemLogic == nullptr || m_IconItems.size() >= kMaxIconItems)
        return nullptr;
    // Whatever the host returns is cached, so a later lookup of the same id returns it without
    // asking the host again until its minute runs out.
    IItemObject* pObject = m_pItemLogic->CreateItemObject(nItemId);
    m_IconItems.emplace(nItemId, stIconItem{pObject, kIconKeepMs});
    return pObject;
}

void COrvanet::DrawCountBadge(const stCellDrawCtx& cell, int nNumber, uint32_t uColor)
{
    // Picks the background by digit count: 0 to 9 use the first image, 10 to 99 the second, and
    // anything else, every negative number and 100 upward included, the third.
    IImage* pImage = m_BadgeImages[nNumber >= 0 && nNumber <= 9 ? 0 : nNumber >= 10 && nNumber <= 99 ? 1 : 2];
    if (pImage == nullptr)
        return;
    // Sixteen bytes hold any int in decimal with its sign and terminator.
    char szNumber[16];
    std::snprintf(szNumber, sizeof(szNumber), "%d", nNumber);
    const int nWidth = pImage->GetWidth();
    const int nHeight = pImage->GetHeight();
    // Bottom-right with a 2-pixel margin: a cell at x 10 with width 40 and a 16-pixel image puts
    // the badge at x 32.
    const int nX = cell.rect.x + cell.rect.w - nWidth - 2;
    const int nY = cell.rect.y + cell.rect.h - nHeight - 2;
    // The image is drawn even without a display; the number is then left out.
    pImage->Draw(nX, nY, 0);
    if (m_pDisplay != nullptr)
        m_pDisplay->DrawText(nX, nY, nWidth, nHeight, szNumber, 12, 0, uColor, 5);
}

int COrvanet::DrawIconSlot(stCellDrawCtx* pCell, IUIWindow* pWindow)
{
    if (pCell == nullptr || pWindow == nullptr)
        return 1;
    if (pCell->nWidgetId != kWidgetIconSlot)
        return 0;
    // In the icon slot the variable named for the X offset holds the item id, the Y offset the
    // count, and the loop the badge flag (see WindowVar).
    const int nItemId = ReadVarInt(*pWindow, kVarOffsetX);
    const int nCount = ReadVarInt(*pWindow, kVarOffsetY);
    const bool bBadge = ReadVar(*pWindow, kVarLoop).dValue != 0.0;
    // Item id 0 is an empty slot: no lookup, and the cell is left undrawn.
    IItemObject* pItem = nItemId != 0 ? GetIconItem(nItemId) : nullptr;
    IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr;
    if (pIcon == nullptr)
        return 0;
    pIcon->DrawIcon(pCell, 0, 0, 0, 0, 0, 0, 0);
    // A set badge flag shows the badge even for a count of 0, which then reads 0.
    if (nCount != 0 || bBadge)
        DrawCountBadge(*pCell, nCount, kOpaqueWhite);
    // Returns 0 whether or not the icon was drawn; OnDrawDialog reports the widget handled either
    // way.
    return 0;
}

int COrvanet::GetIconTip(stSlotTipCtx* pTip, IUIWindow* pWindow)
{
    if (pTip == nullptr || pWindow == nullptr)
        return 1;
    if (pTip->nWidgetId != kWidgetIconSlot)
        return 0;
    const double dItemId = ReadVar(*pWindow, kVarOffsetX).dValue;
    // An item id at or below 0.1 leaves the tip empty but still reports it handled.
    if (!(dItemId > 0.1))  // NaN too
        return 1;
    IItemObject* pItem = GetIconItem(TruncateToInt(dItemId));
    IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr;
    // An item without an icon gives no text, yet the answer is still 1.
    if (pIcon != nullptr)
        SetSlotTipText(*pTip, pIcon->GetTipText(nullptr, 0, 0));
    return 1;
}

int COrvanet::GetEvalCountTip(stSlotTipCtx* pTip) const
{
    if (pTip == nullptr)
        return 1;
    // Stays empty unless a branch writes it, so a negative count gives an empty tip.
    char szText[kEvalTipChars + 1] = "";
    // A positive count picks one of two texts by m_bEvalCountCapped; a count of exactly 0 uses a
    // third text, with 0 filled in.
    if (m_nEvalCount > 0 && m_bEvalCountCapped)
        std::snprintf(szText, sizeof(szText), DECODED("本次评价次数已达上限：%d"), m_nEvalCount);
    else if (m_nEvalCount > 0)
        std::snprintf(szText, sizeof(szText), DECODED("本次评价次数：%d"), m_nEvalCount);
    else if (m_nEvalCount == 0)
        std::snprintf(szText, sizeof(szText), DECODED("暂无评价次数：%d"), 0);
    // The text is cut at kEvalTipChars characters.
    SetSlotTipText(*pTip, szText, kEvalTipChars);
    return 1;
}

// The window's properties say which effect to show, where, and for how long;
// the per-frame update ends it and tells the window.
int COrvanet::OnEffectControl(stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    // Any other control, or no effect manager, gives 0 and leaves the timers alone.
    if (pItem == nullptr || pWindow == nullptr || m_pEffectMgr == nullptr || pItem->nCtrlId != kControlNamedEffect)
        return 0;
    stUIRect rect;
    pWindow->GetRect(rect);
    const int nOffsetX = ReadVarInt(*pWindow, kVarOffsetX);
    const int nOffsetY = ReadVarInt(*pWindow, kVarOffsetY);
    // A loop value of 0 becomes -1, which plays until the effect ends.
    int nLoop = ReadVarInt(*pWindow, kVarLoop);
    if (nLoop == 0)
        nLoop = -1;
    // Only the value 1 means play; any other value, 0 or 2 alike, means stopped.
    const bool bPlay = ReadVarInt(*pWindow, kVarPlayFlag) == 1;
    std::string strFile = ReadVar(*pWindow, kVarEffectFile).strValue;
    if (!IsPathInsideFolder(strFile))
        strFile.clear();  // an effect outside the effect folders is refused like none

    // Timers are keyed by the window's name; a window without a name is keyed by an empty name, so
    // all such windows share one timer.
    const std::string strWindow = pWindow->GetName() ? pWindow->GetName() : "";
    auto itTimer = m_NamedTimers.find(strWindow);
    // A window's first draw makes its timer, with no file, no handle and play off.
    if (itTimer == m_NamedTimers.end())
        itTimer = m_NamedTimers.emplace(strWindow, stEffectTimer()).first;
    stEffectTimer& timer = itTimer->second;
    // The running effect is stopped when the window names no file, names a file other than the one
    // kept, or its play flag changed; a changed loop value or offset alone does not stop it.
    if (strFile.empty() || (!timer.strFile.empty() && timer.strFile != strFile) || timer.bActive != bPlay)
        StopNamedEffect(timer);
    // With no file the kept settings are left as they are.
    if (!strFile.empty()) {
        timer.nOffsetX = nOffsetX;
        timer.nOffsetY = nOffsetY;
        timer.nMode = nLoop;
        timer.bActive = bPlay;
        timer.strFile = strFile;
        // With play off the settings are only recorded; no effect is created or played.
        if (!bPlay)
            return 1;
        // A fixed loop value restarts the ten-minute budget on every draw while playing.
        if (nLoop != -1)
            timer.nRemainingMs = kNamedEffectKeepMs;
        // The effect object is created once for the timer and reused on later draws while the file
        // stays the same.
        if (timer.pEffect == nullptr)
            timer.pEffect = m_pEffectMgr->CreateEffect(strFile.c_str(), 0, nLoop, 0, 0.0f, 100);
        // When it plays until the end, the time left becomes the effect's own length on the first
        // play (0 left) or while the timer still holds the ten-minute budget of an earlier fixed
        // loop value: loop 3 and then loop 0 on the same file swaps 600000 for the length.
        if (nLoop == -1 && timer.pEffect != nullptr && (timer.nRemainingMs < 1 || timer.nRemainingMs == kNamedEffectKeepMs))
            timer.nRemainingMs = timer.pEffect->GetLength();
        // Started only once; later draws just move the running handle.
        if (timer.nHandle == -1 && timer.pEffect != nullptr)
            timer.nHandle = m_pEffectMgr->PlayEffect(timer.pEffect, 0, 0, 0);
    }
    // Centred on the window plus the offsets, summed in 64 bits and clamped to int: a window at x
    // 100 with width 50 and offset 10 puts it at x 135.
    if (timer.nHandle != -1)
        m_pEffectMgr->MoveEffect(timer.nHandle, ClampToInt(int64_t{rect.x} + rect.w / 2 + timer.nOffsetX),
                                 ClampToInt(int64_t{rect.y} + rect.h / 2 + timer.nOffsetY));
    // Returns 1 for control 116 even when the window names no file.
    return 1;
}
