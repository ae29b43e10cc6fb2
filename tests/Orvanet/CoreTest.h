#pragma once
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
        CPWorldActivity::ResetFileState();
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
        host.infoSystem.printed.clear();
    }
    COrvanet* Core() { return COrvanet::GetSingletonPtr(); }
};
