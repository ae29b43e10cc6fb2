#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "IActorAttach.h"
#include "IActorMgr.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// A character's model object: the attach point it answers and, while the
// recorder keeps, the queries it got.
class SimModelObject : public TSimSecondFace<IModelObject>
{
public:
    SimModelObject() : TSimSecondFace<IModelObject>("Model") {}
    int GetAttachPoint(int a, int b, int c, int d) override
    {
        RecordOnHost([&] { queries.push_back({a, b, c, d}); });
        return nAttachPoint;
    }
    bool IsReady() override { return bReady; }

    int nAttachPoint = 12;
    bool bReady = true;
    std::vector<std::array<int, 4>> queries;
};

// An effect instance that plays until a test ends it.
class SimSceneEffect : public ISceneEffect
{
public:
    bool IsPlaying() override { return bPlaying; }

    bool bPlaying = true;
};

// The face an actor hands out; the id face sits one table pointer before it.
class SimSceneObjectFace : public ISceneObject
{
public:
    virtual ~SimSceneObjectFace() = default;
    bool IsInState(int nState) override { return states.count(nState) != 0; }
    ISceneEffect* GetPlayingEffect(int nHandle) override
    {
        auto it = effects.find(nHandle);
        return it != effects.end() ? &it->second : nullptr;
    }

    std::map<int, bool> states;            // the states the object is in
    std::map<int, SimSceneEffect> effects;  // effect instances by play handle
};

// A scene object with its id face first.
class SimSceneObject : public ISceneObjectId, public SimSceneObjectFace
{
public:
    int GetSceneObjectId() override { return nId; }
    ISceneObject* AsSceneObject() { return static_cast<SimSceneObjectFace*>(this); }

    int nId = 7001;
};

// A status with a settable value and remaining time.
class SimStatus : public IStatus
{
public:
    int GetValue() override { return nValue; }
    int GetRemainTime() override { return nRemainMs; }
    int GetParam(int nIndex) override
    {
        auto it = params.find(nIndex);
        return it == params.end() ? 0 : it->second;
    }

    int nValue = 0;
    int nRemainMs = 0;
    std::map<int, int> params;  // parameters by index; others read 0
};

// The statuses an actor carries, by id, and the states they give; adds and
// removals are kept while the recorder keeps; TestState answers by state (1
// when not set).
class SimStatusList : public IStatusList
{
public:
    IStatus* FindStatus(int nStatusId) override
    {
        auto it = statuses.find(nStatusId);
        return it != statuses.end() ? &it->second : nullptr;
    }
    bool TestStatus(int nStatus) override { return statuses.count(nStatus) != 0; }
    bool HasState(int nStatus) override { return states.count(nStatus) != 0; }
    int AddStatus(int nStatus, int, int, int, int) override
    {
        RecordOnHost([&] { added.push_back(nStatus); });
        return nAddResult;
    }
    int RemoveStatus(int nStatus) override
    {
        RecordOnHost([&] { removed.push_back(nStatus); });
        return nRemoveResult;
    }
    int TestState(int nState, int, int, int, int) override
    {
        auto it = stateAnswers.find(nState);
        return it == stateAnswers.end() ? 1 : it->second;
    }
    // The status with that id and remaining time (replacing an earlier one).
    void Add(int nStatusId, int nRemainMs) { statuses[nStatusId].nRemainMs = nRemainMs; }

    std::map<int, SimStatus> statuses;
    std::set<int> states;
    std::vector<int> added;
    std::vector<int> removed;
    int nAddResult = 1;
    int nRemoveResult = 1;
    std::map<int, int> stateAnswers;
};

// How an actor is shown: a settable figure handle, and the modes the modules
// set while the recorder keeps.
class SimActorAppearance : public IActorAppearance
{
public:
    void SetMode(int nNewMode) override
    {
        RecordOnHost([&] { modes.push_back(nNewMode); });
    }
    int GetFigureHandle() override { return nFigureHandle; }

    std::vector<int> modes;  // every mode set, in order
    int nFigureHandle = 9001;
};

