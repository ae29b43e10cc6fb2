#pragma once
#include <array>
#include <string>
#include <vector>
#include "IActorAttach.h"
#include "IObjectFactory.h"
#include "IPopupHold.h"
#include "IScreen.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimEffects.h"
#include "hostsim/SimModule.h"
#include "hostsim/StableList.h"

// The popup hold ("UISystem.PopupHold"): holds while a test says so.
class SimPopupHold : public TSimModule<IPopupHold>
{
public:
    SimPopupHold() : TSimModule<IPopupHold>("UISystem.PopupHold") {}
    bool IsHolding() override { return bHolding; }

    bool bHolding = false;
};

// The screen ("Screen"): a settable size.
class SimScreen : public TSimModule<IScreen>
{
public:
    SimScreen() : TSimModule<IScreen>("Screen") {}
    void GetScreenSize(int* pnWidth, int* pnHeight) override
    {
        *pnWidth = nWidth;
        *pnHeight = nHeight;
    }

    int nWidth = 1024;
    int nHeight = 768;
};

// Effects attached to the player's character ("ActorSystem.ActorAttach"),
// kept while the recorder keeps; a transcript line "effect <file> attached at
// <point>" for each.
class SimActorAttach : public TSimSecondFace<IActorAttach>
{
public:
    struct Attach
    {
        std::string strFile;
        int nAttachPoint;
    };

    SimActorAttach(Recorder& recorder, const SimEffectMgr& effectMgr)
        : TSimSecondFace<IActorAttach>("ActorSystem.ActorAttach"), m_recorder(recorder), m_effectMgr(effectMgr)
    {
    }
    void AttachEffect(IEffect* pEffect, int nAttachPoint) override;

    std::vector<Attach> attaches;

private:
    Recorder& m_recorder;
    const SimEffectMgr& m_effectMgr;
};

// A title picture the object factory made: its resource, and the cells it drew
// while the recorder keeps.
class SimTitlePicture final : public IFactoryObject, public ITitlePicture
{
public:
    SimTitlePicture(int nHandle, Recorder& recorder) : nHandle(nHandle), m_recorder(recorder) {}
    int GetHandle() override { return nHandle; }
    void SetResource(int nId) override;
    void DrawCell(const void* pDrawCtx, int a, int b, int c) override;

    int nHandle;
    int nResourceId = 0;
    std::vector<int> drawnCells;  // the cell index of each draw
    std::vector<std::array<int, 3>> drawArgs;

private:
    Recorder& m_recorder;
};

// The object factory host ("ActorSystem.ObjFactory"): pictures by type name,
// handles from 1 on; the types made and the handles destroyed while the
// recorder keeps.
class SimObjFactory : public TSimModule<IObjFactoryHost>, public IObjectFactory
{
public:
    explicit SimObjFactory(Recorder& recorder)
        : TSimModule<IObjFactoryHost>("ActorSystem.ObjFactory"), m_recorder(recorder)
    {
    }
    IObjectFactory* GetFactory() override { return bHasFactory ? this : nullptr; }
    IFactoryObject* Create(const char* szTypeName) override;
    using TSimModule<IObjFactoryHost>::Destroy;  // the module's own, beside the factory's
    void Destroy(const char* szTypeName, int nHandle) override;

    bool bHasFactory = true;
    bool bCanCreate = true;
    std::vector<std::string> createdTypes;
    StableList<SimTitlePicture> pictures;  // kept in place, in creation order
    std::vector<int> destroyed;

private:
    Recorder& m_recorder;
};
