/*
 * Exercises the shared UI helpers and the touch lock on nodes made on the spot. The fixture's bare
 * engine gives each test a scene, a record of played sounds and a clock that moves only through
 * frame() and run(). Most of the behaviour rests on node actions: a tap pulse makes a node busy,
 * which in turn makes it refuse taps, and the touch lock lives on its layer's own action list.
 * Where a test needs a new process, it builds the engine again over the same store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/graphics/label.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite.h"
#include "game/shell/store.h"
#include "game/shell/touch_lock.h"
#include "game/shell/ui_helpers.h"
#include "tests/game/screens/game_fixture.h"

namespace {

class UiHelpersTest : public GameFixture {
protected:
    UiHelpersTest() { bare_engine(); }

    // With no parent given, the node goes onto the running scene. The parent holds it as well, so
    // a caller may drop the returned pointer.
    std::shared_ptr<eng::Node> node_of(eng::Size size, eng::Node* parent = nullptr) {
        auto n = eng::Node::create();
        n->set_content_size(size);
        (parent ? parent : scene())->add_child(n);
        return n;
    }
    // Lists the praise sounds in the order played. Only names that begin with the prefix count, so
    // tap sounds don't get in.
    [[nodiscard]] std::vector<std::string> voices() const {
        std::vector<std::string> v;
        for (const auto& p : audio_->plays())
            if (p.file.rfind("Appriciation", 0) == 0) v.push_back(p.file);
        return v;
    }
};

TEST_F(UiHelpersTest, TapEffectPulsesToElevenTenthsAndBackAndKeepsTheNodeBusy) {
    auto button = node_of({100, 50});
    // Uneven scales show that the pulse multiplies each axis by its own starting value: x peaks at
    // 2.0 * 1.1 = 2.2 and must come back to 2.0, while y returns to 0.5.
    button->set_scale(2.0f, 0.5f);
    TapEffect(button.get(), true);
    EXPECT_EQ(effects("tap_sound.mp3"), 1);
    ASSERT_TRUE(button->busy());

    float peak = 0;
    for (int frame = 0; button->busy(); ++frame) {
        // A second tap while it pulses sounds but neither restarts nor stacks the pulse.
        if (frame == 6) TapEffect(button.get(), true);
        // Stays at one through frame 6 as well, where the second tap adds its sound but no second
        // action.
        EXPECT_EQ(button->running_action_count(), 1);
        engine().frame();
        peak = std::max(peak, button->scale_x());
        // Keeps a pulse that never ends from hanging the loop.
        ASSERT_LT(engine().time(), 1.0);
    }
    EXPECT_NEAR(peak, 2.2f, 0.02f);
    EXPECT_FLOAT_EQ(button->scale_x(), 2.0f);
    EXPECT_FLOAT_EQ(button->scale_y(), 0.5f);
    EXPECT_EQ(effects("tap_sound.mp3"), 2);

    // The flag governs the sound alone; the pulse starts either way.
    TapEffect(button.get(), false);
    EXPECT_EQ(effects("tap_sound.mp3"), 2);
    EXPECT_TRUE(button->busy());
}

TEST_F(UiHelpersTest, IsTappedConvertsFromTheSpaceNodeThroughAScaledOffsetParent) {
    // The parent layer is scaled 2x about its centre and moved; the child is 40 x 20 at (100, 100).
    auto parent = eng::Layer::create();
    parent->set_scale(2.0f);
    parent->set_position(10, 20);
    scene()->add_child(parent);
    auto child = node_of({40, 20}, parent.get());
    child->set_position(100, 100);
    auto other = eng::Layer::create();  // a second space node, unscaled
    scene()->add_child(other);

    // Taken through the child's own space, so the parent's scale and offset are already in it.
    const eng::Vec2 centre = child->to_world_space({20, 10});
    struct Case {
        const eng::Node* space;
        eng::Vec2 point;
        bool tapped;
    };
    // The child's box is centred on its position, so in the parent's space it spans 80 to 120
    // across and 90 to 110 up. That puts 119 inside and 121 outside. Seen from the unscaled layer
    // the same box is twice as wide, which is why an offset of 41 there just misses.
    const Case cases[] = {
        {parent.get(), {100, 100}, true},   // the child's position, in the parent's own space
        {parent.get(), {119, 109}, true},   // inside its 40 x 20 box (edges count)
        {parent.get(), {121, 100}, false},  // just right of it
        {other.get(), centre, true},        // the same box seen from an unscaled layer
        {other.get(), {centre.x + 41, centre.y}, false},  // 41 world points = 20.5 parent points away
        {nullptr, centre, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTapped(child.get(), c.space, c.point), c.tapped) << c.point.x << "," << c.point.y;

    TapEffect(child.get(), false);
    EXPECT_FALSE(IsTapped(child.get(), parent.get(), {100, 100})) << "a pulsing node refuses taps";

    // Made far larger than the point needs, so that only the missing parent can explain the
    // refusal.
    auto loose = eng::Node::create();
    loose->set_content_size({1000, 1000});
    EXPECT_FALSE(IsTapped(loose.get(), parent.get(), {0, 0})) << "a node without a parent is never tapped";
}

TEST_F(UiHelpersTest, PopupEffectWaitsAtScaleZeroThenBacksOutToTheTarget) {
    auto part = node_of({10, 10});
    PopupEffect(0.4f, part.get(), 1.5f, 0.5f);
    EXPECT_EQ(part->scale_x(), 0.0f);
    // The delay is 0.4 s, so at 0.35 s the part must still be at zero. At 0.65 s the growth is
    // over and each axis has reached its own target.
    run(0.35);
    EXPECT_EQ(part->scale_x(), 0.0f);
    run(0.3);
    EXPECT_FLOAT_EQ(part->scale_x(), 1.5f);
    EXPECT_FLOAT_EQ(part->scale_y(), 0.5f);
    EXPECT_FALSE(part->busy());
}

TEST_F(UiHelpersTest, AdjustScaleFitsTheLargerWholeSideAndLeavesAShapelessNodeAlone) {
    struct Case {
        eng::Size content;
        float size;
        float scale;
    };
    // The scale is the wanted size over the larger side cut to a whole number: 100 / 250 = 0.4 and
    // 40 / 160 = 0.25. A side of 0.9 cuts to 0 and would mean dividing by zero, so such a node
    // keeps its scale.
    const Case cases[] = {
        {{250.7f, 120.2f}, 100, 0.4f},    // truncated to 250
        {{80.0f, 160.9f}, 40, 0.25f},     // the height is the larger side
        {{0.6f, 0.9f}, 100, 3.0f},        // both sides truncate to 0: scale left as it was
        {{0.0f, 0.0f}, 100, 3.0f},
    };
    for (const Case& c : cases) {
        auto n = node_of(c.content);
        // A starting scale that none of the computed results share, so an untouched node can be
        // told from a fitted one.
        n->set_scale(3.0f);
        AdjustScale(n.get(), c.size);
        EXPECT_FLOAT_EQ(n->scale_x(), c.scale) << c.content.width << " x " << c.content.height;
        EXPECT_FLOAT_EQ(n->scale_y(), c.scale);
    }
}

// The counter lives in the store. Calls 1 to 3 bring it to 3 in silence; call 4 finds 3, speaks
// and sets it to 1. Calls 5 and 6 bring it back to 3, so call 7 speaks, and then call 10, which
// leaves the 1 checked at the end.
TEST_F(UiHelpersTest, AppriciationSpeaksOnEveryThirdCallAcrossRestarts) {
    std::vector<int> voiced;
    for (int call = 1; call <= 10; ++call) {
        if (call == 6) bare_engine();  // a new process on the same store
        // Read after the possible restart, so the comparison holds even if the new engine begins
        // with an empty record of sounds.
        const std::size_t before = voices().size();
        Appriciation();
        if (voices().size() > before) voiced.push_back(call);
    }
    EXPECT_EQ(voiced, (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(getUDint("Appcount"), 1);

    static const std::vector<std::string> kVoices = {
        "Appriciation_amzing.mp3", "Appriciation_New_GOOD_JOB.mp3", "Appriciation_New_owsome.mp3",
        "Appriciation_New_Vary_Good.mp3", "Appriciation_New_perfect.mp3"};
    for (const auto& v : voices()) EXPECT_NE(std::find(kVoices.begin(), kVoices.end(), v), kVoices.end()) << v;
}

TEST_F(UiHelpersTest, AppriciationCounterAboveTheCadenceComesBack) {
    // A test for exactly 3 would miss 7 and count on upwards in silence; anything at or over the
    // cadence has to speak and start again from 1.
    setUDint("Appcount", 7);  // an edited or older store
    Appriciation();
    EXPECT_EQ(voices().size(), 1u);
    EXPECT_EQ(getUDint("Appcount"), 1);
}

TEST_F(UiHelpersTest, SpritesLabelsAndParticlesAreAddedAsAsked) {
    auto layer = eng::Layer::create();
    scene()->add_child(layer);

    auto play = createSprite(layer.get(), "MS_play.png", {30, 40}, 5);
    EXPECT_EQ(play->parent(), layer.get());
    EXPECT_EQ(play->local_z(), 5);
    EXPECT_EQ(play->tag(), eng::Node::kNoTag);
    EXPECT_EQ(play->position(), (eng::Vec2{30, 40}));
    EXPECT_GT(play->content_size().width, 0.0f);

    // A missing picture still yields an attached node of size 0 x 0, unlike a missing particle
    // file below, which yields null and attaches nothing.
    auto missing = createSprite(layer.get(), "no_such_picture.png", {1, 2}, 1);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->content_size(), (eng::Size{0, 0}));
    EXPECT_EQ(missing->parent(), layer.get());

    // The colour is given without alpha and comes out opaque. The last argument is the tag; the z
    // order is not asked for and is 1.
    auto label = createLabel(layer.get(), "Sound", "Alfredo_Heavy.ttf", 12, 34, 30, {10, 20, 30}, 7);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->local_z(), 1);
    EXPECT_EQ(label->tag(), 7);
    EXPECT_EQ(label->text_color(), (eng::Color4{10, 20, 30, 255}));
    EXPECT_EQ(label->horizontal_alignment(), eng::TextHAlign::left);
    EXPECT_EQ(label->vertical_alignment(), eng::TextVAlign::top);
    EXPECT_EQ(label->position(), (eng::Vec2{12, 34}));

    auto shine = AddParticle(layer.get(), "LoadingShine.plist", {5, 6}, true, true, 3);
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->parent(), layer.get());
    EXPECT_EQ(shine->local_z(), 3);
    EXPECT_FALSE(shine->active()) << "stopped at once";
    EXPECT_TRUE(shine->auto_remove_on_finish());

    const std::size_t children = layer->children().size();
    EXPECT_EQ(AddParticle(layer.get(), "NoSuch.plist", {0, 0}, false, false, 1), nullptr);
    EXPECT_EQ(layer->children().size(), children);
}

TEST_F(UiHelpersTest, TPSpriteShowsAFrameThenAFileThenNothing) {
    auto frame = std::make_shared<eng::Texture>("Badge", eng::Bitmap(12, 8));
    // The name has no file behind it in this test, so a size of 12 x 8 can only have come from the
    // frame cache.
    engine().module<eng::SpriteFrameCache>().add("Badge", frame);

    EXPECT_EQ(TPSprite::create("Badge")->content_size(), (eng::Size{12, 8}));
    EXPECT_GT(TPSprite::create("Popup_Close.png")->content_size().width, 0.0f);
    // Neither an empty name nor an unknown one gives null: the caller gets a sprite without a
    // texture.
    for (const char* name : {"", "NotAFrameNorAFile.png"}) {
        auto empty = TPSprite::create(name);
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_FALSE(empty->has_texture()) << name;
        EXPECT_EQ(empty->content_size(), (eng::Size{0, 0}));
    }
}

// ---- the touch lock ----

class LockedLayer : public TouchLockLayer {
public:
    static std::shared_ptr<LockedLayer> create() { return make<LockedLayer>(); }
};

TEST_F(UiHelpersTest, TouchLockHoldsUntilEnabledAndEnablingCancelsTheLayersOwnActions) {
    auto layer = LockedLayer::create();
    scene()->add_child(layer);
    layer->Disable_Touch();
    EXPECT_TRUE(layer->IsTouchLocked());
    // Five of the 12 s steps, so a lock that failed to repeat its step would have run out long
    // before.
    run(60.0);  // an endless lock: 12 s steps, repeated
    EXPECT_TRUE(layer->IsTouchLocked());

    bool fired = false;
    // The lock shares the layer's action list with everything else run on it, and unlocking clears
    // that whole list. Delayed work that has to outlive an unlock can't be run on the layer
    // itself.
    layer->run_action(eng::act::seq(eng::act::delay(1.0), eng::act::call([&] { fired = true; })));
    layer->Enable_Touch();
    EXPECT_FALSE(layer->IsTouchLocked());
    run(2.0);
    EXPECT_FALSE(fired) << "a delayed action on the layer itself is cancelled too";
}

TEST_F(UiHelpersTest, TouchMethodKeepsOnePendingUnlockAndTheLatestWins) {
    auto layer = LockedLayer::create();
    scene()->add_child(layer);
    layer->TouchMethod(1.0f);
    run(0.5);
    layer->TouchMethod(2.0f);  // replaces the unlock due at 1 s
    run(1.0);                  // 1.5 s: the first unlock would have fired here
    EXPECT_TRUE(layer->IsTouchLocked());
    EXPECT_TRUE(layer->HasPendingUnlock());
    run(1.1);  // 2.6 s: 2 s after the second call
    EXPECT_FALSE(layer->IsTouchLocked());
    EXPECT_FALSE(layer->HasPendingUnlock());

    layer->TouchMethod(1.0f);
    layer->Enable_Touch();  // unlocked by hand: the pending unlock has nothing left to do
    EXPECT_FALSE(layer->HasPendingUnlock());
    // The unlock from the call above was due after 1 s. Running 1.5 s under the new lock would
    // show it, had it survived.
    layer->Disable_Touch();
    run(1.5);
    EXPECT_TRUE(layer->IsTouchLocked()) << "no stale unlock cuts the newer lock short";
}

}  // namespace
