/*
 * Makes and places the nodes of the interface, animates them, tests taps on them and plays their
 * sounds. The helpers are tied together by the busy state of a node: TapEffect and PopupEffect run
 * actions on it, and IsTapped refuses it until they end. The praise counter is the one thing kept
 * in the store.
 */
#include "game/shell/ui_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/particle_system.h"
#include "engine/services/audio_player.h"
#include "engine/services/random.h"
#include "game/shell/game_services.h"
#include "game/shell/store.h"

namespace {

// The praise voices, drawn uniformly.
constexpr std::array<const char*, 5> kPraiseVoices = {
    "Appriciation_amzing.mp3",      "Appriciation_New_GOOD_JOB.mp3", "Appriciation_New_owsome.mp3",
    "Appriciation_New_Vary_Good.mp3", "Appriciation_New_perfect.mp3"};
constexpr int kPraiseEvery = 3;

}  // namespace

void TapSound() { PlaySound("tap_sound.mp3", false); }

void PlaySound(const std::string& file, bool loop) {
    GameAudio().play_effect(file, loop, 1.0f, 0.0f, 1.0f);
}

void TapEffect(eng::Node* node, bool with_sound) {
    if (with_sound) TapSound();
    // Tested after the sound, so a busy or null node still clicks.
    if (!node || node->busy()) return;
    // Read only while the node is at rest, so the pulse ends where it began: 0.5 goes to 0.55 and
    // back. Starting from the middle of a pulse would take the enlarged scale as the new normal.
    const float sx = node->scale_x(), sy = node->scale_y();
    node->run_action(eng::act::ease_back_out(
        eng::act::seq(eng::act::scale_to(0.2, 1.1f * sx, 1.1f * sy), eng::act::scale_to(0.2, sx, sy))));
}

std::shared_ptr<eng::ParticleSystem> AddParticle(eng::Node* parent, const std::string& plist, eng::Vec2 position,
                                                 bool stop_at_once, bool remove_when_finished, int z) {
    auto system = eng::ParticleSystem::create(plist);
    if (!system || !system->loaded()) {
        ENG_WARN("AddParticle", "no particle effect from \"%s\": nothing added", plist.c_str());
        return nullptr;
    }
    system->set_position(position);
    if (parent) parent->add_child(system, z);
    system->set_auto_remove_on_finish(remove_when_finished);
    if (stop_at_once) system->stop_system();
    return system;
}

std::shared_ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, int z) {
    auto sprite = eng::Sprite::create(file);
    if (!sprite) sprite = eng::Sprite::create_empty();
    sprite->set_position(position);
    if (parent) parent->add_child(sprite, z);
    return sprite;
}

std::shared_ptr<eng::Label> createLabel(eng::Node* parent, const std::string& text, const std::string& font, float x,
                                        float y, float size, eng::Color3 color, int tag) {
    auto label = eng::Label::create(text, font, size);
    if (!label) return nullptr;
    label->set_horizontal_alignment(eng::TextHAlign::left);
    label->set_vertical_alignment(eng::TextVAlign::top);
    label->set_position(x, y);
    label->set_text_color({color.r, color.g, color.b, 255});
    label->set_tag(tag);
    if (parent) parent->add_child(label, 1);
    return label;
}

bool IsTapped(const eng::Node* node, const eng::Node* space, eng::Vec2 point) {
    if (!node || !space || !node->parent()) return false;
    // The bounding box is in the parent's coordinates, so the point goes from `space` to world and
    // then into the parent's space.
    const eng::Vec2 in_parent = node->parent()->to_node_space(space->to_world_space(point));
    return node->bounding_box().contains(in_parent) && !node->busy();
}

void PopupEffect(float delay, eng::Node* node, float sx, float sy) {
    if (!node) return;
    // Hides the part during the delay. The node is busy for the delay and the growth, so with a
    // delay of 0.3 s it cannot be tapped for 0.5 s.
    node->set_scale(0.0f);
    node->run_action(eng::act::seq(eng::act::delay(delay), eng::act::ease_back_out(eng::act::scale_to(0.2, sx, sy))));
}

void PopInParts(eng::Node* backdrop, double fade_seconds, std::span<const PopInPart> parts,
                std::function<void()> after_fade) {
    if (backdrop) backdrop->set_opacity(0);
    for (const PopInPart& part : parts) PopupEffect(part.delay, part.node, part.scale, part.scale);
    if (backdrop) {
        // An empty function must not become a call action, since calling one throws; hence the two
        // branches. Without a backdrop, after_fade is dropped.
        if (after_fade)
            backdrop->run_action(eng::act::seq(eng::act::fade_in(fade_seconds), eng::act::call(std::move(after_fade))));
        else
            backdrop->run_action(eng::act::fade_in(fade_seconds));
    }
    PlaySound("pop up open.mp3", false);
}

void AdjustScale(eng::Node* node, float size) {
    if (!node) return;
    const eng::Size content = node->content_size();
    // Content of 120.7 x 80.2 counts as 120 x 80, so a size of 60 gives a scale of 0.5.
    const float larger = std::max(std::trunc(content.width), std::trunc(content.height));
    // Written as a negation so that a NaN is turned away as well as zero, before the division.
    if (!(larger > 0.0f)) {
        ENG_WARN("AdjustScale", "content %.1f x %.1f has no whole side: scale left at %.3f",
                 static_cast<double>(content.width), static_cast<double>(content.height),
                 static_cast<double>(node->scale_x()));
        return;
    }
    node->set_scale(size / larger);
}

// From a count of 0, three calls leave 1, 2 and 3 without a voice; the fourth finds 3, resets to
// 0, plays and leaves 1. The next voices come on calls 7 and 10.
void Appriciation() {
    // At or past the cadence: a counter edited or left above it would otherwise never come back.
    if (getUDint("Appcount") >= kPraiseEvery) {
        setUDint("Appcount", 0);
        // The draw runs from 1 to 5, so k - 1 indexes entries 0 to 4.
        const auto k = eng::uniform_int(GameRandom().twister(), 1, static_cast<std::int64_t>(kPraiseVoices.size()));
        PlaySound(kPraiseVoices[static_cast<std::size_t>(k - 1)], false);
    }
    setUDint("Appcount", getUDint("Appcount") + 1);
}

std::shared_ptr<TPSprite> TPSprite::create(const std::string& name) {
    auto sprite = make<TPSprite>();
    if (!sprite || name.empty()) return sprite;
    eng::Engine* engine = eng::Engine::current();
    // Without a running engine there is no frame cache to ask, and the name is taken as a file.
    if (auto frame = engine ? engine->module<eng::SpriteFrameCache>().get(name) : nullptr)
        sprite->set_texture(std::move(frame));
    else
        sprite->set_texture(name);  // empty when there is no such file
    return sprite;
}
