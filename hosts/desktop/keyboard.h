#pragma once
// The desktop keyboard as the game's text keyboard. While the game edits a text field (an edit
// box holds the engine's keyboard focus), SDL's text input is on and the typed text, Return
// (ends the entry), Escape (gives it up) and Backspace go to the game through its host surface;
// otherwise text input is off and those keys are the window's (Escape and Backspace: the back
// key).
#include <SDL.h>

namespace hosts {

class Session;

class DesktopKeyboard {
public:
    explicit DesktopKeyboard(Session& session) : session_(session) {}

    // Text input on while a field edits, off otherwise; call once the game's frame has run.
    void follow_focus();
    // Takes the event when it is the field's: text typed, or an editing key while a field edits.
    [[nodiscard]] bool handle(const SDL_Event& e);
    [[nodiscard]] bool editing() const;

private:
    Session& session_;
};

}  // namespace hosts
