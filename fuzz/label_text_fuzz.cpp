// Text a player typed or a store file holds, laid out and drawn by a label: shaping, fallback
// fonts, bidi and line breaking in a box that shrinks to fit. The fonts are the installed
// Debian fonts the art pack copies (the fuzz build makes no art pack), under their own names.
// The first input byte picks the font, the box and the alignment; the rest is the text.
#include <cmath>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/label.h"
#include "engine/graphics/renderer.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::EngineWithFiles world = [] {
        fuzz::EngineWithFiles w;
        w.files->append_search_path("/usr/share/fonts/truetype/dejavu");
        w.files->append_search_path("/usr/share/fonts/truetype/noto");
        return w;
    }();
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    const std::string text(fuzz::as_text(data + 1, size - 1));
    auto label = eng::Label::create(text, pick & 1 ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", 30);
    if (pick & 2) label->set_dimensions({182, 50});
    if (pick & 4) label->set_wrap(false);
    label->set_horizontal_alignment(pick & 8 ? eng::TextHAlign::right : eng::TextHAlign::center);
    world.scene->add_child(label);
    if (!label->font_loaded()) __builtin_trap();  // no fonts: the run would test nothing
    const eng::Size box = label->content_size();
    if (!std::isfinite(box.width) || !std::isfinite(box.height)) __builtin_trap();
    if ((pick & 2) && box != eng::Size{182, 50}) __builtin_trap();
    for (int i = 0; i < label->letter_count(); ++i) {
        const eng::Vec2 at = label->letter(i)->position();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) __builtin_trap();
    }
    eng::Bitmap target(64, 64);
    eng::render_scene(*world.engine, target);
    label->remove_from_parent();
    return 0;
}
