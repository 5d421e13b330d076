// Frame cost of the engine core: a room-like tree of about 1000 nodes, each running an action
// (glows, slides, pulses) and every fourth with a repeating timer, ticked frame after frame.
// Reported as time per node per frame.
#include <benchmark/benchmark.h>

#include "engine/core/actions.h"
#include "engine/core/engine.h"

namespace {

void build_tree(eng::Scene& scene, int count) {
    auto layer = eng::Layer::create();
    scene.add_child(layer);
    int made = 1;
    while (made < count) {
        auto panel = eng::Node::create();
        layer->add_child(panel, made % 7);
        ++made;
        for (int i = 0; i < 19 && made < count; ++i, ++made) {
            auto n = eng::Node::create();
            panel->add_child(n, i % 3);
            switch (made % 3) {
                case 0: n->run_action(eng::act::repeat_forever(eng::act::rotate_by(5.0, 360))); break;
                case 1:
                    n->run_action(eng::act::repeat_forever(
                        eng::act::seq(eng::act::move_by(0.5, {10, 0}), eng::act::move_by(0.5, {-10, 0}))));
                    break;
                default:
                    n->run_action(eng::act::repeat(
                        eng::act::ease_back_out(eng::act::seq(eng::act::scale_to(0.2, 1.1f), eng::act::scale_to(0.2, 1.0f))),
                        4294967295u));
            }
            if (made % 4 == 0) n->schedule([](float) {}, 0.1f, 0, 0.1f, "tick");
        }
    }
}

void BM_FrameOf1000Nodes(benchmark::State& state) {
    eng::Engine engine;
    auto scene = eng::Scene::create();
    const int nodes = static_cast<int>(state.range(0));
    build_tree(*scene, nodes);
    engine.run_with_scene(scene);
    engine.step_frames(2);
    for (auto _ : state) engine.frame();
    state.counters["ns_per_node_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * nodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FrameOf1000Nodes)->Arg(1000);
