#pragma once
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

    // Answers a recorded confirmation box as the player would; false when there is no such box.
    bool AnswerConfirm(size_t nIndex, unsigned char cAnswer);

private:
    // A formatted tip: kept for the tests and a transcript line "<kind><type> <id> <text>".
    void RecordTip(const char* szKind, int nType, int nStringId, const std::string& strText);

    Recorder& m_recorder;
};
