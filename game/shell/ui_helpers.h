#pragma once
// The small helpers every screen, popup and room builds with: sounds, sprites, labels and
// particles added to a parent, the tap pulse of a pressed button, the tap test, the pop-in of a
// popup's parts, fitting a picture to a size, the praise voice, and the cost-badge sprite.
// Engine thread only. Sound effects play at pitch 1, pan 0, gain 1: loudness is the effects
// volume alone, and muting is a volume of 0.
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/core/types.h"
#include "engine/graphics/sprite.h"

namespace eng {
class Label;
class Node;
class ParticleSystem;
}  // namespace eng

void TapSound();  // "tap_sound.mp3" once
void PlaySound(const std::string& file, bool loop);

// With `with_sound`, TapSound(); then, only when the node runs no action, a pulse to 1.1 times
// its current scale and back (0.2 s each, the whole under a back-out ease). The node is busy
// for the 0.4 s, so a second tap meanwhile neither pulses it nor passes IsTapped.
void TapEffect(eng::Node* node, bool with_sound);

// A particle system from the property list, at `position` in the parent at z. With
// `stop_at_once` its emission stops now (particles already out finish); with
// `remove_when_finished` it leaves its parent once its particles are gone. A property list
// that cannot be read adds nothing and gives nullptr (logged), so callers must cope.
std::shared_ptr<eng::ParticleSystem> AddParticle(eng::Node* parent, const std::string& plist, eng::Vec2 position,
                                                 bool stop_at_once, bool remove_when_finished, int z);

// A sprite of the file (empty, 0 x 0, when there is no such file) at `position` in the parent
// at z; no tag, no name. Without a parent the sprite is made and not added.
std::shared_ptr<eng::Sprite> createSprite(eng::Node* parent, const std::string& file, eng::Vec2 position, int z);

// A label of the text in that font and size, without a box, aligned left and top, at (x, y)
// in the parent at z 1, its colour at full opacity, tagged. A missing font keeps the text and
// draws nothing (the engine logs it).
std::shared_ptr<eng::Label> createLabel(eng::Node* parent, const std::string& text, const std::string& font, float x,
                                        float y, float size, eng::Color3 color, int tag);

// The point, given in `space`'s coordinates, lies in the node's bounding box (in its parent's
// space) and the node runs no action. Visibility is not tested. A node without a parent, or
// no space node, is never tapped.
[[nodiscard]] bool IsTapped(const eng::Node* node, const eng::Node* space, eng::Vec2 point);

// Scale 0 now; after `delay` seconds, to (sx, sy) in 0.2 s with a back-out ease.
void PopupEffect(float delay, eng::Node* node, float sx, float sy);

// One part of a popup's entrance: it pops to `scale` (both axes) after `delay` seconds.
struct PopInPart {
    eng::Node* node;
    float delay;
    float scale = 1.0f;
};

// The entrance most popups share. The backdrop goes to opacity 0 and fades in over
// `fade_seconds`; each part gets PopupEffect(delay, node, scale, scale), in the order given;
// "pop up open.mp3" plays once. A non-empty `after_fade` runs on the backdrop once it is fully
// in (a pausing dialog passes PauseGame there), so it never runs if the backdrop goes first.
// All of it starts now: nothing waits for the caller. A null backdrop or part is skipped.
void PopInParts(eng::Node* backdrop, double fade_seconds, std::span<const PopInPart> parts,
                std::function<void()> after_fade = {});
inline void PopInParts(eng::Node* backdrop, double fade_seconds, std::initializer_list<PopInPart> parts,
                       std::function<void()> after_fade = {}) {
    PopInParts(backdrop, fade_seconds, std::span<const PopInPart>(parts.begin(), parts.size()), std::move(after_fade));
}

// Uniform scale = size / the larger of the content width and height, each truncated to whole
// points. A node whose larger side truncates to 0 or less keeps its scale (logged).
void AdjustScale(eng::Node* node, float size);

// The praise voice after an item is applied: every third call (stored "Appcount", across
// restarts) plays one of five voices at random.
void Appriciation();

// The sprite of the rooms' cost badges.
class TPSprite : public eng::Sprite {
public:
    // An empty name shows nothing; else the frame-cache entry of that name; else the file of
    // that name; else nothing. Never nullptr.
    [[nodiscard]] static std::shared_ptr<TPSprite> create(const std::string& name);
    [[nodiscard]] const char* kind() const override { return "TPSprite"; }
};
