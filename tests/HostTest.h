#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include "hostsim/SimHost.h"

// A fresh working folder for the test, removed afterwards.
class ScopedWorkDir
{
public:
    ScopedWorkDir() : m_previous(std::filesystem::current_path())
    {
        char szTemplate[] = "/tmp/nimbra-test-XXXXXX";
        m_path = mkdtemp(szTemplate);
        std::filesystem::current_path(m_path);
    }
    ~ScopedWorkDir()
    {
        std::filesystem::current_path(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

// A text followed by a number ("P7"); appending keeps GCC 12 from a false
// overlap warning that the prefix-first operator+ raises in optimised builds.
inline std::string Numbered(const char* szPrefix, long long nNumber)
{
    return std::string(szPrefix).append(std::to_string(nNumber));
}

// Drives modules the way the host does, in a fresh working folder.
class HostTest : public ::testing::Test
{
protected:
    // Creates, registers and initialises a module.
    template <class T>
    IModule* LoadAndInit(T* (*pfnFactory)(IKernel*, IModuleManager*, const char*), const char* szName)
    {
        IModule* pModule = host.Load(pfnFactory, szName);
        if (pModule != nullptr)
            host.Init(pModule);
        return pModule;
    }

    // The sends recorded so far as "<id> <hex>" lines.
    std::vector<std::string> SentLines() const
    {
        std::vector<std::string> lines;
        for (const SentMessage& msg : host.recorder.sent)
            lines.push_back(std::to_string(msg.nMsgId) + " " + msg.Hex());
        return lines;
    }

    // The UI events fired so far as "<id> <text>" lines.
    std::vector<std::string> FiredLines() const
    {
        std::vector<std::string> lines;
        for (const FiredUIEvent& event : host.recorder.ui)
            lines.push_back(std::to_string(event.nId) + " " + event.strText);
        return lines;
    }

    // The texts of one UI event fired so far, in order.
    std::vector<std::string> Fired(int nEventId) const
    {
        std::vector<std::string> texts;
        for (const FiredUIEvent& event : host.recorder.ui)
            if (event.nId == nEventId)
                texts.push_back(event.strText);
        return texts;
    }

    // The string ids of the tips shown so far, in order.
    std::vector<int> TipIds() const
    {
        std::vector<int> ids;
        for (const ShownTip& tip : host.recorder.tips)
            ids.push_back(tip.nStringId);
        return ids;
    }

    // The tips shown so far: "<string id>", or "<string id> <text>" for a text tip.
    std::vector<std::string> ShownTips() const
    {
        std::vector<std::string> lines;
        for (const ShownTip& tip : host.recorder.tips)
            lines.push_back(tip.bText ? std::to_string(tip.nStringId) + " " + tip.strText : std::to_string(tip.nStringId));
        return lines;
    }

    // How many lines of the host's log hold the text.
    int LogCount(const std::string& strPart) const
    {
        int nCount = 0;
        for (const LogLine& line : host.recorder.logs)
            nCount += line.strText.find(strPart) != std::string::npos ? 1 : 0;
        return nCount;
    }

    // The last item object asked for a tip text with a tooltip context; null when none was.
    SimItemObject* LastItemGivenATipContext()
    {
        SimItemObject* pItem = nullptr;
        for (SimItemObject& item : host.itemLogic.objects)
            if (!item.tipContexts.empty() && item.tipContexts.back() != nullptr)
                pItem = &item;
        return pItem;
    }

    ScopedWorkDir workDir;
    SimHost host;
};
