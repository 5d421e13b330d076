/*
 * Pins down which layers of a character earn points, what each weighs, and how a score reaches the
 * label. The first two tests feed tables of inputs to the rule functions. The flight tests build a
 * room with a character and a label box, call ScoreLayer, and step time with run() to compare the
 * state before and after the sparkle lands. The total is carried in the label's text, so a second
 * score builds on what the first one wrote. Random numbers come from a queue in the fixture, which
 * fixes multiplier and bend.
 */
#include "game/contest/score_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/graphics/label.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "game/shell/ui_helpers.h"
#include "tests/game/screens/game_fixture.h"

namespace {

using contest::CountRule;
using contest::WeightRule;

// Numbers handed out in order, then zeros.
class ScriptedEntropy final : public eng::EntropySource {
public:
    // Keeps a pointer, not a copy, so a test can refill the fixture's queue after the engine has
    // taken over this source. The queue must be alive whenever next() is called.
    explicit ScriptedEntropy(std::deque<std::uint32_t>* numbers) : numbers_(numbers) {}
    std::uint32_t next() override {
        if (numbers_->empty()) return 0;
        const std::uint32_t n = numbers_->front();
        numbers_->pop_front();
        return n;
    }

private:
    std::deque<std::uint32_t>* numbers_;
};

std::shared_ptr<eng::Node> Layer(std::string name, int tag) {
    auto node = eng::Sprite::create("");
    node->set_name(std::move(name));
    node->set_tag(tag);
    return node;
}

TEST(ScoreRule, WhichLayersCountAndWhatTheyWeigh) {
    struct Case {
        const char* name;
        int tag;
        bool counts;
        int weight;
    };
    const Case cases[] = {
        {"Hair", 0, true, 1},     // the player's hair always counts, 1 at the default look
        {"Hair", 4, true, 4},     {"Hair", -1, true, -1},
        {"ignore", 5, false, 0},  // the player's lower body and face, whatever their tag
        {"Ignore", -1, false, 0}, // the opponent's: their unset tag keeps them out
        {"Ignore", 3, true, 3},   // "Ignore" is not "ignore": only the tag decides
        {"hair", 0, false, 0},    // case counts
        {"", 0, false, 0},        {"", -1, false, 0}, {"", 1, true, 1}, {"", 9, true, 9},
    };
    for (const Case& c : cases) {
        const auto layer = Layer(c.name, c.tag);
        const auto rule = CountRule(*layer);
        EXPECT_EQ(rule.has_value(), c.counts) << c.name << " " << c.tag;
        // A rejected layer gives an empty optional, so the 0 weights on the rejected rows are
        // never compared.
        if (rule) {
            EXPECT_EQ(contest::LayerWeight(*rule, c.tag), c.weight) << c.name << " " << c.tag;
        }
    }
}

TEST(ScoreRule, TotalsReadAsTheCLibraryReadsThem) {
    // Reading skips leading blanks, takes a sign, stops at the first other character and gives 0
    // when there is no digit, so "  41x" is 41. A number too large for int stops at 2147483647
    // instead of wrapping.
    const std::pair<const char*, int> cases[] = {{"00", 0}, {"35", 35}, {"  41x", 41}, {"abc", 0},
                                                 {"", 0},   {"-3", -3}, {"99999999999", 2147483647}};
    for (auto [text, total] : cases) EXPECT_EQ(contest::ReadTotal(text), total) << text;
    // 7 and 0xFFFFFFFF are both odd yet give 6 and 5, so the lowest bit of the number alone does
    // not decide the multiplier.
    EXPECT_EQ(contest::ScoreMultiplier(0), 5);
    EXPECT_EQ(contest::ScoreMultiplier(7), 6);
    EXPECT_EQ(contest::ScoreMultiplier(0xFFFFFFFFu), 5);
}

class ScoreFlightTest : public GameFixture {
protected:
    ScoreFlightTest() {
        bare_engine();
        engine().services().random->set_entropy(std::make_unique<ScriptedEntropy>(&numbers_));
        room_ = eng::Layer::create();
        scene()->add_child(room_);
        character_ = eng::Layer::create();
        room_->add_child(character_, 1);
        box_ = createSprite(room_.get(), "", {100, 1000}, 5);
        label_ = createLabel(box_.get(), "00", "Alfredo_Heavy.ttf", 10, 20, 40, {255, 255, 255}, 0);
    }
    std::shared_ptr<eng::Node> add(std::string name, int tag) {
        auto layer = Layer(std::move(name), tag);
        layer->set_position({300, 500});
        character_->add_child(layer, 1);
        return layer;
    }

