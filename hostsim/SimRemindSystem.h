#pragma once
#include <string>
#include "IRemindSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The tip module: records every tip and confirmation box.
class SimRemindSystem : public TSimModule<IRemindSystem>
{
public:
    explicit SimRemindSystem(Recorder& recorder) : TSimModule<IRemindSystem>("RemindSystem"), m_recorder(recorder) {}

    void ShowTip(int nStringId, int nZero) override;
    void ShowTipText(int nType, int nStringId, const char* szFormat, ...) override;
    void ShowConfirm(int nType, int nStringId, void* pOwner, ConfirmAnswer pfn, int a, int b, int c, int d, const char* szFormat, ...) override;
    void ShowTipWithLink(int nType, int nStringId, const stHeadTipsNode* pLink, int nZero, const char* szFormat, ...) override;

    // The confirmation box shown last; its answer function is null before the first.
    struct Confirm
    {
        int nStringId = 0;
        void* pOwner = nullptr;
        ConfirmAnswer pfnAnswer = nullptr;
        std::string strText;
    };
    const Confirm& LastConfirm() const { return m_lastConfirm; }
    // The player answers the last box: its function gets (owner, answer, string id).
    void AnswerConfirm(unsigned char cAnswer);

private:
    // A formatted tip: kept for the tests and a transcript line "<kind><type> <id> <text>".
    void RecordTip(const char* szKind, int nType, int nStringId, const std::string& strText);

    Recorder& m_recorder;
    Confirm m_lastConfirm;
};