// A character: a settable name and GID, the VIP level and title the modules
// set, its scene object and statuses; only the player's own answers
// IsMainPlayer. How often levels and titles were set, the modes and the
// leader marks are kept while the recorder keeps.
class SimActor final : public IActor
{
public:
    const char* GetName() override { return strName.c_str(); }
    void SetVipLevel(int nLevel) override
    {
        nVipLevel = nLevel;
        RecordOnHost([&] { ++nVipLevelSets; });
    }
    ISceneObject* GetSceneObject() override { return bHasSceneObject ? sceneObject.AsSceneObject() : nullptr; }
    int64_t GetGid() override { return nGid; }
    int GetAttr(int nAttr, int) override
    {
        auto it = attrs.find(nAttr);
        return it == attrs.end() ? 0 : it->second;
    }
    void GetPosition(int& nOutX, int& nOutY) override
    {
        nOutX = nX;
        nOutY = nY;
    }
    bool IsBusy() override { return bBusy; }
    int GetKind() override { return nKind; }
    bool IsVisible() override { return bVisible; }
    int GetTemplateId() override { return nTemplateId; }
    void SetTitle(int nTitleId, const char* szText) override
    {
        nTitleShown = nTitleId;
        strTitleText = szText ? szText : "";
        RecordOnHost([&] { ++nTitleSets; });
    }
    IModule* GetModelObject() override { return bHasModel ? model.AsModule() : nullptr; }
    IStatusList* GetStatusList() override { return bHasStatusList ? &statusList : nullptr; }
    bool IsMainPlayer() override { return bMainPlayer; }
    void SetMode(int nNewMode) override
    {
        RecordOnHost([&] { modes.push_back(nNewMode); });
    }
    IActorAppearance* GetAppearance() override { return bHasAppearance ? &appearance : nullptr; }
    int GetCamp() override { return nCamp; }
    int GetMapId() override { return nMapId; }
    void GetTilePos(int& nOutX, int& nOutY) override
    {
        nOutX = nTileX;
        nOutY = nTileY;
    }
    bool CheckState() override { return bStateOk; }
    void ShowLeaderMark(int nMode) override
    {
        RecordOnHost([&] { leaderMarks.push_back(nMode); });
    }
    int GetGroupNo() override { return nGroupNo; }

    // Carries the status with that value.
    void SetStatus(int nStatusId, int nValue) { statusList.statuses[nStatusId].nValue = nValue; }
    int GetActorClass() override { return nActorClass; }
    int GetId() override { return nId; }
    void SetName(const char* szName) override { strName = szName ? szName : ""; }
    void SetNameMode(int nMode) override { nNameMode = nMode; }
    int GetGender() override { return nGender; }
    void SetAttr(int nAttr, int nValue) override { attrs[nAttr] = nValue; }
    int GetHeadId() override { return nHeadId; }
    int GetAppearanceFlag() override { return nAppearanceFlag; }
    int GetFreeHeadChange() override { return nFreeHeadChange; }
    const char* GetGenderLockText() override { return strGenderLockText.c_str(); }
    // The 19 entries of 257 bytes, each with its item id at byte 11.
    void GetWearList(void* pWearList) override
    {
        auto* pBytes = static_cast<uint8_t*>(pWearList);
        std::fill(pBytes, pBytes + kWearListSize, uint8_t{0});
        for (size_t i = 0; i < wornItemIds.size() && i < kWearSlots; ++i)
            for (int b = 0; b < 4; ++b)
                pBytes[11 + 257 * i + b] = static_cast<uint8_t>(uint32_t(wornItemIds[i]) >> (8 * b));
    }
    static constexpr size_t kWearListSize = 4888;
    static constexpr size_t kWearSlots = 19;

    std::string strName = "Player";
    int nVipLevel = -1;     // -1 until a module sets it
    int nVipLevelSets = 0;  // how often a module set it
    SimSceneObject sceneObject;
    bool bHasSceneObject = true;
    int64_t nGid = 0;
    std::map<int, int> attrs{{103, 30}};  // level 30
    int nX = 0;
    int nY = 0;
    bool bBusy = false;
    int nKind = 1;
    bool bVisible = true;
    int nTemplateId = 0;
    int nTitleShown = -1;     // -1 until a module sets a title
    std::string strTitleText;
    int nTitleSets = 0;
    SimModelObject model;
    bool bHasModel = true;
    SimStatusList statusList;
    bool bHasStatusList = true;
    bool bMainPlayer = false;
    std::vector<int> modes;  // every mode set, in order
    SimActorAppearance appearance;
    bool bHasAppearance = true;
    int nActorClass = 1;
    int nId = 0;
    int nNameMode = 0;  // the last mode a module set
    int nCamp = 0;
    int nMapId = 0;
    int nGender = 1;
    int nHeadId = 0;
    int nAppearanceFlag = 0;
    int nFreeHeadChange = 0;
    std::string strGenderLockText;
    std::vector<int> wornItemIds;  // the item id of each worn entry, in order (0: empty)
    int nTileX = 0;
    int nTileY = 0;
    bool bStateOk = true;  // what CheckState answers
    std::vector<int> leaderMarks;  // every leader mark shown, in order
    int nGroupNo = 1;
};

