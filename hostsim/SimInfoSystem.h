#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "IInfoSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The text-output window ("InfoSystem"): every line and notice is recorded
// while the recorder keeps.
class SimInfoSystem : public TSimModule<IInfoSystem>
{
public:
    explicit SimInfoSystem(Recorder& recorder) : TSimModule<IInfoSystem>("InfoSystem"), m_recorder(recorder) {}

    void Print(const char* szFormat, ...) override;
    void PrintNotice(const char* szText) override
    {
        if (!m_recorder.Keeps())
            return;
        notices.push_back(szText ? szText : "");
        m_recorder.Line("notice " + notices.back());
    }

    void PrintText(const char* szText) override;
    int64_t GetRoleIdByName(const char* szName, bool* pbFlag, int) override;
    int64_t GetRoleIdByPair(int nFirst, int nSecond, bool* pbFlag) override;
    void PrintF(const char* szFormat, ...) override;
    void NotifyRole(int64_t nRoleId, int a, int b) override
    {
        m_recorder.Record([&] { roleNotices.push_back({nRoleId, a, b}); });
    }
    const char* GetRoleText(int64_t nRoleId) override
    {
        auto it = roleTexts.find(nRoleId);
        return it != roleTexts.end() ? it->second.c_str() : nullptr;
    }
    // Replaces in place as far as the buffer holds; every call is counted
    // while the recorder keeps.
    void ReplaceText(char* szText, int nSize, const char* szFrom, const char* szTo) override;
    int nReplaceCalls = 0;

    std::vector<std::string> printed;
    // The texts of PrintF alone (they are in printed too).
    std::vector<std::string> printedF;
    // Roles the window knows, by name and by a pair of values.
    std::map<std::string, int64_t> roleIdsByName;
    std::map<std::pair<int, int>, int64_t> roleIdsByPair;
    std::vector<std::string> notices;
    struct RoleNotice
    {
        int64_t nRoleId;
        int a;
        int b;
    };
    std::vector<RoleNotice> roleNotices;      // every role notified, in order
    std::map<int64_t, std::string> roleTexts;  // what GetRoleText answers, by role id

private:
    Recorder& m_recorder;
};