    // The newest sparkle on the room lies on the cubic Bezier from the layer (300, 500) to the
    // label whose control points are the start and the start moved `bend` along x.
    void expect_sparkle_bends(float bend) {
        const eng::Node* sparkle = nullptr;
        for (const auto& child : room_->children())
            if (dynamic_cast<const eng::ParticleSystem*>(child.get())) sparkle = child.get();
        ASSERT_NE(sparkle, nullptr);
        const eng::Vec2 start{300, 500};
        const eng::Vec2 end = box_->to_world_space(label_->position());
        const eng::Vec2 at = sparkle->position();
        // y moves only with the end point: y = start + (end - start) t^3.
        const float t = std::cbrt((at.y - start.y) / (end.y - start.y));
        // The bend shifts x by 3t^2(1 - t) * bend: 37.5 units at t = 0.5 for a bend of 100, more
        // than 13 anywhere inside these limits, and nothing at either end. Within them the two
        // directions cannot be confused at a tolerance of 0.5.
        ASSERT_GT(t, 0.3f);
        ASSERT_LT(t, 0.95f);
        const float u = 1 - t;
        const float x = start.x * (u * u * u + 3 * t * u * u) + (start.x + bend) * 3 * t * t * u + end.x * t * t * t;
        EXPECT_NEAR(at.x, x, 0.5f) << "bend " << bend << " at t " << t;
    }

    std::deque<std::uint32_t> numbers_;
    std::shared_ptr<eng::Layer> room_, character_;
    std::shared_ptr<eng::Sprite> box_;
    std::shared_ptr<eng::Label> label_;
};

// The "ignore" layer and the unnamed layer with tag 0 drop out. The dress scores 7 * 5 = 35 and
// the hair, which weighs 1 despite its tag 0, scores 1 * 6 = 6, so the label ends at 35 + 6 = 41.
TEST_F(ScoreFlightTest, DressThenHairAccumulateThroughTheLabel) {
    const auto body = add("ignore", 3);
    const auto dress = add("", 7);
    const auto shoes = add("", 0);
    const auto hair = add("Hair", 0);
    const auto counted = contest::CountedLayers(*character_);
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].get(), dress.get());
    EXPECT_EQ(counted[1].get(), hair.get());

    numbers_ = {0, 0, 1, 1};  // dress: multiplier 5, bend right; hair: multiplier 6, bend left
    ASSERT_TRUE(contest::ScoreLayer(*room_, counted[0], label_.get()));
    run(0.25);
    expect_sparkle_bends(+100);
    run(0.2);
    EXPECT_EQ(label_->text(), "00") << "the total changes when the sparkle arrives";
    EXPECT_EQ(effects("scorecounter.mp3"), 1);
    run(0.1);
    EXPECT_EQ(label_->text(), "35");
    EXPECT_TRUE(room_->busy()) << "the room holds its touch lock for 1.5 s after a call";
    // This makes 1.0 s since the first call, still inside its 1.5 s lock, so the next call also
    // shows that a busy room does not refuse a score.
    run(0.45);
    ASSERT_TRUE(contest::ScoreLayer(*room_, counted[1], label_.get()));
    run(0.25);
    expect_sparkle_bends(-100);
    run(0.3);
    EXPECT_EQ(label_->text(), "41");
    run(1.2);
    EXPECT_FALSE(room_->busy());
    EXPECT_FLOAT_EQ(hair->scale(), 1.0f) << "the pulse returns to the layer's scale";
    (void)body;
    (void)shoes;
}

TEST_F(ScoreFlightTest, CallsThatStopEarlyHaveNoEffect) {
    const auto shoes = add("", 0);
    const auto face = add("ignore", 4);
    auto gone = add("", 5);
    // Both the parent and the local pointer have to let go before this reference expires; it then
    // stands for a layer that was destroyed before its turn came.
    const eng::NodeRef<eng::Node> gone_ref(gone);
    character_->remove_child(gone.get());
    gone.reset();
    const eng::NodeRef<eng::Node> cases[] = {eng::NodeRef<eng::Node>(shoes), eng::NodeRef<eng::Node>(face), gone_ref,
                                             eng::NodeRef<eng::Node>()};
    for (const auto& layer : cases) EXPECT_FALSE(contest::ScoreLayer(*room_, layer, label_.get()));
    EXPECT_FALSE(contest::ScoreLayer(*room_, eng::NodeRef<eng::Node>(add("", 3)), nullptr)) << "no label";
    run(1.0);
    EXPECT_EQ(label_->text(), "00");
    EXPECT_FALSE(room_->busy());
    EXPECT_EQ(effects("scorecounter.mp3"), 0);
}

TEST_F(ScoreFlightTest, ALayerRemovedMidFlightAddsNothing) {
    auto lip = add("", 4);
    ASSERT_TRUE(contest::ScoreLayer(*room_, eng::NodeRef<eng::Node>(lip), label_.get()));
    run(0.2);
    // ScoreLayer has already returned true, so the layer must be looked at again when the sparkle
    // lands, about 0.5 s in. The local pointer is dropped as well, since it would keep the node
    // alive.
    lip->remove_from_parent();
    lip.reset();
    run(1.0);
    EXPECT_EQ(label_->text(), "00");
}

}  // namespace
