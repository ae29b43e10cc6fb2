#pragma once
#include <vector>
#include "IPetSystem.h"
#include "IReportGate.h"
#include "IResTemplateMgr.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

class SimModuleManager;

// A pet with a settable id.
class SimPet : public IPet
{
public:
    int GetId() override { return nId; }

    int nId = 0;
};

// The pet logic ("PetSystem2.PetSystemLogic"): a pet is out when a test says so.
class SimPetSystemLogic : public TSimModule<IPetSystemLogic>
{
public:
    SimPetSystemLogic() : TSimModule<IPetSystemLogic>("PetSystem2.PetSystemLogic") {}
    IPet* GetCurPet() override { return bHasPet ? &pet : nullptr; }

    SimPet pet;
    bool bHasPet = false;
};

// The actor templates ("ActorSystem.ResTemplateMgr"); nothing is asked of them.
class SimResTemplateMgr : public TSimSecondFace<IResTemplateMgr>
{
public:
    SimResTemplateMgr() : TSimSecondFace<IResTemplateMgr>("ActorSystem.ResTemplateMgr") {}
};

// The report panel: ready when a test says so; every question is counted
// while the recorder keeps.
class SimReportPanel : public IReportPanel
{
public:
    bool IsReportReady() override
    {
        RecordOnHost([&] { ++nQuestions; });
        return bReady;
    }

    bool bReady = false;
    int nQuestions = 0;
};

// The report gate ("ActivitySystem.ReportGate"), reached through its second face.
class SimReportGate : public TSimSecondFace<IReportGate>
{
public:
    SimReportGate() : TSimSecondFace<IReportGate>("ActivitySystem.ReportGate") {}
    IReportPanel* GetReportPanel() override { return bHasPanel ? &panel : nullptr; }

    SimReportPanel panel;
    bool bHasPanel = true;
};

// The host modules of the wave and map-group activity modules besides the shortcut bars.
struct SimActivityServices
{
    SimPetSystemLogic petLogic;
    SimResTemplateMgr resTemplateMgr;
    SimReportGate reportGate;

    // Registers each under its own name.
    void AddTo(SimModuleManager& manager);
};
