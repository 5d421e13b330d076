/*
 * Asks the engine afresh on each call whether a field has focus, and uses that answer both to
 * switch SDL's text input and to route key events to the session.
 */
#include "hosts/desktop/keyboard.h"

#include "engine/core/engine.h"
#include "engine/widgets/edit_box.h"
#include "hosts/common/session.h"

namespace hosts {

bool DesktopKeyboard::editing() const {
    eng::Engine* engine = session_.engine();
    // Before the session starts there is no engine, which counts as not editing.
    return engine && eng::EditKeyboard::of(*engine).focused() != nullptr;
}

void DesktopKeyboard::follow_focus() {
    const bool on = editing();
    if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

bool DesktopKeyboard::handle(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        // Text is consumed even when no field is editing; it is then simply dropped.
        if (editing()) session_.type(e.text.text);
        return true;
    }
    if (e.type != SDL_KEYDOWN || !editing()) return false;
    switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: session_.text_key(eng::HostTextKey::done); return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: session_.text_key(eng::HostTextKey::cancel); return true;
        case SDLK_BACKSPACE: session_.text_key(eng::HostTextKey::backspace); return true;
        default: return false;
    }
}

}  // namespace hosts
