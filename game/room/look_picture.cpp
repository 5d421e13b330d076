// The room's look picture: the finished look drawn off screen and saved as a PNG in the
// writable directory, for the gallery and the share dialog.
#include <array>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/sprite.h"
#include "engine/services/file_system.h"
#include "game/room/theme_room.h"
#include "game/shell/store.h"

bool ThemeRoom::TakeLookPicture(bool gallery_line) {
    auto target = eng::RenderTarget::create(640, 1136);
    if (!target) return false;
    target->set_position({320, 568});

    // The buttons and the winner badge stay out of the picture.
    const std::array<eng::Sprite*, 4> hidden = {CameraButton.get(), MiddleButton.get(), ShareButton.get(),
                                                WinnerButton.get()};
    std::array<bool, 4> was_visible{};
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        was_visible[i] = hidden[i] && hidden[i]->visible();
        if (hidden[i]) hidden[i]->set_visible(false);
    }
    // The picture is of the design, whatever the screen's shape: the room's screen-fit scale
    // stays out of it (else the look comes out squashed between black strips). The capture is
    // drawn at once, so nothing else sees the room at scale 1.
    const float fit_x = scale_x(), fit_y = scale_y();
    set_scale(1.0f);
    target->begin();
    target->draw_tree(this);
    for (eng::Node* again : {static_cast<eng::Node*>(RoomBg.get()), static_cast<eng::Node*>(CharacterNode.get()),
                             static_cast<eng::Node*>(OpponentCharacterNode.get())})
        if (again) target->draw_alone(again);
    target->end();
    set_scale(fit_x, fit_y);
    for (std::size_t i = 0; i < hidden.size(); ++i)
        if (hidden[i]) hidden[i]->set_visible(was_visible[i]);

    setUDint("ImageCounter", getUDint("ImageCounter") + 1);
    const std::string name = LookPictureName();
    eng::Engine* engine = eng::Engine::current();
    const std::optional<std::filesystem::path> path =
        engine && engine->services().files ? engine->services().files->writable_path(name) : std::nullopt;
    if (!path || !target->save_png(*path)) {
        // Nothing is handed to the host for a file that was not written; the next tap tries again.
        ENG_WARN("ThemeRoom", "look picture %s could not be written", name.c_str());
        return false;
    }
    // The casual room's camera writes its own debug line.
    if (gallery_line)
        ENG_LOG("ThemeRoom", "SaveToGallery Name0--%s", path->string().c_str());
    else
        ENG_LOG("ThemeRoom", "Name--%s", path->string().c_str());
    PictureTaken = true;
    return true;
}
