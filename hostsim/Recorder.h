#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A request that crossed to the server: the whole send buffer at send time.
struct SentMessage
{
    int nMsgId = 0;
    int nKind = -1;  // the second sender's kind; -1 for ILoginMgr::SendMessage
    std::vector<uint8_t> body;

    // Lower-case hex pairs up to the last non-zero byte.
    std::string Hex() const;
};

struct FiredUIEvent
{
    int nId = 0;
    std::string strName;
    std::string strText;
};

struct ShownTip
{
    bool bText = false;  // ShowTipText rather than ShowTip
    int nType = 0;
    int nStringId = 0;
    std::string strText;
    bool bLink = false;  // ShowTipWithLink: the link record as given
    int nLinkKind = 0;
    int nLinkId = 0;
    std::string strLinkName;
};

// A confirmation box as shown, with the answer function and its values.
struct ShownConfirm
{
    int nType = 0;
    int nStringId = 0;
    void* pOwner = nullptr;
    void (*pfnAnswer)(void*, unsigned char, int, int, int, int, int) = nullptr;
    int nValue[4] = {};
    std::string strText;
};

struct RaisedEvent
{
    bool bPosted = false;
    int nSender = 0;
    int nCategory = 0;
    int nEventId = 0;
    intptr_t nParam[4] = {};
};

struct LogLine
{
    std::string strCategory;
    std::string strText;
};

// Everything that crossed the host boundary, in order.
class Recorder
{
public:
    std::vector<SentMessage> sent;
    std::vector<FiredUIEvent> ui;
    std::vector<ShownTip> tips;
    std::vector<ShownConfirm> confirms;
    std::vector<RaisedEvent> raised;
    std::vector<LogLine> logs;
    std::vector<std::string> lines;  // the transcript, texts as the host got them (GBK)

    // Called with every transcript line as it is recorded.
    std::function<void(const std::string&)> sink;
    // Called with the line of every draw the modules make (hostsim --draw);
    // without it draws are only kept, never formatted.
    std::function<void(const std::string&)> drawSink;
    // Hands drawSink the line of the DrawCall makeCall() gives, made only when shown.
    template <class MakeCall>
    void ShowDraw(MakeCall makeCall)
    {
        if (drawSink && !quiet)
            drawSink(makeCall().Line());
    }

    // Quiet: no record is kept and nothing is formatted or handed to the
    // sink, so that what a benchmark or fuzzer measures is what the modules
    // spend; crossings are only counted. UI events reach no script handler
    // while quiet.
    bool quiet = false;
    size_t nQuietCrossings = 0;
    // False (counting the crossing) while quiet: the caller records nothing.
    bool Keeps()
    {
        if (!quiet)
            return true;
        ++nQuietCrossings;
        return false;
    }
    // Runs keep() when the recorder keeps: how a stand-in records what the
    // modules did, apart from the state its answers come from.
    template <class Keep>
    void Record(Keep keep)
    {
        if (Keeps())
            keep();
    }

    void Line(std::string strLine);
    void Clear();
};

// The recorder of the stand-in host now alive; null without one.
Recorder* HostRecorder();
// Recorder::Record through the host's recorder, for the stand-ins that hold
// none (made inside others, or by a test or a scenario); always kept without
// a host.
template <class Keep>
void RecordOnHost(Keep keep)
{
    Recorder* pRecorder = HostRecorder();
    if (pRecorder == nullptr)
        keep();
    else
        pRecorder->Record(keep);
}

std::string HexBytes(const uint8_t* pBytes, size_t nCount);
// A transcript text as the program prints it: the host's GBK as UTF-8.
std::string GbkToUtf8(const std::string& strGbk);
