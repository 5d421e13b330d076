// The theme room's after-result buttons: camera (the look picture to the gallery), middle (back
// to the hub) and share (the look picture to the share dialog), brought in by the results.
#include <string>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite.h"
#include "game/room/theme_room.h"
#include "game/shell/demo_class.h"
#include "game/shell/loading_screen.h"
#include "game/shell/scene_targets.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

constexpr float kButtonHold = 0.5f;
constexpr double kMiddleDelay = 0.2;

// The take-it-or-not rule of a button: tapped, visible, at full opacity.
bool Takes(const eng::Sprite* button, const eng::Node* room, eng::Vec2 point) {
    return button && IsTapped(button, room, point) && button->visible() && button->opacity() == 255;
}

}  // namespace

void ThemeRoom::ViewCameraHomeShare() {
    using namespace eng::act;
    for (eng::Sprite* button : {CameraButton.get(), MiddleButton.get(), ShareButton.get()}) {
        button->set_scale(0.0f);
        button->run_action(seq(delay(0.2), scale_to(0.5, 1.0f)));
    }
    if (getUDbool("ComFromComplete")) {
        setUDbool("ComFromComplete", false);
        MiddleButton->set_texture("PANextBtn.png");
    } else if (getUDbool("ComFromFail")) {
        setUDbool("ComFromFail", false);
        MiddleButton->set_texture("PAAgainBtn.png");
    }
}

bool ThemeRoom::AfterResultTap(eng::Vec2 point) {
    if (Takes(CameraButton.get(), this, point)) {
        TapEffect(CameraButton.get(), true);
        HoldTouchOFF(kButtonHold);
        CameraButton->set_opacity(150);  // once per room visit
        CameraAction();
        return true;
    }
    if (Takes(MiddleButton.get(), this, point)) {
        TapEffect(MiddleButton.get(), true);
        DisableTouch();  // until the hub replaces the scene
        MiddleButton->run_action(eng::act::seq(eng::act::delay(kMiddleDelay), eng::act::call([] {
                                                   LoadingScreen::RedirectView(SceneTarget::Hub, true);
                                               })));
        return true;
    }
    if (Takes(ShareButton.get(), this, point)) {
        TapEffect(ShareButton.get(), true);
        HoldTouchOFF(kButtonHold);
        ShareAction();
        return true;
    }
    return false;
}

void ThemeRoom::CameraAction() {
    if (!PictureTaken && !TakeLookPicture(Theme().theme_id == 2)) return;
    demoClass::SaveImageToJNI(LookPictureName().c_str());
}

void ThemeRoom::ShareAction() {
    if (!PictureTaken && !TakeLookPicture(false)) return;
    demoClass::ShareImageToJNI(LookPictureName().c_str());
}

std::string ThemeRoom::LookPictureName() { return StoreKey("Image_Save%d.png", getUDint("ImageCounter")); }
