#pragma once
#include "IRemindSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The tip module: records every tip and confirmation box.
class SimRemindSystem : public TSimModule<IRemindSystem>
{
public:
    struct Confirm
    {
        int nStringId;
        void* pOwner;
        ConfirmAnswer pfn;
        std::string strText;
    };

    explicit SimRemindSystem(Recorder& recorder) : TSimModule<IRemindSystem>("RemindSystem"), m_recorder(recorder) {}

    void ShowTip(int nStringId, int nZero) override;
    void ShowTipText(int nType, int nStringId, const char* szFormat, ...) override;
    void ShowConfirm(int nType, int nStringId, void* pOwner, ConfirmAnswer pfn, int a, int b, int c, int d, const char* szFormat, ...) override;
    void ShowTipWithLink(int nType, int nStringId, const stHeadTipsNode* pLink, int nZero, const char* szFormat, ...) override;

    // Answers the last confirmation box as the player would.
    bool AnswerConfirm(unsigned char cAnswer);
    const std::vector<Confirm>& Confirms() const { return m_confirms; }

private:
    Recorder& m_recorder;
    std::vector<Confirm> m_confirms;
};
