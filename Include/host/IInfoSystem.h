#pragma once
#include <cstdint>
#include "IModule.h"

// The host's text-output window ("InfoSystem").
class IInfoSystem : public IModule
{
public:
    // One printf-style line in the window.
    virtual void Print(const char* szFormat, ...) = 0;
    // Show a text in the notice line.
    virtual void PrintNotice(const char* szText) = 0;
    // Print a text in the output window.
    virtual void PrintText(const char* szText) = 0;
    // The 64-bit id of the role with that name, 0 when unknown; the flag tells whether it is online.
    virtual int64_t GetRoleIdByName(const char* szName, bool* pbFlag, int nZero) = 0;
    // The 64-bit id of the role the pair of values names, 0 when unknown.
    virtual int64_t GetRoleIdByPair(int nFirst, int nSecond, bool* pbFlag) = 0;
    // A printf-style text in the output window.
    virtual void PrintF(const char* szFormat, ...) = 0;
    // Tell the window about the role with that 64-bit id (a failed request about it).
    virtual void NotifyRole(int64_t nRoleId, int a, int b) = 0;
    // The display text of the role with that 64-bit id, or null.
    virtual const char* GetRoleText(int64_t nRoleId) = 0;
    // Replace every szFrom in the text (a buffer of nSize bytes) by szTo, in place.
    virtual void ReplaceText(char* szText, int nSize, const char* szFrom, const char* szTo) = 0;
};
