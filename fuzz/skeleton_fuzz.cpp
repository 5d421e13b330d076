// Skeleton and atlas loading and posing. The input is the skeleton's JSON, then a line holding
// only "%%", then the atlas; every animation it names is posed at a few times and drawn over
// a page picture that exists.
#include "engine/graphics/bitmap.h"
#include "engine/graphics/color_layer.h"
#include "engine/graphics/json.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/skeleton.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::EngineWithFiles world = [] {
        fuzz::EngineWithFiles w;
        eng::Bitmap page(64, 64);
        page.fill({200, 60, 60, 255});
        (void)page.write_png(fuzz::scratch_dir() / "page.png", true);
        return w;
    }();
    const std::string_view text = fuzz::as_text(data, size);
    const auto split = text.find("\n%%\n");
    const std::string_view json = text.substr(0, split);
    const std::string_view atlas = split == std::string_view::npos ? std::string_view() : text.substr(split + 4);
    fuzz::write_file(fuzz::scratch_dir() / "fuzz.json", json);
    fuzz::write_file(fuzz::scratch_dir() / "fuzz.atlas", atlas);

    auto skeleton = eng::SkeletonAnimation::create("fuzz.json", "fuzz.atlas", 0.5f);
    skeleton->set_position({32, 32});
    world.scene->add_child(skeleton);
    // A layer above it: drawing the skeleton must leave the context usable for what follows.
    auto cover = eng::ColorLayer::create({0, 255, 0, 255});
    world.scene->add_child(cover, 1);

    std::vector<std::string> names;
    if (auto root = eng::parse_json(json))
        for (const auto& [name, anim] : (*root)["animations"].object()) names.push_back(name);
    if (names.size() > 8) names.resize(8);
    for (std::size_t track = 0; track < names.size(); ++track)
        skeleton->set_animation(static_cast<int>(track), names[track], track % 2 == 0);
    for (const float t : {0.0f, 0.25f, 1.0f}) {
        world.engine->step_seconds(t);
        (void)skeleton->bone_origin("root");
        const eng::Bitmap frame = eng::render_scene(*world.engine, 32, 57);
        const eng::Color4 centre = frame.pixel(16, 28);
        if (centre.g != 255 || centre.r != 0) __builtin_trap();
    }
    skeleton->remove_from_parent();
    cover->remove_from_parent();
    return 0;
}
