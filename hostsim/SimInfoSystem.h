#pragma once
#include <string>
#include <vector>
#include "IInfoSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The text-output window ("InfoSystem"): every line and notice is recorded.
class SimInfoSystem : public TSimModule<IInfoSystem>
{
public:
    explicit SimInfoSystem(Recorder& recorder) : TSimModule<IInfoSystem>("InfoSystem"), m_recorder(recorder) {}

    void Print(const char* szFormat, ...) override;
    void PrintNotice(const char* szText) override
    {
        notices.push_back(szText ? szText : "");
        m_recorder.Line("notice " + notices.back());
    }

    std::vector<std::string> printed;
    std::vector<std::string> notices;

private:
    Recorder& m_recorder;
};
