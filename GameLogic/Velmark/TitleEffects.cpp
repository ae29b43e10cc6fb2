// The title tab's effects and pictures: the new-title popup, the level-up
// effects, the title pictures of widgets 1221 and 1225 and the digit strips.
#include <cstdio>
#include <cstring>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Velmark/Profiler.h"
#include "GameLogic/Velmark/TitleTab.h"
#include "GameLogic/Velmark/Velmark.h"
#include "HostFace.h"
#include "IActorAttach.h"
#include "IActorMgr.h"
#include "IEffectMgr.h"
#include "IImage.h"
#include "IObjectFactory.h"
#include "IScreen.h"
#include "StringDecoder.h"

namespace {
// Cells of this widget show a title picture.
constexpr int kWidgetTitlePicture = 1221;
// Cells of this widget play the new-title popup effect.
constexpr int kWidgetNewTitlePopup = 1225;
// Shown for titles not owned and for records whose picture id is 0.
constexpr int kDefaultPicture = 25000;
// MakePictureResourceId adds the low 16 bits of a picture id to this base.
constexpr int kPictureResourceBase = 0x00CA0000;
constexpr int kUINewTitle = 245;
constexpr int kUINewTitleMessage = 246;
// The horizontal step in pixels from one digit to the next, also used to centre a number in its
// box.
constexpr int kDigitAdvance = 17;
const char kCharacterEffect[] = "TX60_31070.eff";

const char* PictureType()
{
    return DECODED("TitlePicture");
}

// Every effect here is created by name with the same fixed arguments.
IEffect* CreateEffect(IEffectMgr* pEffectMgr, const char* szName)
{
    return pEffectMgr->CreateEffect(szName, 0, -1, 0, 0.0f, 100);
}

// Picture id 0x12345 gives 0x00CA0000 + 0x2345 = 0x00CA2345; bits above 15 are dropped, so ids
// that differ only there share a resource.
int MakePictureResourceId(int nPictureId)
{
    return kPictureResourceBase + (nPictureId & 0xFFFF);
}

// Null when the module, its factory host or the factory is missing.
IObjectFactory* ModuleObjectFactory()
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    IObjFactoryHost* pHost = pModule ? pModule->GetObjFactory() : nullptr;
    return pHost ? pHost->GetFactory() : nullptr;
}

// False only without a screen; both sizes are zeroed first, so a call that sets nothing leaves 0
// rather than the caller's values.
bool ReadScreenSize(IScreen* pScreen, int& nWidth, int& nHeight)
{
    if (pScreen == nullptr)
        return false;
    nWidth = 0;
    nHeight = 0;
    pScreen->GetScreenSize(&nWidth, &nHeight);
    return true;
}
}  // namespace

// Removes the effect of an earlier new title and creates a new one; the handle reset to -1 makes
// the next OnDrawItem play it. Clearing the flag lets that draw announce the title again.
bool CTitleTabDisplay::OnNewTitle(const void* pConfig)
{
    if (m_pEffectMgr != nullptr) {
        if (m_pNewTitleEffect != nullptr && m_hNewTitleEffect != -1)
            m_pEffectMgr->RemoveEffect(m_hNewTitleEffect);
        m_hNewTitleEffect = -1;
        m_pNewTitleEffect = CreateEffect(m_pEffectMgr, DECODED("TX60_31071.eff"));
    }
    m_bNewTitleAnnounced = false;
    // The record is copied, because the popup text is built later in OnDrawItem from this copy
    // rather than from the config.
    BodyReader(pConfig, kConfigSize).Copy(0, m_NewTitle.data(), m_NewTitle.size());
    // False only without a game UI, and by then the record has already been copied.
    if (GameUI() == nullptr)
        return false;
    FireUIEvent(GameUI(), kUINewTitle, "%s", "");
    return true;
}

