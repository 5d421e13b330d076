#pragma once
#include <gtest/gtest.h>

#include "engine/core/actions.h"
#include "engine/core/engine.h"

// A fresh engine with a running scene; frames are stepped by hand.
struct CoreFixture : ::testing::Test {
    eng::Engine engine;
    std::shared_ptr<eng::Scene> scene = eng::Scene::create();

    CoreFixture() { engine.run_with_scene(scene); }

    std::shared_ptr<eng::Node> add_node(eng::Node* parent = nullptr, int z = 0) {
        auto n = eng::Node::create();
        (parent ? parent : scene.get())->add_child(n, z);
        return n;
    }
};
