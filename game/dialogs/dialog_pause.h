#pragma once
// Layers: engine < shell < progress < dialogs < contest < room, screens < scene_table, layer_openers.
//
// The freeze of the screen beneath a modal dialog (settings, quit match, not fully dressed).
//
// Seen from the dialog: its parent is the layer it was added to, its grandparent that layer's
// parent. PauseGame pauses the playing sound effects, the parent, and every node on the three
// levels below the grandparent (its children, their children and theirs), then resumes the
// dialog itself, which sits on the second of those levels; the grandparent and everything from
// the fourth level down keep running, so the dialog's own buttons and glow still move.
// ResumeGame resumes the parent, the sound effects and the same three levels. Pausing is one
// flag per node, not a count: a node paused before the dialog opened runs again afterwards.
//
// A dialog not yet placed under a parent and a grandparent has nothing beneath it to freeze:
// both calls then do nothing but log.
#include "game/shell/touch_lock.h"

class PausingDialog : public TouchLockLayer {
public:
    void PauseGame();
    void ResumeGame();
};
