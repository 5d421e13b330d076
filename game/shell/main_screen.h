#pragma once
// The title screen. For now only its scene root: the layer that every title-screen part will
// sit on, scaled by (mrXscale, mrYscale) so that the design keeps its shape.
#include <memory>

#include "engine/core/node.h"

class MainScreen : public eng::Layer {
public:
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene();
    [[nodiscard]] static std::shared_ptr<MainScreen> create() { return make<MainScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "MainScreen"; }
};
