/*
 * Turns the layers of a character into points on a score label. CountedLayers filters children
 * through CountRule; ScoreLayer applies the same rule to one handle and queues a sequence on the
 * room, which starts the sparkle and the layer's pulse. The pulse's last step reads the label with
 * ReadTotal, adds LayerWeight times the multiplier and writes the sum back.
 */
#include "game/contest/score_rule.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>

#include "engine/core/actions.h"
#include "engine/graphics/label.h"
#include "engine/graphics/particle_system.h"
#include "game/progress/contest_random.h"
#include "game/shell/ui_helpers.h"

namespace contest {

std::optional<WeightRule> CountRule(const eng::Node& layer) {
    // Hair is tested before the tag, so hair showing item 0 still counts while any other layer
    // with tag 0 drops out.
    if (layer.name() == "Hair") return WeightRule::hair;
    if (layer.name() == "ignore" || layer.tag() < 1) return std::nullopt;
    return WeightRule::tag;
}

int LayerWeight(WeightRule rule, int tag) { return rule == WeightRule::hair && tag == 0 ? 1 : tag; }

std::vector<eng::NodeRef<eng::Node>> CountedLayers(const eng::Node& character_node) {
    std::vector<eng::NodeRef<eng::Node>> counted;
    for (const auto& child : character_node.children())
        if (CountRule(*child)) counted.emplace_back(child);
    return counted;
}

int ReadTotal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Clamping after each digit keeps the next value * 10 far inside long long, however long the
    // text is. "12x" gives 12, and "+-5" gives 0 because only one sign is consumed.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

bool ScoreLayer(eng::Node& room, const eng::NodeRef<eng::Node>& layer_ref, eng::Label* label) {
    // Drawn before the checks, so a refused call still uses up one random number; the bend takes a
    // second one only when the call goes ahead.
    const int multiplier = ScoreMultiplier(ContestRandom());
    eng::Node* layer = layer_ref.get();
    if (!layer || !label || !layer->parent()) return false;
    const std::optional<WeightRule> rule = CountRule(*layer);
    if (!rule) return false;

    const float s = layer->scale();
    // Both ends are fixed here, so a layer or label that moves later does not bend the path.
    const eng::Vec2 start = room.to_node_space(layer->parent()->to_world_space(layer->position()));
    const eng::Vec2 end = label->parent() ? room.to_node_space(label->parent()->to_world_space(label->position()))
                                          : label->position();
    const float bend = (ContestRandom() % 2u == 0u) ? 100.0f : -100.0f;
    eng::NodeRef<eng::Label> label_ref(label);
    eng::NodeRef<eng::Node> room_ref(&room);

    room.run_action(eng::act::seq(
        eng::act::call([room_ref, layer_ref, label_ref, start, end, bend, s, multiplier, rule = *rule] {
            eng::Node* r = room_ref.get();
            eng::Node* l = layer_ref.get();
            if (!r || !l) return;
            if (auto sparkle = AddParticle(r, "ScoreParticle.plist", start, false, true, 10)) {
                // The action belongs to the sparkle itself, so a shared pointer in it would make
                // the sparkle hold itself alive.
                std::weak_ptr<eng::ParticleSystem> weak = sparkle;
                sparkle->run_action(eng::act::seq(eng::act::bezier_to(kFlightTime, start, {start.x + bend, start.y}, end),
                                                  eng::act::call([weak] {
                                                      if (auto p = weak.lock()) p->stop_system();
                                                  })));
            }
            PlaySound("scorecounter.mp3", false);
            l->run_action(eng::act::seq(
                eng::act::scale_to(kFlightTime / 2, 1.01f * s), eng::act::scale_to(kFlightTime / 2, s),
                eng::act::call([layer_ref, label_ref, multiplier, rule] {
                    eng::Node* scored = layer_ref.get();
                    eng::Label* total = label_ref.get();
                    if (!scored || !total) return;
                    // Read at landing, not at the start, so points added meanwhile are kept. With
                    // 12 on the label, tag 4 and multiplier 6, the new text is 36.
                    const int old = ReadTotal(total->text());
                    const int weight = LayerWeight(rule, scored->tag());
                    const int now = static_cast<int>(static_cast<float>(weight) * static_cast<float>(multiplier) +
                                                     static_cast<float>(old));
                    total->run_action(eng::act::seq(eng::act::scale_to(0.1, 1.1f), eng::act::scale_to(0.1, 1.0f)));
                    char text[16];
                    std::snprintf(text, sizeof text, "%d", now);
                    total->set_text(text);
                })));
        }),
        eng::act::delay(kScoreHold)));
    return true;
}

}  // namespace contest
