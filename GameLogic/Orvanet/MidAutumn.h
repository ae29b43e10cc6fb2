#pragma once
#include "kernel.h"

class BodyReader;
class IGameUI;

// The mid-autumn score: the script asks for the player's score, the server's
// answer goes back to it as UI event 619. A member of the core.
// Registrations: kLuaFunctions (MidAutumn.cpp).
// Messages: 112 category 19, counter kind 1: activity_msg (MessageRoute.h), then
//   score_reply (MidAutumn.cpp).
class CMidAutumn : public CSingleton<CMidAutumn>
{
public:
    CMidAutumn() = default;
    ~CMidAutumn() = default;

    // Called by the core.
    // Takes the UI module and registers the script function.
    void Init();
    // Message 112 replies of category 19 whose byte 3 is 1.
    void OnActivityMsg(const BodyReader& body);

    // The score request; the bytes after the body keep what the last request left.
    void QueryScore();

private:
    IGameUI* m_pGameUI = nullptr;
};