// Draws the popup cell: the effect sits at a fixed offset from the screen centre, so a 1024 x 768
// screen puts it at (527, 513).
void CTitleTabDisplay::OnDrawItem()
{
    CProfileScope scope(m_Profiler, "CTitleTabDisplay::OnDrawItem");
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    int nWidth = 0;
    int nHeight = 0;
    if (m_pEffectMgr == nullptr || m_pNewTitleEffect == nullptr || pModule == nullptr ||
        !ReadScreenSize(pModule->GetScreen(), nWidth, nHeight))
        return;
    const int nX = nWidth / 2 + 15;
    const int nY = nHeight / 2 + 129;
    // a play the manager refused is tried again on the next draw
    if (m_hNewTitleEffect == -1)
        m_hNewTitleEffect = m_pEffectMgr->PlayEffect(m_pNewTitleEffect, nX, nY, false);
    // the script hears of the title once, whether or not the effect plays
    if (!m_bNewTitleAnnounced) {
        using namespace title_config;
        m_bNewTitleAnnounced = true;
        FormatNewTitleAttrText(m_szText, sizeof(m_szText), m_NewTitle.data() + kAttrEntries);
        const BodyReader record(m_NewTitle.data(), m_NewTitle.size());
        FireUIEvent(GameUI(), kUINewTitleMessage, DECODED("'%s','%s','%s',%d"), record.Text(kName, kNameWidth).c_str(),
                    m_szText, record.Text(kSecondText, kTextWidth).c_str(), record.U16(kPoints));
    }
    // the effect follows a change of the screen size
    if (m_hNewTitleEffect != -1)
        m_pEffectMgr->MoveEffect(m_hNewTitleEffect, nX, nY);
}

// The name is put into the title folder's path; a null name gives null.
IImage* CTitleTabDisplay::LoadImage(const char* szName)
{
    if (szName == nullptr)
        return nullptr;
    char szPath[1280] = {};
    std::snprintf(szPath, sizeof(szPath), DECODED("Res/UIRes/AchieveUI/Title/%s.gsa"), szName);
    return CreateIImageByPath(Display(), szPath, 0, 0, 0);
}

// Each strip is loaded only while its pointer is null, so a failed load is tried again on the next
// call.
void CTitleTabDisplay::LoadDigitImages()
{
    if (m_pDigitImage == nullptr)
        m_pDigitImage = LoadImage(DECODED("title_num"));
    if (m_pDigitImage2 == nullptr)
        m_pDigitImage2 = LoadImage(DECODED("title_num2"));
}

// A nonzero nStrip selects the second strip. With a box given, the number is centred as if every
// character took 17 pixels: a box 100 wide and 3 characters move nX by (100 - 51) / 2 = 24.
void CTitleTabDisplay::DrawNumber(int nBoxWidth, int nBoxHeight, int nX, int nY, const char* szText, int nLength,
                                  int nStrip, bool bColoured, uint32_t uColor)
{
    IImage* pStrip = nStrip != 0 ? m_pDigitImage2 : m_pDigitImage;
    if (szText == nullptr || nLength <= 0 || pStrip == nullptr)
        return;
    if (nBoxWidth != 0 && nBoxHeight != 0) {
        nX += (nBoxWidth - kDigitAdvance * nLength) / 2;
        nY += (nBoxHeight - pStrip->GetHeight()) / 2;
    }
    const int nFrames = pStrip->GetFrameCount();
    // Drawing stops at nLength or at the terminator, whichever comes first.
    for (int i = 0; i < nLength && szText[i] != '\0'; ++i) {
        const auto it = m_DigitFrames.find(szText[i]);
        if (it == m_DigitFrames.end() || it->second >= nFrames)
            continue;  // not drawn, and no advance
        // The blend mode is switched on only around each tinted digit and switched off after it.
        if (bColoured) {
            pStrip->SetBlendMode(true);
            pStrip->DrawTinted(nX, nY, uColor, it->second);
            pStrip->SetBlendMode(false);
        } else {
            pStrip->Draw(nX, nY, it->second);
        }
        nX += kDigitAdvance;
    }
}

// Cells of any other widget draw nothing here.
void CTitle::OnDrawItem(const stCellDrawCtx& cell)
{
    if (cell.nWidgetId == kWidgetTitlePicture)
        DrawTitlePicture(cell);
    else if (cell.nWidgetId == kWidgetNewTitlePopup)
        m_Display.OnDrawItem();
}

