// Renderer cost on a room-like 640 x 1136 scene: a full-screen JPEG background, 300 sprites of
// item-like pictures (PNG with transparency, 40..220 x 40..260; a third scaled down, four
// rotated like the rays of a few screens, a seventh half transparent; ten of them in a side
// panel clipped by a 150 x 700 stencil) and 40 labels.
//   BM_RenderFrame     one full frame into a 640 x 1136 picture (the window / screenshot path)
//   BM_CaptureToPng    the look capture: a fresh 640 x 1136 target, the room drawn with
//                      everything on it plus three nodes by themselves, written as RGB PNG
// Pictures are generated into a temporary directory at start; textures are decoded by a
// warm-up frame, so the figures are steady-state costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/clipping_node.h"
#include "engine/graphics/image_io.h"
#include "engine/graphics/label.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/services/file_system.h"

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kSprites = 300, kLabels = 40, kItemKinds = 24, kPanelThumbs = 10;

// An item picture: an opaque ellipse of one colour on transparency.
eng::Bitmap item_picture(int w, int h, eng::Color4 c) {
    eng::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
            if (dx * dx + dy * dy <= 1) b.set_pixel(x, y, c);
        }
    return b;
}

struct Room {
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::Scene> scene;
    std::shared_ptr<eng::Layer> layer;
    std::vector<eng::Node*> characters;
    int labels_drawn = 0;  // labels whose font was found (reported, so a missing font shows)

    Room() {
        dir = std::filesystem::temp_directory_path() / ("bench-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::mt19937 rng(7);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

        eng::Bitmap bg(kWidth, kHeight);
        bg.fill({120, 150, 190, 255});
        (void)eng::write_jpeg(bg, dir / "bg.jpg");
        for (int i = 0; i < kItemKinds; ++i)
            (void)eng::write_png(item_picture(pick(40, 220), pick(40, 260),
                                              {static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 255)),
                                               static_cast<std::uint8_t>(pick(0, 255)), 255}),
                                 dir / ("item" + std::to_string(i) + ".png"), true);

        auto files = std::make_shared<eng::FileSystem>(dir / "writable");
        files->append_search_path(dir);
        files->append_search_path("/usr/share/fonts/truetype/dejavu");
        eng::Services services;
        services.files = files;
        engine = std::make_unique<eng::Engine>(services);
        scene = eng::Scene::create();
        engine->run_with_scene(scene);
        layer = eng::Layer::create();
        scene->add_child(layer);
        auto bg_sprite = eng::Sprite::create("bg.jpg");
        bg_sprite->set_position(kWidth / 2.0f, kHeight / 2.0f);
        layer->add_child(bg_sprite, -1);
        // The side panel: a clipping node with a panel-shaped stencil holding the first thumbs.
        (void)eng::write_png(item_picture(150, 700, {255, 255, 255, 255}), dir / "panel.png", true);
        auto panel = eng::ClippingNode::create(eng::Sprite::create("panel.png"));
        panel->set_alpha_threshold(0.1f);
        panel->set_position(90, 600);
        layer->add_child(panel, 5);
        for (int i = 0; i < kSprites; ++i) {
            auto s = eng::Sprite::create("item" + std::to_string(i % kItemKinds) + ".png");
            if (i < kPanelThumbs) {
                s->set_position(0, static_cast<float>(i * 90 - 400));
                panel->add_child(s);
                continue;
            }
            s->set_position(static_cast<float>(pick(0, kWidth)), static_cast<float>(pick(0, kHeight)));
            if (i % 3 == 0) s->set_scale(static_cast<float>(pick(50, 100)) / 100.0f);
            if (i % 75 == 0) s->set_rotation(static_cast<float>(pick(-30, 30)));
            if (i % 7 == 0) s->set_opacity(200);
            layer->add_child(s, i % 5);
            if (characters.size() < 3) characters.push_back(s.get());
        }
        for (int i = 0; i < kLabels; ++i) {
            auto l = eng::Label::create("Score " + std::to_string(i * 37), "DejaVuSans.ttf", static_cast<float>(pick(20, 34)));
            l->set_position(static_cast<float>(pick(60, kWidth - 60)), static_cast<float>(pick(20, kHeight - 20)));
            l->set_text_color({255, 255, 255, 255});
            labels_drawn += l->font_loaded() ? 1 : 0;
            layer->add_child(l, 6);
        }
        engine->step_frames(1);
        eng::Bitmap warm(kWidth, kHeight);
        eng::render_scene(*engine, warm);  // decodes every texture once
    }
    ~Room() {
        scene.reset();
        layer.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Room& room() {
    static Room r;
    return r;
}

void BM_RenderFrame(benchmark::State& state) {
    Room& r = room();
    eng::Bitmap target(kWidth, kHeight);
    for (auto _ : state) {
        eng::render_scene(*r.engine, target);
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["labels"] = r.labels_drawn;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_CaptureToPng(benchmark::State& state) {
    Room& r = room();
    const auto path = r.dir / "writable" / "Image_Save1.png";
    for (auto _ : state) {
        auto target = eng::RenderTarget::create(kWidth, kHeight);
        target->begin();
        target->draw_tree(r.layer.get());
        for (eng::Node* n : r.characters) target->draw_alone(n);
        target->end();
        if (!target->save_png(path)) state.SkipWithError("PNG write failed");
    }
}
BENCHMARK(BM_CaptureToPng)->Unit(benchmark::kMillisecond);

}  // namespace
