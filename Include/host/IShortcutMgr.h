#pragma once
#include "IModule.h"

// The shortcut bar ("ShortcutMgr").
class IShortcutMgr : public IModule
{
public:
    // A handle of a new shortcut of that id; -1 when none could be made.
    virtual int CreateShortcut(int nShortcutId) = 0;
    // Show the shortcut on the bar.
    virtual void ShowShortcut(int nHandle) = 0;
    // Put back the bar's own shortcuts.
    virtual void RestoreShortcuts() = 0;
};
