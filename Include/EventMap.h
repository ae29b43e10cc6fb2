#pragma once
#include "IModule.h"
#include "host/IModuleManager.h"

// One row of a module class's event map; 0 in a field matches any value.
template <class C>
struct stEventMapEntry
{
    int nCategory;
    int nEventId;
    int (C::*pfnHandler)(const stEvent* pEvent);
};

// The map header; every map of the system is a root map.
template <class C>
struct stEventMap
{
    const stEventMap<C>* (*pfnGetBaseMap)();
    const stEventMapEntry<C>* pEntries;
};

// The one walk behind RegisterEvents / UnregisterEvents of every module class.
template <class C, class Visit>
void WalkEventMap(const stEventMap<C>* pMap, Visit visit)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
        for (const stEventMapEntry<C>* pRow = pMap->pEntries; pRow->pfnHandler != nullptr; ++pRow)
            visit(*pRow);
}

template <class C>
int EventMapRegister(C* pModule, const stEventMap<C>* pMap, IModuleManager* pManager)
{
    if (pModule == nullptr)
        return -1;
    WalkEventMap(pMap, [&](const stEventMapEntry<C>& row) {
        pManager->Subscribe(row.nCategory, row.nEventId, pModule->GetId(), static_cast<IEventListener*>(pModule));
    });
    return 0;
}

template <class C>
int EventMapUnregister(C* pModule, const stEventMap<C>* pMap, IModuleManager* pManager)
{
    if (pModule == nullptr)
        return -1;
    WalkEventMap(pMap, [&](const stEventMapEntry<C>& row) {
        pManager->Unsubscribe(row.nCategory, row.nEventId, pModule->GetId());
    });
    return 0;
}

// Matching rows run in table order; 1 or 2 ends the walk, otherwise the last
// handler's result is returned (0 when none matched). A null event matches
// no row, not even one of zeros.
template <class C>
int EventMapDispatch(C* pModule, const stEventMap<C>* pMap, const stEvent* pEvent)
{
    int nResult = 0;
    if (pEvent == nullptr)
        return nResult;
    for (const stEventMapEntry<C>* pRow = pMap->pEntries; pRow->pfnHandler != nullptr; ++pRow) {
        if ((pRow->nCategory != 0 && pRow->nCategory != pEvent->nCategory) ||
            (pRow->nEventId != 0 && pRow->nEventId != pEvent->nEventId))
            continue;
        nResult = (pModule->*(pRow->pfnHandler))(pEvent);
        if (nResult == 1 || nResult == 2)
            return nResult;
    }
    return nResult;
}

// Declares the class's map and the three IEventListener operations.
#define DECLARE_EVENT_MAP(Class)                                                                 \
public:                                                                                          \
    static const stEventMap<Class>* GetThisEventMap();                                           \
    const stEventMap<Class>* GetEventMap() const { return GetThisEventMap(); }                   \
    int RegisterEvents(IModuleManager* pManager) override { return EventMapRegister(this, GetEventMap(), pManager); } \
    int UnregisterEvents(IModuleManager* pManager) override { return EventMapUnregister(this, GetEventMap(), pManager); } \
    int OnEvent(const stEvent* pEvent) override { return EventMapDispatch(this, GetEventMap(), pEvent); }

// Rows are written between BEGIN and END in the order they must run.
#define BEGIN_EVENT_MAP(Class)                                 \
    const stEventMap<Class>* Class::GetThisEventMap()          \
    {                                                          \
        using ThisClass = Class;                               \
        static const stEventMapEntry<Class> kRows[] = {
#define EVENT_ROW(nCategory, nEventId, Handler) {nCategory, nEventId, &ThisClass::Handler},
#define END_EVENT_MAP()                                        \
    {0, 0, nullptr}                                            \
    };                                                         \
    static const stEventMap<ThisClass> kMap{nullptr, kRows};   \
    return &kMap;                                              \
    }
