#pragma once
#include "GameLogic/Orvanet/ActivityPreview.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "HostTest.h"

// The core created and initialised through the stand-in host; the init's own
// lines are not what these tests look at.
class CoreTest : public HostTest
{
protected:
    void SetUp() override
    {
        COrvanet::ResetFileState();
        CPWorldActivity::ResetFileState();
        CActivityPreview::ResetFileState();
        host.effectMgr.missing.insert("TX62_16800.eff");  // the prayer tree's lasting highlight stays out of the effects seen
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
        host.infoSystem.printed.clear();
    }
    COrvanet* Core() { return COrvanet::GetSingletonPtr(); }
};