// The actor manager ("ActorSystem.ActorMgr"), reached through its second face;
// what the modules set and asked of it is kept while the recorder keeps.
class SimActorMgr : public TSimSecondFace<IActorMgr>
{
public:
    SimActorMgr() : TSimSecondFace<IActorMgr>("ActorSystem.ActorMgr") { mainActor.bMainPlayer = true; }
    IActor* GetMainActor() override { return bHasMainActor ? &mainActor : nullptr; }
    int GetCurMapId() override { return nCurMapId; }
    unsigned char GetActorFlag() override { return cFlag; }
    bool IsInNormalScene() override { return bNormalScene; }
    IActor* GetActor(int nActorId) override
    {
        if (nActorId == nMainActorId)
            return GetMainActor();
        auto it = actors.find(nActorId);
        return it != actors.end() ? it->second.get() : nullptr;
    }
    IActor* GetActorByGid(int nLow, int nHigh) override
    {
        const int64_t nGid = int64_t(uint64_t(uint32_t(nLow)) | uint64_t(uint32_t(nHigh)) << 32);
        if (bHasMainActor && mainActor.nGid == nGid)
            return &mainActor;
        for (auto& entry : actors)
            if (entry.second->nGid == nGid)
                return entry.second.get();
        return nullptr;
    }
    void SetMode(int nNewMode) override
    {
        RecordOnHost([&] { modes.push_back(nNewMode); });
    }
    // The characters a test listed for the filter, in that order; for other
    // filters every character in the scene, in the order of their ids.
    // GetActorAt walks the list counted last.
    int GetActorCount(int nKinds, int nExclude, int nFlags) override
    {
        auto it = filterLists.find({nKinds, nExclude, nFlags});
        m_pCounted = it != filterLists.end() ? &it->second : nullptr;
        return m_pCounted ? static_cast<int>(m_pCounted->size()) : static_cast<int>(actors.size());
    }
    IActor* GetActorAt(int nIndex) override
    {
        if (m_pCounted != nullptr) {
            if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_pCounted->size())
                return nullptr;
            return GetActor((*m_pCounted)[static_cast<size_t>(nIndex)]);
        }
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= actors.size())
            return nullptr;
        return std::next(actors.begin(), nIndex)->second.get();
    }
    void RefreshActor(IActor* pActor) override
    {
        RecordOnHost([&] { refreshed.push_back(pActor); });
    }

    void ApplyActorName(IActor* pActor) override
    {
        RecordOnHost([&] { appliedNames.push_back(pActor); });
    }
    IActor* FindActorByName(const char* szName) override
    {
        const std::string strName = szName ? szName : "";
        for (auto& entry : actors)
            if (entry.second->strName == strName)
                return entry.second.get();
        return nullptr;
    }
    void SelectTarget(int nActorId) override
    {
        RecordOnHost([&] { selectedTargets.push_back(nActorId); });
    }
    void FocusActor(IActor* pActor, int nMode, int nZero) override
    {
        RecordOnHost([&] { focuses.push_back({pActor, nMode, nZero}); });
    }
    int GetTargetActorId() override { return nTargetActorId; }

    // A character in the scene under that id (replacing an earlier one).
    SimActor& AddActor(int nActorId)
    {
        actors[nActorId] = std::make_unique<SimActor>();
        actors[nActorId]->nId = nActorId;
        return *actors[nActorId];
    }
    // The character leaves the scene.
    void RemoveActor(int nActorId) { actors.erase(nActorId); }

    SimActor mainActor;
    int nMainActorId = -1;  // the id GetActor knows the player by; -1: none
    int nTargetActorId = -1;  // the player's target; -1: none
    int nCurMapId = 0;
    bool bHasMainActor = true;
    unsigned char cFlag = 0;
    bool bNormalScene = true;
    std::map<int, std::unique_ptr<SimActor>> actors;
    std::vector<int> modes;           // every manager mode set, in order
    std::vector<IActor*> refreshed;  // every character refreshed, in order
    std::vector<IActor*> appliedNames;  // the actors whose names a module applied, in order
    struct Focus
    {
        IActor* pActor;
        int nMode;
        int nZero;
    };
    std::vector<int> selectedTargets;  // every target selected, in order
    std::vector<Focus> focuses;        // every camera focus, in order
    // Actor ids listed by a filter (kinds, exclude, flags).
    std::map<std::array<int, 3>, std::vector<int>> filterLists;

private:
    const std::vector<int>* m_pCounted = nullptr;
};
