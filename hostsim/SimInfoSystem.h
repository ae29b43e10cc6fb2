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
    SimInfoSystem() : TSimModule<IInfoSystem>("InfoSystem") {}
    void Print(const char* szFormat, ...) override;
    // Lines also go to the host's transcript from now on.
    void RecordTo(Recorder& recorder) { m_pRecorder = &recorder; }

    std::vector<std::string> printed;

private:
    Recorder* m_pRecorder = nullptr;
};
