#pragma once
#include <string>
#include <vector>
#include "IInfoSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The text-output window: records every notice line.
class SimInfoSystem : public TSimModule<IInfoSystem>
{
public:
    explicit SimInfoSystem(Recorder& recorder) : TSimModule<IInfoSystem>("InfoSystem"), m_recorder(recorder) {}

    void PrintNotice(const char* szText) override
    {
        notices.push_back(szText ? szText : "");
        m_recorder.Line("notice " + notices.back());
    }

    std::vector<std::string> notices;

private:
    Recorder& m_recorder;
};
