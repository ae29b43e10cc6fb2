/*
 * Implements a recording figure and the set of live figures. Each IAvatar command is appended to
 * calls as formatted text, which CallsOf filters by prefix. The queries answer from the settable
 * actions, idle action and frames. SimFigures owns each figure it creates under an id, lends it
 * out through Create, Find and Figure, and deletes it on Destroy.
 */
#include "hostsim/SimAvatar.h"

#include <algorithm>
#include "hostsim/SimGameUI.h"

int SimActionFrames::GetFrameTime(int nIndex)
{
    // An index outside the kept times answers 0: with three times, both 3 and -1 give 0.
    return nIndex >= 0 && nIndex < GetCount() ? times[static_cast<size_t>(nIndex)] : 0;
}

void SimAvatar::ResetLook()
{
    calls.push_back("ResetLook()");
}

void SimAvatar::SetState(int nState)
{
    calls.push_back(Format("SetState(%d)", nState));
}

void SimAvatar::SetLook(int nLook1, int nLook2)
{
    calls.push_back(Format("SetLook(%d, %d)", nLook1, nLook2));
}

void SimAvatar::AddEquip(int nModel, int nLook2, int nLook1, int nEquipArg)
{
    calls.push_back(Format("AddEquip(%d, %d, %d, %d)", nModel, nLook2, nLook1, nEquipArg));
}

void SimAvatar::SetShowFlags(int a, int b, int c)
{
    calls.push_back(Format("SetShowFlags(%d, %d, %d)", a, b, c));
}

void SimAvatar::SetDirection(float fDegrees)
{
    // The float is widened so %g prints it short: 90.0f is recorded as "SetDirection(90)".
    calls.push_back(Format("SetDirection(%g)", static_cast<double>(fDegrees)));
}

void SimAvatar::SetPosition(int nX, int nY)
{
    calls.push_back(Format("SetPosition(%d, %d)", nX, nY));
}

bool SimAvatar::HasAction(int nAction)
{
    return std::find(actions.begin(), actions.end(), nAction) != actions.end();
}

IActionFrames* SimAvatar::GetActionFrames(int nAction, int)
{
    auto it = frames.find(nAction);
    // The variant is ignored. The pointer is into the map's element, which stays put while other
    // actions are added.
    return it == frames.end() ? nullptr : &it->second;
}

void SimAvatar::DrawFrame(int a, int b, int nAction, int nFrame, float fDegrees)
{
    calls.push_back(Format("DrawFrame(%d, %d, %d, %d, %g)", a, b, nAction, nFrame, static_cast<double>(fDegrees)));
}

void SimAvatar::Tick(uint32_t uElapsedMs)
{
    calls.push_back(Format("Tick(%u)", uElapsedMs));
}

std::vector<std::string> SimAvatar::CallsOf(const std::string& strPrefix) const
{
    std::vector<std::string> matching;
    for (const std::string& strCall : calls)
        if (strCall.starts_with(strPrefix))
            matching.push_back(strCall);
    return matching;
}

IAvatar* SimFigures::Create(const char* szClassName)
{
    // The name is recorded even when creation fails, and a null name is recorded as empty text.
    createdClasses.push_back(szClassName ? szClassName : "");
    if (bCreateFails)
        return nullptr;
    // A failed create uses no id. Ids only rise from 1, so a destroyed id is not given again.
    const int nId = m_nNextId++;
    auto& pFigure = m_live[nId];
    pFigure = std::make_unique<SimAvatar>(nId);
    return pFigure.get();
}

void SimFigures::Destroy(int nId)
{
    destroyed.push_back(nId);
    // An unknown id is still recorded, and erasing it changes nothing. A known figure is deleted
    // here, so pointers to it must not be used afterwards.
    m_live.erase(nId);
}

IAvatar* SimFigures::Find(int nId)
{
    return Figure(nId);
}

SimAvatar* SimFigures::Figure(int nId)
{
    auto it = m_live.find(nId);
    return it == m_live.end() ? nullptr : it->second.get();
}