// Titles not owned show the default picture; the owned records of a category
// stand in the order of the list's items, worn title first.
void CTitle::DrawTitlePicture(const stCellDrawCtx& cell)
{
    CProfileScope scope(m_Profiler, "CTitle::OnDraw_TITLEPIC");
    int nPictureId = kDefaultPicture;
    const int nCell = cell.nCellIndex;
    // Cell -1 stands for the newest title and skips the owned check below.
    const int nTitleId = nCell == -1 ? m_nNewestTitleId : m_Owned.IdAt(m_nCurCategory, nCell);
    if (m_pTitleTable != nullptr && (nCell == -1 || m_Owned.Contains(m_nCurCategory, nTitleId))) {
        if (const void* pConfig = GetTitleRecord(nTitleId)) {
            // The picture id is read as an i32 from the record; 0 keeps the default picture.
            const int nOwnPicture = BodyReader(pConfig, title_config::kRecordSize).I32(title_config::kPictureId);
            if (nOwnPicture != 0)
                nPictureId = nOwnPicture;
        }
    }
    if (ITitlePicture* pPicture = GetPicture(nPictureId))
        pPicture->DrawCell(&cell, 1, 0, -1);
}

// The pictures are cached by picture id; a new picture gets its resource once and is reused by
// later draws.
ITitlePicture* CTitle::GetPicture(int nPictureId)
{
    const auto it = m_Pictures.find(nPictureId);
    if (it != m_Pictures.end())
        return it->second;
    IObjectFactory* pFactory = ModuleObjectFactory();
    ITitlePicture* pPicture = pFactory ? FactoryObjectFace<ITitlePicture>(pFactory->Create(PictureType())) : nullptr;
    if (pPicture == nullptr)
        return nullptr;  // not cached: the next draw tries again
    pPicture->SetResource(MakePictureResourceId(nPictureId));
    m_Pictures[nPictureId] = pPicture;
    return pPicture;
}

// Each cached picture that has a factory handle is destroyed through the factory; the map is
// cleared even without a factory.
void CTitle::ReleasePictures()
{
    IObjectFactory* pFactory = ModuleObjectFactory();
    for (const auto& entry : m_Pictures)
        if (IFactoryObject* pObject = FactoryHandleOf(entry.second); pObject != nullptr && pFactory != nullptr)
            pFactory->Destroy(PictureType(), pObject->GetHandle());
    m_Pictures.clear();
}

// Needs the effect manager, module, actor attach, actor manager, screen and main actor, and
// otherwise does nothing. It attaches one effect to the main actor's model and plays a second 134
// pixels above the screen centre.
void CTitle::PlayLevelUpEffects()
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    if (m_pEffectMgr == nullptr || pModule == nullptr || pModule->GetActorAttach() == nullptr ||
        pModule->GetActorMgr() == nullptr)
        return;
    int nWidth = 0;
    int nHeight = 0;
    if (!ReadScreenSize(pModule->GetScreen(), nWidth, nHeight))
        return;
    IActor* pActor = pModule->GetActorMgr()->GetMainActor();
    if (pActor == nullptr)
        return;
    if (IEffect* pEffect = CreateEffect(m_pEffectMgr, kCharacterEffect)) {
        if (IModelObject* pModel = HostFace<IModelObject>(pActor->GetModelObject()))
            pModule->GetActorAttach()->AttachEffect(pEffect, pModel->GetAttachPoint(3, 0, 1, 0));
    }
    // Here a handle of 0 means no effect, unlike the popup's -1; an earlier level-up effect is
    // removed before the new one plays.
    if (m_hLevelUpEffect != 0) {
        m_pEffectMgr->RemoveEffect(m_hLevelUpEffect);
        m_hLevelUpEffect = 0;
        m_pLevelUpEffect = nullptr;
    }
    m_pLevelUpEffect = CreateEffect(m_pEffectMgr, DECODED("TX60_31072.eff"));
    if (m_pLevelUpEffect != nullptr)
        m_hLevelUpEffect = m_pEffectMgr->PlayEffect(m_pLevelUpEffect, nWidth / 2, nHeight / 2 - 134, true);
}

// Removes the level-up effect once it reports finished; does nothing while it plays or when there
// is none.
void CTitle::EndFinishedLevelUpEffect()
{
    if (m_hLevelUpEffect == 0 || m_pEffectMgr == nullptr || m_pLevelUpEffect == nullptr || !m_pLevelUpEffect->IsFinished())
        return;
    m_pEffectMgr->RemoveEffect(m_hLevelUpEffect);
    m_hLevelUpEffect = 0;
    m_pLevelUpEffect = nullptr;
}
