// The clearance chest: the team that cleared the instance wins it, and its
// winner may open it for gold or give it up.
#include "GameLogic/Orvanet/Estimation.h"

#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "ITeamLogic.h"

namespace {
constexpr int kMsgPWorld = 43;
constexpr int kChestAnswerRequest = 17;
constexpr int kBoxOpenChest = 55306;
constexpr int kTipTypeConfirm = 12;
constexpr int kTipOwnText = 53000;
constexpr int kUIEventHeroRewardText = 401;
constexpr int kChestTable = 73;
constexpr int32_t kChestRecordKey = 3122;
constexpr size_t kChestRecordSize = 604;
constexpr size_t kChestCosts = 128;
constexpr size_t kChestItems = 268;
constexpr int kChestStarCount = 84;
constexpr size_t kTextSize = 260;
}  // namespace

// The name is the team leader's; alone, the player's own.
void CEstimation::ShowChestWinner()
{
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    if (pMain == nullptr || m_pGameUI == nullptr || m_pResourceMgr == nullptr || m_pItemLogic == nullptr)
        return;
    ITeamLogic* pTeamLogic = FindTeamLogic();
    ITeam* pTeam = pTeamLogic ? pTeamLogic->GetTeam() : nullptr;
    const char* szName = pTeam && pTeam->IsValid() ? pTeam->GetLeaderName() : pMain->GetName();
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kChestTable, kChestRecordSize);
    const void* pRecord = pTable ? pTable->Find(&kChestRecordKey, sizeof(kChestRecordKey)) : nullptr;
    if (pRecord == nullptr)
        return;
    const BodyReader record(pRecord, kChestRecordSize);
    const int nStars = AppliedStars();
    int nItemId = 0;
    m_nChestCost = 0;
    if (nStars >= 0 && nStars < kChestStarCount) {
        nItemId = record.I32(kChestItems + 4 * nStars);
        m_nChestCost = record.I32(kChestCosts + 4 * nStars);
    }
    if (m_pChestItem != nullptr)
        m_pChestItem->Release();
    m_pChestItem = nItemId != 0 ? m_pItemLogic->CreateItemObject(nItemId) : nullptr;
    if (szName == nullptr)
        return;
    char szText[kTextSize];
    FormatGbkText(szText, "恭喜/C30%s /C00的小队获得了/C34 %d★ /C00的通关宝箱！\n获得宝箱的玩家需要花费 %d 金子来开启宝箱！\n",
                  szName, nStars, m_nChestCost);
    FireUIEvent(m_pGameUI, kUIEventHeroRewardText, "%d, '%s'", 1, szText);
}

void CEstimation::AskOpenChest()
{
    if (IRemindSystem* pRemind = RemindSystem())
        pRemind->ShowConfirm(kTipTypeConfirm, kBoxOpenChest, this, &CEstimation::OnOpenChestAnswer, 0, 0, 0, 0,
                             "%d★ %d", AppliedStars(), m_nChestCost);
}

// The box may be answered after the screen object is gone: only the living
// one is taken as its owner.
void CEstimation::OnOpenChestAnswer(void* pOwner, unsigned char cAnswer, int nStringId, int, int, int, int)
{
    CEstimation* pEstimation = GetSingletonPtr();
    if (nStringId != kBoxOpenChest || pOwner == nullptr || pOwner != pEstimation || cAnswer == 0)
        return;
    if (pEstimation->m_pItemLogic == nullptr)
        return;
    if (int64_t{pEstimation->m_pItemLogic->GetGold()} < pEstimation->m_nChestCost) {
        if (IRemindSystem* pRemind = pEstimation->RemindSystem())
            pRemind->ShowTipText(0, kTipOwnText, "不足%d金子无法开启%d★通关宝箱", pEstimation->m_nChestCost,
                                 pEstimation->AppliedStars());
        return;
    }
    pEstimation->SendChestAnswer(cAnswer);
}

// Message 43 type 17: open the clearance chest, or give it up.
void CEstimation::SendChestAnswer(uint8_t uAnswer)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kChestAnswerRequest)  // 0 u8: type
        .U8(uAnswer)             // 1 u8: non-zero open, 0 give up
        .Send(kMsgPWorld);
}
