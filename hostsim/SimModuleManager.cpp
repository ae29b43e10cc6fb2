/*
 * Stands in for the module manager the game modules talk to. Name look-ups answer hidden names
 * with null, then host modules, then game modules in load order, and are logged while the recorder
 * keeps. SendEvent delivers at once and PostEvent queues until DeliverPosted; both are recorded
 * first. Deliver picks its listeners before calling any, so handlers may subscribe, unsubscribe or
 * unload during a delivery.
 */
#include "hostsim/SimModuleManager.h"

#include <algorithm>
#include "hostsim/EventParamText.h"

IEventListener* ListenerOf(IModule* pModule)
{
    return reinterpret_cast<IEventListener*>(reinterpret_cast<char*>(pModule) + sizeof(void*));
}

IUpdateAble* UpdateAbleOf(IModule* pModule)
{
    return reinterpret_cast<IUpdateAble*>(reinterpret_cast<char*>(pModule) + 2 * sizeof(void*));
}

stEvent MakeEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    stEvent event{};
    event.nCategory = nCategory;
    event.nEventId = nEventId;
    event.nParam1 = p1;
    event.nParam2 = p2;
    event.nParam3 = p3;
    event.nParam4 = p4;
    return event;
}

IModule* SimModuleManager::GetModule(const char* szName)
{
    // A null name is looked up as the empty string, and the look-up is logged even when it then
    // answers null.
    const std::string strName = szName ? szName : "";
    if (m_recorder.Keeps())
        m_lookUps.push_back(strName);
    // A hidden name wins over a host module or game module of the same name.
    if (m_hidden.count(strName))
        return nullptr;
    auto it = m_hostModules.find(strName);
    if (it != m_hostModules.end())
        return it->second;
    for (const GameModule& game : m_games)
        if (game.strName == strName)
            return game.pModule;
    return nullptr;
}

int SimModuleManager::Subscribe(int nCategory, int nEventId, int nModuleId, IEventListener* pListener)
{
    // Rows are never merged: subscribing twice adds two rows, yet Deliver still calls that
    // listener once.
    m_subscriptions.push_back({nCategory, nEventId, nModuleId, pListener});
    return 0;
}

int SimModuleManager::Unsubscribe(int nCategory, int nEventId, int nModuleId)
{
    // Only the first matching row goes; -1 when no row matches all three values.
    auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(), [&](const Subscription& sub) {
        return sub.nCategory == nCategory && sub.nEventId == nEventId && sub.nModuleId == nModuleId;
    });
    if (it == m_subscriptions.end())
        return -1;
    m_subscriptions.erase(it);
    return 0;
}

void SimModuleManager::RecordRaised(bool bPosted, int nSenderId, int nCategory, int nEventId, const intptr_t (&params)[4])
{
    if (!m_recorder.Keeps())
        return;
    RaisedEvent raised{bPosted, nSenderId, nCategory, nEventId, {params[0], params[1], params[2], params[3]}};
    m_recorder.raised.push_back(raised);
    std::string strLine = bPosted ? "post" : "event";
    strLine.append(1, ' ').append(std::to_string(nCategory)).append(1, ' ').append(std::to_string(nEventId));
    m_recorder.Line(strLine + EventParamText(nCategory, nEventId, params));
}

int SimModuleManager::SendEvent(int nSenderId, int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4, bool)
{
    // Recorded before delivery, so its transcript line comes ahead of anything the handlers
    // record; the trailing flag is not used.
    RecordRaised(false, nSenderId, nCategory, nEventId, {p1, p2, p3, p4});
    return Deliver(MakeEvent(nCategory, nEventId, p1, p2, p3, p4), true);
}

int SimModuleManager::PostEvent(int nSenderId, int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    RecordRaised(true, nSenderId, nCategory, nEventId, {p1, p2, p3, p4});
    // Queued by value, so its handlers run only at the next DeliverPosted; PostEvent answers 0
    // regardless.
    m_posted.push_back(MakeEvent(nCategory, nEventId, p1, p2, p3, p4));
    return 0;
}

