/*
 * Passes the host's calls on to the engine and the application delegate. on_load makes the
 * delegate and on_surface_created launches the game through it; from then on launched_ lets
 * background and foreground events reach it. Frames, touches and typed text go to the engine
 * directly. The callbacks split in two: flag writers use flags_ at once on the calling thread,
 * while ad pause, ad resume and alert answers are posted to the engine's main queue.
 */
#include "game/shell/game_app.h"

#include <utility>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/widgets/edit_box.h"
#include "game/shell/app_delegate.h"
#include "game/shell/globals.h"
#include "game/shell/host_callbacks.h"
#include "game/shell/host_calls.h"

// Members are built in declaration order, so flags_ copies the store pointer before services is
// moved into engine_. With engine_ declared first, flags_ would be copied from a moved-from
// object.
GameApp::GameApp(eng::Services services) : flags_(services.store), engine_(std::move(services)) {}

// Defined here because unique_ptr needs the complete AppDelegate to delete it, and the header only
// declares the class.
GameApp::~GameApp() = default;

void GameApp::on_load() {
    ENG_LOG("main", "host entry: making the application delegate");
    // The draw of WhichModel below goes through GameRandom, which takes its sources from whichever
    // engine is current.
    engine_.make_current();
    // Assigning alone would build the new delegate while the old one still lived; the reset makes
    // the old one go first.
    delegate_.reset();
    delegate_ = std::make_unique<AppDelegate>(engine_);
    // The model of this process, fixed now as the first draw of the engine's twister (a later
    // entry keeps it).
    (void)int(WhichModel);
}

void GameApp::on_surface_created(int width_px, int height_px) {
    engine_.make_current();
    engine_.set_frame_size({static_cast<float>(width_px), static_cast<float>(height_px)});
    if (launched_) return;
    if (!delegate_) {
        ENG_WARN("main", "surface created before the host entry: making the delegate now");
        on_load();
    }
    delegate_->init_gl_context_attrs();
    // A launch that returns false leaves launched_ false, so the next surface call runs both steps
    // again.
    launched_ = delegate_->did_finish_launching();
}

namespace {
constexpr HostMethod kShowKeyboard{"AppActivity", "showKeyboard", "(Ljava/lang/String;)V"};
constexpr HostMethod kHideKeyboard{"AppActivity", "hideKeyboard", "()V"};
}  // namespace

void GameApp::on_frame() {
    // The frame runs first, so a box that gains or loses focus during it is reported to the host
    // in this same call.
    engine_.frame();
    // A phone shows its soft keyboard only when asked; what is typed comes back through
    // on_text_input and on_text_key. Told on a change only, so an idle frame calls nothing.
    const eng::EditBox* editing = eng::EditKeyboard::of(engine_).focused();
    if ((editing != nullptr) == keyboard_shown_) return;
    keyboard_shown_ = editing != nullptr;
    if (editing) CallHost(kShowKeyboard, {editing->text()});
    else CallHost(kHideKeyboard);
}

void GameApp::on_touch(eng::HostTouchPhase phase, int id, float x_px, float y_px) {
    const eng::Vec2 p = engine_.view_to_design({x_px, y_px});
    switch (phase) {
        case eng::HostTouchPhase::down: engine_.touch_down(id, p); break;
        case eng::HostTouchPhase::move: engine_.touch_move(id, p); break;
        case eng::HostTouchPhase::up: engine_.touch_up(id, p); break;
        case eng::HostTouchPhase::cancel: engine_.touch_cancel(id, p); break;
    }
}

void GameApp::on_back_key() { engine_.back_key(); }

void GameApp::on_background() {
    // launched_ turns true only after a delegate exists, so this test also guards the pointer; an
    // event before the launch is dropped.
    if (launched_) delegate_->did_enter_background();
}

void GameApp::on_foreground() {
    if (launched_) delegate_->will_enter_foreground();
}

void GameApp::on_text_input(std::string utf8) { (void)eng::EditKeyboard::of(engine_).type(utf8); }

void GameApp::on_text_key(eng::HostTextKey key) {
    eng::EditKeyboard& keyboard = eng::EditKeyboard::of(engine_);
    switch (key) {
        case eng::HostTextKey::backspace: (void)keyboard.backspace(); break;
        case eng::HostTextKey::done: (void)keyboard.press_return(); break;
        case eng::HostTextKey::cancel: (void)keyboard.dismiss(); break;
    }
}

// ---- callbacks: store flags on the calling thread, the rest on the engine thread ----

eng::KeyValueStore* GameApp::flag_store(const char* callback) const {
    // The callback name serves only the log line. Callers test the returned pointer and skip their
    // write when it is null.
    if (!flags_) ENG_WARN("main", "%s: no store installed; the flag is dropped", callback);
    return flags_.get();
}

void GameApp::on_reward_purchased(std::string key) {
    if (auto* store = flag_store("RewardPurchased")) AdActivity::RewardPurchased(*store, key);
}
void GameApp::on_reward_interstitial_purchased(std::string key) {
    if (auto* store = flag_store("RewardInterstitialPurchased")) AdActivity::RewardInterstitialPurchased(*store, key);
}
void GameApp::on_rect_callback(bool loaded) {
    if (auto* store = flag_store("RectCallback")) AdActivity::RectCallback(*store, loaded);
}
void GameApp::on_internet_callback(bool connected) {
    if (auto* store = flag_store("InternetCallback")) AppActivity::InternetCallback(*store, connected);
}
void GameApp::on_image_picker(std::string path) {
    if (auto* store = flag_store("ImagePicker")) AppActivity::ImagePicker(*store, path);
}

void GameApp::on_ad_pause() { engine_.main_queue().post(AdActivity::Pause); }
void GameApp::on_ad_resume() { engine_.main_queue().post(AdActivity::Resume); }
void GameApp::on_alert_did_dismiss(std::string alert_id, int which) {
    // The lambda owns the id, since it runs after this call has returned and its parameter is
    // gone.
    engine_.main_queue().post([id = std::move(alert_id), which] { AlertDidDismiss(id, which); });
}
