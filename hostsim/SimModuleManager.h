#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "IModule.h"
#include "IModuleManager.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimFigures.h"

// A named group of host modules. Its look-ups join the manager's list as
// "<group>/<module>".
class SimModuleGroup final : public IModuleGroup
{
public:
    SimModuleGroup(std::string strName, std::vector<std::string>& lookUps) : m_strName(std::move(strName)), m_lookUps(lookUps) {}
    IModule* GetModule(const char* szName) override;

    void AddModule(const std::string& strName, IModule* pModule) { m_modules[strName] = pModule; }

private:
    std::string m_strName;
    std::vector<std::string>& m_lookUps;
    std::map<std::string, IModule*> m_modules;
};

// The module manager: host modules by name, the loaded game modules, event
// subscriptions, sent and posted host events.
class SimModuleManager : public IModuleManager
{
public:
    struct Subscription
    {
        int nCategory;
        int nEventId;
        int nModuleId;
        IEventListener* pListener;
    };
    struct GameModule
    {
        std::string strName;
        IModule* pModule;
        int nId;
    };

    explicit SimModuleManager(Recorder& recorder) : figures(recorder), m_recorder(recorder) {}

    IModule* GetModule(const char* szName) override;
    int Subscribe(int nCategory, int nEventId, int nModuleId, IEventListener* pListener) override;
    int Unsubscribe(int nCategory, int nEventId, int nModuleId) override;
    int SendEvent(int nSenderId, int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4, bool bFlag) override;
    int PostEvent(int nSenderId, int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) override;
    int UnloadModule(const char* szName, int nModuleId) override;
    IAvatar* CreateObject(const char* szClassName) override;
    void DestroyObject(int nFigureId) override;
    IModuleGroup* GetModuleGroup(const char* szName) override;

    // Host side.
    void AddHostModule(const std::string& strName, IModule* pModule);
    // The group of that name, made empty when there is none.
    SimModuleGroup& AddGroup(const std::string& strName);
    // The look-up of that name, a module's or a group's, answers null from now on.
    void HideHostModule(const std::string& strName) { m_hidden[strName] = true; }
    bool IsHostModule(const std::string& strName) const { return m_hostModules.count(strName) != 0; }
    bool IsGroup(const std::string& strName) const { return m_groups.count(strName) != 0; }
    void AddGameModule(const std::string& strName, IModule* pModule, int nId);
    // Delivers to every subscriber whose rows match, once per subscriber;
    // the last subscriber's result. bRaisedByModule: a module raised or
    // posted it, so its parameters are what that event carries (pointers
    // among them), not numbers a scenario gave.
    int Deliver(const stEvent& event, bool bRaisedByModule = false);
    // Posted events are delivered before the next frame's updates.
    void DeliverPosted();

    const std::vector<GameModule>& GameModules() const { return m_games; }
    const std::vector<Subscription>& Subscriptions() const { return m_subscriptions; }
    // Every name the modules looked up, in order; a group as "group <name>"
    // (none is kept while the recorder is quiet).
    const std::vector<std::string>& LookUps() const { return m_lookUps; }
    void ClearLookUps() { m_lookUps.clear(); }
    std::vector<std::pair<std::string, int>> unloads;  // every unload asked for, while the recorder keeps
    // Called before each delivery with the event, the names of the modules
    // it is about to reach (none when nobody subscribes it) and whether a
    // module raised it.
    std::function<void(const stEvent&, const std::vector<std::string>&, bool)> onDeliver;
    // The figures made through CreateObject.
    SimFigures figures;

private:
    // The name of the game module a listener belongs to.
    std::string NameOfListener(const IEventListener* pListener) const;
    void RecordRaised(bool bPosted, int nSenderId, int nCategory, int nEventId, const intptr_t (&params)[4]);

    Recorder& m_recorder;
    std::map<std::string, IModule*> m_hostModules;
    std::map<std::string, bool> m_hidden;
    std::map<std::string, std::unique_ptr<SimModuleGroup>> m_groups;
    std::vector<GameModule> m_games;
    std::vector<Subscription> m_subscriptions;
    std::vector<std::string> m_lookUps;
    std::vector<stEvent> m_posted;
    std::vector<stEvent> m_delivering;
};

// A game module's other faces: the object begins with its IModule table,
// then its IEventListener and IUpdateAble tables.
IEventListener* ListenerOf(IModule* pModule);
IUpdateAble* UpdateAbleOf(IModule* pModule);
stEvent MakeEvent(int nCategory, int nEventId, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0);
