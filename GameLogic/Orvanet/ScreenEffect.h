#pragma once

class IEffectMgr;

// Effects played over the screen by the activities (the brick dig's board
// clear, the coloured balls' lighting).
// Messages: none.

// Plays an effect file on the screen, started from its first frame; its play
// handle, -1 when the file gave no effect. nLast is the effect's last making
// value, whose meaning is the host's (80 or 100).
int PlayScreenEffect(IEffectMgr& effects, const char* szFile, int nLoop, int nLast);
// Removes the effect under the handle when there is one; the handle becomes -1.
void RemoveScreenEffect(IEffectMgr* pEffects, int& nHandle);
