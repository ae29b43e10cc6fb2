#pragma once
#include "IModule.h"

// The host's shortcut bars ("ShortcutMgr").
class IShortcutMgr : public IModule
{
public:
    // A shortcut bar of that id; its handle, -1 when none.
    virtual int CreateShortcut(int nShortcutId) = 0;
    // Show the bar of the handle in place of the player's own.
    virtual void ShowShortcut(int nHandle) = 0;
    // Bring back the player's own bar.
    virtual void RestoreShortcuts() = 0;
};
