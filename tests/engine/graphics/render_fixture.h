#pragma once
// A 64 x 64 design space rendered 1:1, with helpers to read pixels by design point.
#include "engine/graphics/color_layer.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "image_fixture.h"

struct RenderFixture : ImageFixture {
    static constexpr int kSide = 64;

    RenderFixture() {
        engine.set_design_resolution({kSide, kSide}, eng::ResolutionPolicy::exact_fit);
        scene->set_content_size({kSide, kSide});
    }

    [[nodiscard]] eng::Bitmap frame(int w = kSide, int h = kSide) { return eng::render_scene(engine, w, h); }
    // The pixel covering the design point (x, y), y up.
    static eng::Color4 at(const eng::Bitmap& b, int x, int y) { return b.pixel(x, b.height() - 1 - y); }

    std::shared_ptr<eng::Sprite> add_sprite(eng::Node* parent, const std::string& file, eng::Vec2 pos, int z = 0) {
        auto s = eng::Sprite::create(file);
        s->set_position(pos);
        (parent ? parent : scene.get())->add_child(s, z);
        return s;
    }
    // A colour layer covering the whole design space when added to the scene.
    std::shared_ptr<eng::ColorLayer> add_fill(eng::Node* parent, eng::Color4 c, int z = 0) {
        auto l = eng::ColorLayer::create(c);
        (parent ? parent : scene.get())->add_child(l, z);
        return l;
    }
};

inline constexpr eng::Color4 kBlack{0, 0, 0, 255};
inline constexpr eng::Color4 kRed{220, 30, 30, 255};
inline constexpr eng::Color4 kGreen{30, 200, 60, 255};
inline constexpr eng::Color4 kBlue{40, 60, 210, 255};
inline constexpr eng::Color4 kWhite{255, 255, 255, 255};
