#pragma once
#include <string>
#include <vector>
#include "IInfoSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The text-output window ("InfoSystem"): every line is recorded.
class SimInfoSystem : public TSimModule<IInfoSystem>
{
public:
    explicit SimInfoSystem(Recorder& recorder) : TSimModule<IInfoSystem>("InfoSystem"), m_recorder(recorder) {}
    void Print(const char* szFormat, ...) override;

    std::vector<std::string> printed;

private:
    Recorder& m_recorder;
};
