#include "GameLogic/Orvanet/MapGroupGain.h"

namespace {
// Decoded once at load, as every module's constant texts.
const char* const kClockName = DECODED("Sync");
const char* const kReportGateName = DECODED("ActivitySystem.ReportGate");
}  // namespace

const char* GainClockName()
{
    return kClockName;
}

const char* GainReportGateName()
{
    return kReportGateName;
}