int SimModuleManager::UnloadModule(const char* szName, int nModuleId)
{
    // Recorded before the search, so an unknown id still shows in unloads; only the id, not the
    // name, picks the module.
    m_recorder.Record([&] { unloads.emplace_back(szName ? szName : "", nModuleId); });
    auto it = std::find_if(m_games.begin(), m_games.end(), [&](const GameModule& game) { return game.nId == nModuleId; });
    if (it == m_games.end())
        return -1;
    IModule* pModule = it->pModule;
    m_games.erase(it);
    // Rows go before Destroy, so a delivery in progress skips this module's listener from here on.
    std::erase_if(m_subscriptions, [&](const Subscription& sub) { return sub.nModuleId == nModuleId; });
    pModule->Destroy();
    return 0;
}

IAvatar* SimModuleManager::CreateObject(const char* szClassName)
{
    return figures.Create(szClassName);
}

void SimModuleManager::DestroyObject(int nFigureId)
{
    figures.Destroy(nFigureId);
}

IModuleGroup* SimModuleManager::GetModuleGroup(const char* szName)
{
    const std::string strName = szName ? szName : "";
    if (m_recorder.Keeps())
        m_lookUps.push_back("group " + strName);
    auto it = m_groups.find(strName);
    if (m_hidden.count(strName) || it == m_groups.end())
        return nullptr;
    return it->second.get();
}

SimModuleGroup& SimModuleManager::AddGroup(const std::string& strName)
{
    // Makes the group once; later calls with that name return the same one.
    std::unique_ptr<SimModuleGroup>& pGroup = m_groups[strName];
    if (pGroup == nullptr)
        pGroup = std::make_unique<SimModuleGroup>(strName, m_lookUps);
    return *pGroup;
}

IModule* SimModuleGroup::GetModule(const char* szName)
{
    const std::string strName = szName ? szName : "";
    // No hidden check applies inside a group; each group shares the manager's look-up list.
    RecordOnHost([&] { m_lookUps.push_back(m_strName + "/" + strName); });
    auto it = m_modules.find(strName);
    return it != m_modules.end() ? it->second : nullptr;
}

void SimModuleManager::AddHostModule(const std::string& strName, IModule* pModule)
{
    m_hostModules[strName] = pModule;
}

void SimModuleManager::AddGameModule(const std::string& strName, IModule* pModule, int nId)
{
    m_games.push_back({strName, pModule, nId});
}

int SimModuleManager::Deliver(const stEvent& event, bool bRaisedByModule)
{
    std::vector<IEventListener*> listeners;
    for (const Subscription& sub : m_subscriptions) {
        // A row's 0 in category or event id matches any value, e.g. a row with category 5 and
        // event id 0 takes every event of category 5.
        if ((sub.nCategory != 0 && sub.nCategory != event.nCategory) ||
            (sub.nEventId != 0 && sub.nEventId != event.nEventId))
            continue;
        // A listener with several matching rows is listed once, in the order of its first matching
        // row.
        if (std::find(listeners.begin(), listeners.end(), sub.pListener) == listeners.end())
            listeners.push_back(sub.pListener);
    }
    // onDeliver sees the listeners chosen before any handler runs, so a listener dropped during
    // the delivery is still named.
    if (onDeliver) {
        std::vector<std::string> names;
        for (const IEventListener* pListener : listeners)
            names.push_back(NameOfListener(pListener));
        onDeliver(event, names, bRaisedByModule);
    }
    int nResult = 0;
    for (IEventListener* pListener : listeners) {
        // a module released by an earlier handler is no longer subscribed
        const bool bStillThere = std::any_of(m_subscriptions.begin(), m_subscriptions.end(),
                                             [&](const Subscription& sub) { return sub.pListener == pListener; });
        if (bStillThere)
            nResult = pListener->OnEvent(&event);
    }
    return nResult;
}

std::string SimModuleManager::NameOfListener(const IEventListener* pListener) const
{
    // Game modules are matched through their listener face; a listener of no game module is named
    // by the module id of its first row.
    for (const GameModule& game : m_games)
        if (ListenerOf(game.pModule) == pListener)
            return game.strName;
    for (const Subscription& sub : m_subscriptions)
        if (sub.pListener == pListener)
            return "module id " + std::to_string(sub.nModuleId);
    return "?";
}

void SimModuleManager::DeliverPosted()
{
    if (m_posted.empty())
        return;  // an idle frame allocates nothing here
    // Events posted meanwhile wait for the next frame; the two lists keep
    // their room, so delivering frees nothing the host had before.
    m_delivering.swap(m_posted);
    for (const stEvent& event : m_delivering)
        Deliver(event, true);
    m_delivering.clear();
}
