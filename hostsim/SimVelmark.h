/*
 * Stands in for the achievement module named Velmark. Every title question answers zero, false or
 * an empty text, and the achievement points are a fixed zeroed block. Appearance requests go into
 * a public list that tests read back.
 */
#pragma once
#include <string>
#include <vector>
#include "IVelmark.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// A recording achievement module for tests that need one without the Velmark
// library: it owns no titles and keeps every appearance request while the
// recorder keeps.
class SimVelmark : public TSimModule<IVelmark>
{
public:
    // One appearance request as the caller gave it: the low and high halves of a GID, and the send
    // flag.
    struct AppearanceRequest
    {
        int nGidLow;
        int nGidHigh;
        bool bSend;
    };

    SimVelmark() : TSimModule<IVelmark>("Velmark") {}

    int RegisterEvents(IModuleManager*) override { return 0; }
    int UnregisterEvents(IModuleManager*) override { return 0; }
    int OnEvent(const stEvent*) override { return 0; }
    int Update(int) override { return 0; }

    int HasCurTitle() override { return 0; }
    const char* GetCurTitleName() override { return ""; }
    const char* GetTitleName(int) override { return ""; }
    const char* GetTitleDesc(int) override { return ""; }
    int PostTitleAttributes() override { return 0; }
    // Always the same 84 zeroed bytes owned by this object, so the pointer stays valid as long as
    // the object lives.
    const void* GetAchievePoints() override { return m_abyPoints; }
    int GetTitleOwnerData() override { return 0; }
    bool HasTitle(int) override { return false; }
    std::string GetTitleNameString(int) override { return std::string(); }
    std::string GetTitleDescText(int, int) override { return std::string(); }
    bool IsTitleFieldEqual(int, int) override { return false; }
    bool IsTitleFlagSet(int) override { return false; }
    void RequestAppearance(int nGidLow, int nGidHigh, bool bSend) override
    {
        // Appended in call order, only while the recorder keeps; otherwise the request leaves no
        // trace.
        RecordOnHost([&] { appearanceRequests.push_back({nGidLow, nGidHigh, bSend}); });
    }
    // Both arguments are ignored, so every rank asked for gets the same text, empty until a test
    // sets it.
    std::string GetRankText(int, int) override { return strRankText; }

    std::vector<AppearanceRequest> appearanceRequests;  // every request, in order
    std::string strRankText;                            // what GetRankText answers

private:
    unsigned char m_abyPoints[84] = {};
};
