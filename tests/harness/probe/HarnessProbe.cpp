// A plug-in made for the harness tests: two server messages, three Lua
// functions and a state file, all handled soundly unless a marker file in the
// working folder asks for one planted fault.
#include <cstdio>
#include <cstring>
#include <vector>
#include "EventMap.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "IGameUI.h"
#include "ModuleHelper.h"
#include "host/HostFace.h"
#include "host/IKernel.h"
#include "platform/Platform.h"

namespace {
constexpr const char* kStatePath = "./Config/Original/Probe.dat";
constexpr char kMagic[9] = "PrbState";
constexpr size_t kMaxValues = 16;

class IHarnessProbe : public IModule, public IEventListener, public IUpdateAble
{
};

class CHarnessProbe;
// The Lua functions reach the one probe through this.
CHarnessProbe* s_pProbe = nullptr;

class CHarnessProbe : public TModuleHelper<IHarnessProbe>
{
    DECLARE_EVENT_MAP(CHarnessProbe)

public:
    int Update(int) override { return 0; }

    int nMessages = 0;
    int nLuaCalls = 0;
    int nLastSum = 0;
    std::vector<int> values;

private:
    int OnInit(const stEvent*);
    int OnRelease(const stEvent*);
    int OnCounts(const stEvent* pEvent);
    int OnRawCount(const stEvent* pEvent);
    void Load();
    void Save() const;
};

int lua_ProbeMessages(lua_State* L)
{
    ++s_pProbe->nLuaCalls;
    lua_pushinteger(L, s_pProbe->nMessages);
    return 1;
}

int lua_ProbeLuaCalls(lua_State* L)
{
    ++s_pProbe->nLuaCalls;
    lua_pushinteger(L, s_pProbe->nLuaCalls);
    return 1;
}

int lua_ProbeAddValue(lua_State* L)
{
    ++s_pProbe->nLuaCalls;
    if (s_pProbe->values.size() < kMaxValues)
        s_pProbe->values.push_back(LuaArgInt(L, 1) + static_cast<int>(std::strlen(LuaArgText(L, 2))));
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_ProbeMessages", lua_ProbeMessages},
    {"lua_ProbeLuaCalls", lua_ProbeLuaCalls},
    {"lua_ProbeAddValue", lua_ProbeAddValue},
};
}  // namespace

BEGIN_EVENT_MAP(CHarnessProbe)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2700, 60001, OnCounts)
    EVENT_ROW(2700, 60002, OnRawCount)
END_EVENT_MAP()

int CHarnessProbe::OnInit(const stEvent*)
{
    s_pProbe = this;
    IGameUI* pGameUI = HostFace<IGameUI>(m_pKernel->GetModuleManager()->GetModule("GameUI"));
    RegisterLuaFunctions(pGameUI, GetId(), kLuaFunctions);
    Load();
    return 0;
}

int CHarnessProbe::OnRelease(const stEvent*)
{
    Save();
    s_pProbe = nullptr;
    return 0;
}

// A count byte, then that many 16-bit values.
int CHarnessProbe::OnCounts(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    int nSum = 0;
    for (size_t i = 0; i < body.U8(0); ++i)
        nSum += body.U16(1 + 2 * i);
    ++nMessages;
    nLastSum = nSum;
    return 1;
}

// The same body read unbounded when the marker asks for the planted fault.
int CHarnessProbe::OnRawCount(const stEvent* pEvent)
{
    ++nMessages;
    if (!platform::MarkerFileExists("probe-over-reads") || pEvent->nParam2 == 0)
        return 1;
    const auto* pBody = reinterpret_cast<const volatile uint8_t*>(pEvent->nParam2);
    int nSum = 0;
    for (size_t i = 0; i <= pBody[0]; ++i)
        nSum += pBody[1 + i];
    return nSum >= 0 ? 1 : 0;
}

// Magic, version 1, a count and that many 32-bit values; anything else is ignored.
void CHarnessProbe::Load()
{
    values.clear();
    FILE* pFile = std::fopen(kStatePath, "rb");
    if (pFile == nullptr)
        return;
    char szMagic[sizeof(kMagic)] = {};
    int32_t nVersion = 0;
    int32_t nCount = 0;
    if (std::fread(szMagic, 1, sizeof(szMagic), pFile) == sizeof(szMagic) && std::memcmp(szMagic, kMagic, sizeof(kMagic)) == 0 &&
        std::fread(&nVersion, 4, 1, pFile) == 1 && nVersion == 1 && std::fread(&nCount, 4, 1, pFile) == 1) {
        int32_t nValue = 0;
        for (int32_t i = 0; i < nCount && values.size() < kMaxValues && std::fread(&nValue, 4, 1, pFile) == 1; ++i)
            values.push_back(nValue);
    }
    std::fclose(pFile);
}

// Written whole at release; the planted fault drops the second half of the values.
void CHarnessProbe::Save() const
{
    FILE* pFile = std::fopen(kStatePath, "wb");
    if (pFile == nullptr)
        return;
    const int32_t nVersion = 1;
    const int32_t nCount = static_cast<int32_t>(values.size());
    const size_t nWritten = platform::MarkerFileExists("probe-writes-torn") ? values.size() / 2 : values.size();
    std::fwrite(kMagic, 1, sizeof(kMagic), pFile);
    std::fwrite(&nVersion, 4, 1, pFile);
    std::fwrite(&nCount, 4, 1, pFile);
    for (size_t i = 0; i < nWritten; ++i)
        std::fwrite(&values[i], 4, 1, pFile);
    std::fclose(pFile);
}

MODULE_FACTORY IHarnessProbe* CreateHarnessProbe(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CHarnessProbe>(pKernel, pOwner, szName);
}
