#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "HostTest.h"
#include "RecordBytes.h"
#include "hostsim/SimVelmark.h"

// The core with its activity object, a recording achievement module beside it.
class PWorldActivityTest : public HostTest
{
protected:
    void SetUp() override
    {
        CPWorldActivity::ResetFileState();
        host.manager.AddHostModule("Velmark", &velmark);
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
        host.infoSystem.printed.clear();
    }

    CPWorldActivity& Activity() { return *COrvanet::GetSingletonPtr()->GetPWorldActivity(); }

    // A message-112 reply of a category: result, then the data from byte 3.
    static RecordBytes Reply(int nCategory, size_t nSize, int nResult = 0)
    {
        RecordBytes body(nSize);
        body.Int(0, nCategory, 1).Int(1, nResult, 2);
        return body;
    }
    // A message-43 body: result and type, the data from byte 3.
    static RecordBytes PWorld(int nType, size_t nSize, int nResult = 0)
    {
        RecordBytes body(nSize);
        body.Int(0, nResult, 2).Int(2, nType, 1);
        return body;
    }

    // Draws a custom control of the core in a window at (left, top).
    void DrawControl(int nCtrlId, int nLeft = 100, int nTop = 200, int nWidth = 214, int nHeight = 114)
    {
        window.rect = {nLeft, nTop, nWidth, nHeight};
        stCustomBufferItem item{nCtrlId};
        host.gameUI.InvokeCallback(22, nCtrlId, &item, &window);
    }
    // The image draws whose path ends with the name.
    std::vector<ImageDraw> DrawsOf(const std::string& strName) const
    {
        std::vector<ImageDraw> draws;
        for (const ImageDraw& draw : host.images.draws)
            if (draw.strPath.size() >= strName.size() &&
                draw.strPath.compare(draw.strPath.size() - strName.size(), strName.size(), strName) == 0)
                draws.push_back(draw);
        return draws;
    }

    SimVelmark velmark;
    SimWindow window;
};
