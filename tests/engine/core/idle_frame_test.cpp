// An idle frame allocates nothing: a scene in steady state (endless actions, repeating timers,
// per-frame updates) must not touch the heap frame after frame. Counted by replacing the
// global allocation functions in this test program.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "tests/support/counted_allocations.h"


using namespace eng;

namespace {
struct Ticker : Node {
    int ticks = 0;
    void update(float) override { ++ticks; }
};
}  // namespace

using IdleFrameTest = CoreFixture;

TEST_F(IdleFrameTest, SteadyStateFramesDoNotAllocate) {
    auto layer = Layer::create();
    scene->add_child(layer);
    for (int i = 0; i < 50; ++i) {
        auto n = std::make_shared<Ticker>();
        layer->add_child(n, i % 3);
        n->run_action(act::repeat_forever(act::seq(act::move_by(0.2, {5, 0}), act::move_by(0.2, {-5, 0}))));
        n->run_action(act::repeat(act::ease_back_out(act::rotate_by(0.5, 90)), 4294967295u));
        n->schedule([](float) {}, 0.1f, 0, 0.1f, "tick");
        n->schedule_update();
    }
    engine.step_frames(5);  // let every list settle
    eng::testing::AllocationCount count;
    engine.step_frames(120);
    EXPECT_EQ(count.stop(), 0);
}
