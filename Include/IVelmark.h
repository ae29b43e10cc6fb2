#pragma once
#include <cstdint>
#include <string>
#include "IModule.h"

// The achievement module ("Velmark"): titles, achievement points and ranking
// texts for the other modules, which find it through the host's module manager.
class IVelmark : public IModule, public IEventListener, public IUpdateAble
{
public:
    // 1 when a title is worn, else 0.
    virtual int HasCurTitle() = 0;
    // The worn title's name once the title list has arrived; "" otherwise. Valid until the next name asked for.
    virtual const char* GetCurTitleName() = 0;
    // The title's name; "" for an id not above 0 or without a record. Valid until the next name asked for.
    virtual const char* GetTitleName(int nTitleId) = 0;
    // The title's display text; "" as for GetTitleName. Valid until the next display text asked for.
    virtual const char* GetTitleDesc(int nTitleId) = 0;
    // Posts the level and owned-title attribute lists to the host; the second post's result.
    virtual int PostTitleAttributes() = 0;
    // The 84-byte achievement points block.
    virtual const void* GetAchievePoints() = 0;
    // The sum of the achievement points of the owned titles.
    virtual int GetTitleOwnerData() = 0;
    // Whether the player owns the title.
    virtual bool HasTitle(int nTitleId) = 0;
    // The text of GetTitleName as a string.
    virtual std::string GetTitleNameString(int nTitleId) = 0;
    // The tip text of a title; the owner count chooses its last line.
    virtual std::string GetTitleDescText(int nTitleId, int nOwnerCount) = 0;
    // Whether the owned title's owner count equals the value.
    virtual bool IsTitleFieldEqual(int nTitleId, int nValue) = 0;
    // Whether the title's listed byte is 1.
    virtual bool IsTitleFlagSet(int nTitleId) = 0;
    // Asks for a character's appearance (GID as low and high word); send flushes the batch.
    virtual void RequestAppearance(int nGidLow, int nGidHigh, bool bSend) = 0;
    // The ranking text of a character: one piece per main list it leads.
    virtual std::string GetRankText(int nGidLow, int nGidHigh) = 0;
};
