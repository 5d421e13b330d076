/*
 * Freezes and releases the nodes around a dialog by walking the tree from its grandparent, and
 * keeps the sound effects in step through effects_paused_, which both ResumeGame and on_exit
 * consult.
 */
#include "game/dialogs/dialog_pause.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/audio_player.h"
#include "game/shell/game_services.h"

namespace {

// Levels 1..3 below `root`, in child order; `root` itself is left alone.
template <class Fn>
void walk_three_levels(eng::Node& root, Fn&& fn) {
    for (const auto& level1 : root.children()) {
        fn(*level1);
        for (const auto& level2 : level1->children()) {
            fn(*level2);
            for (const auto& level3 : level2->children()) fn(*level3);
        }
    }
}

// A missing parent and a missing grandparent both give null, so callers may use parent() freely
// once this returns a node.
eng::Node* grandparent_of(const eng::Node& dialog, const char* what) {
    eng::Node* parent = dialog.parent();
    eng::Node* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) ENG_WARN("DialogPause", "%s: the dialog has no screen beneath it; nothing done", what);
    return grandparent;
}

}  // namespace

void PausingDialog::PauseGame() {
    eng::Node* grandparent = grandparent_of(*this, "PauseGame");
    if (!grandparent) return;
    // The flag keeps a repeated PauseGame from pausing the effects a second time.
    if (!effects_paused_) GameAudio().pause_all_effects();
    effects_paused_ = true;
    parent()->pause();
    walk_three_levels(*grandparent, [](eng::Node& n) { n.pause(); });
    // Has to follow the walk, which has just paused this dialog along with its siblings.
    resume();
}

void PausingDialog::ResumeGame() {
    eng::Node* grandparent = grandparent_of(*this, "ResumeGame");
    if (!grandparent) return;
    parent()->resume();
    ResumeEffects();
    walk_three_levels(*grandparent, [](eng::Node& n) { n.resume(); });
}

void PausingDialog::ResumeEffects() {
    if (!effects_paused_) return;
    effects_paused_ = false;
    GameAudio().resume_all_effects();
}

void PausingDialog::on_exit() {
    // After a normal ResumeGame the flag is already false, so nothing is logged or resumed again.
    if (effects_paused_) ENG_LOG("DialogPause", "%s went without ResumeGame: the sound effects resume", kind());
    ResumeEffects();
    TouchLockLayer::on_exit();
}
