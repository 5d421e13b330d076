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
// The sound effects a dialog paused are resumed exactly once, whichever way the dialog goes:
// by ResumeGame, or by leaving the running scene without it (quit-match Yes switches scenes
// with the screen still frozen; a dialog whose screen is taken away goes with it). Otherwise
// the effects of the whole game would stay silent from then on. Only the effects: the nodes of
// a screen left frozen stay as they are.
//
// A dialog not yet placed under a parent and a grandparent has nothing beneath it to freeze:
// both calls then do nothing but log.
#include "game/shell/touch_lock.h"

class PausingDialog : public TouchLockLayer {
public:
    void PauseGame();
    void ResumeGame();
    void on_exit() override;

private:
    void ResumeEffects();

    bool effects_paused_ = false;  // this dialog paused the effects and has not resumed them
};
