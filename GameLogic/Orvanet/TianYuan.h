#pragma once
#include <cstdint>
#include "EventMap.h"
#include "ITianYuan.h"
#include "ModuleHelper.h"
#include "kernel.h"

struct lua_State;
class BodyReader;
class IActorMgr;
class IDataTable;
class IGameUI;
class ILoginMgr;
class IRecordLoader;
class IRemindSystem;
class IScript;
class ISync;

// A quiz reply of activity 30: a question, an answer's result or stage values.
struct stMizongData
{
    uint8_t nType = 0;   // 1 about the player, 2 about the partner, 3 a result, 4 stage values
    int64_t nGid = 0;    // the partner (type 2)
    int32_t nValue1 = 0; // question id, result code or first stage value
    int32_t nValue2 = 0; // sent back with the answer, or second stage value

    // The 17 bytes of a reply from its offset on.
    static stMizongData Read(const BodyReader& body, size_t nOffset);
};

// The two-stage partner activity: experience and score gained on map group 39,
// the quiz of map group 43 with its shuffled answers.
// Messages: by its own event rows: 112 category 4, activity 30: activity_msg
//   (MessageRoute.h), then mizong_data (TianYuanQuiz.cpp) into stMizongData;
//   155: activity_notice (TianYuan.cpp); 43: the body is not read.
class CTianYuan : public TModuleHelper<ITianYuan>, public CSingleton<CTianYuan>
{
    DECLARE_EVENT_MAP(CTianYuan)

public:
    static constexpr int kAnswerSlots = 6;

    int Update(int nElapsedMs) override;

    // Lua: the experience text and the score total; the result count.
    int PushGainText(lua_State* L);
    // Lua: asks for the stage's report and ends the first stage.
    void SendActivityRequest();
    // Lua: the current question as a table, or nil; the result count.
    int PushCurrentQuestion(lua_State* L);
    // Lua: sends the answer shown at display position 1..6; other positions send nothing.
    void SelectAnswer(int nPosition);
    // Handles a quiz reply as if the server had sent it.
    void HandleQuizData(const stMizongData& data);

    // The answer number shown at a display position 0..5; 0 for none.
    int AnswerAt(int nPosition) const;
    int AnswerCount() const { return m_nAnswerCount; }

private:
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnEnterMap(const stEvent* pEvent);
    int OnLeaveMap(const stEvent* pEvent);
    int OnProgressMsg(const stEvent* pEvent);
    int OnExpGain(const stEvent* pEvent);
    int OnScoreGain(const stEvent* pEvent);
    // Message 155: the notice of activity 18.
    int OnNoticeMsg(const stEvent* pEvent);
    // Message 112, activity 30: the quiz replies.
    int OnActivityMsg(const stEvent* pEvent);

    void LookUpHostModules(IModuleManager* pManager);
    int CountableGain(const stEvent* pEvent) const;
    void SetNoticeWindow(double dValue);
    void HandleQuestion(const stMizongData& data);
    void HandleAnswerResult(const stMizongData& data);
    void HandleStageValues(const stMizongData& data);
    // The record of the question, or null.
    const void* FindQuestion(int nQuestionId) const;
    // The question file, absent when its records are shorter than a question.
    IDataTable* LoadQuizTable() const;
    void ShuffleAnswers(const BodyReader& question);
    void FillQuestionTable(lua_State* L, const BodyReader& question);

    IGameUI* m_pGameUI = nullptr;
    ISync* m_pSync = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IScript* m_pScript = nullptr;
    bool m_bXianZong = false;  // the first stage (map group 39) runs
    bool m_bMiZong = false;    // the second stage (map group 43) runs
    int64_t m_nExpTotal = 0;
    int32_t m_nScoreTotal = 0;
    IRecordLoader* m_pRecordLoader = nullptr;
    IDataTable* m_pQuizTable = nullptr;  // loaded at init, never unloaded
    int32_t m_aAnswerOrder[kAnswerSlots] = {};
    int8_t m_nAnswerCount = 0;
    stMizongData m_stMizongData;

    using QuizHandler = void (CTianYuan::*)(const stMizongData& data);
    struct QuizRoute
    {
        uint8_t nType;
        QuizHandler pfnHandle;
    };
    static const QuizRoute kQuizRoutes[];
};

// The exported factory.
MODULE_FACTORY ITianYuan* CreateTianYuan(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
