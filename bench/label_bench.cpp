// Label cost, with the fonts of the build's art pack: 40 labels styled as the game shows a
// player's name (size 30 in a 182 x 50 box, centred, shrinking to fit) and 40 score-like
// labels without a box.
//   BM_LabelText/script:N  every boxed label gets a new name: the text is read, laid out
//                          and fitted again (no drawing)
//   BM_LabelDraw/script:N  the 80 labels drawn into a 640 x 1136 picture
// N is the names' writing: 0 Latin, 1 Devanagari, 2 Arabic, 3 Latin with an emoji.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/label.h"
#include "engine/graphics/renderer.h"
#include "engine/services/file_system.h"
#include "hosts/common/options.h"

namespace {

constexpr int kWidth = 640, kHeight = 1136, kLabels = 40;

const std::vector<std::string> kLatin = {"Player8862", "Anna Lee", "Maria Jose", "Oliver", "Sophie Turner",
                                         "Emma", "Lucas Martin", "Zoe"};
const std::vector<std::string> kDevanagari = {"प्रिया शर्मा", "अनन्या", "क्षितिज", "श्रेया", "द्विज",
                                              "लक्ष्मी", "कृष्णा", "आर्या"};
const std::vector<std::string> kArabic = {"فاطمة", "محمد علي", "ليلى", "نور", "سارة أحمد", "مريم", "يوسف", "لمى"};
const std::vector<std::string> kMixed = {"Anna \xF0\x9F\x92\x96", "Zoe \xE2\x9C\xA8", "Mia \xF0\x9F\x91\x97",
                                         "Lily \xF0\x9F\x8C\xB8", "Eva \xF0\x9F\x91\x91", "Ivy \xF0\x9F\x92\x84",
                                         "Ada \xF0\x9F\x98\x8D", "Kim \xF0\x9F\x8E\x80"};

// Members are destroyed in reverse order, so the names and the scene are released before the
// engine they ran in. Only the boxed labels are kept in names; the scene alone holds the score
// labels.
struct Labels {
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::Scene> scene;
    std::vector<std::shared_ptr<eng::Label>> names;

    explicit Labels(const std::vector<std::string>& texts) {
        auto files = std::make_shared<eng::FileSystem>(std::filesystem::temp_directory_path());
        // The art folder joins the search path before the engine and the first label exist, as the
        // labels name their fonts by bare file name.
        files->append_search_path(hosts::default_assets_dir());
        eng::Services services;
        services.files = files;
        engine = std::make_unique<eng::Engine>(services);
        scene = eng::Scene::create();
        engine->run_with_scene(scene);
        for (int i = 0; i < kLabels; ++i) {
            // Each list has 8 texts, so the 40 labels use every text five times: label 8 starts
            // with text 0 again.
            auto name = eng::Label::create(texts[static_cast<std::size_t>(i) % texts.size()], "Alfredo_Heavy.ttf", 30);
            name->set_dimensions({182, 50});
            name->set_horizontal_alignment(eng::TextHAlign::center);
            name->set_vertical_alignment(eng::TextVAlign::center);
            // Three columns at x 100, 300 and 500; the last label (i = 39) sits at y 30 + 39 * 27
            // = 1083, still inside the 1136 high picture.
            name->set_position(static_cast<float>(100 + (i % 3) * 200), static_cast<float>(30 + i * 27));
            scene->add_child(name);
            names.push_back(name);
            auto score = eng::Label::create("Score " + std::to_string(i * 37), "arial.ttf", static_cast<float>(20 + i % 15));
            score->set_position(static_cast<float>(60 + (i % 5) * 120), static_cast<float>(40 + i * 26));
            scene->add_child(score);
        }
        // Stepped once the tree is complete, so this frame's cost falls outside the timed loops.
        engine->step_frames(1);
    }
};

// Returns a reference to a list that lives as long as the program; 0 and any unlisted number give
// Latin.
const std::vector<std::string>& texts_of(int script) {
    switch (script) {
        case 1: return kDevanagari;
        case 2: return kArabic;
        case 3: return kMixed;
        default: return kLatin;
    }
}

void BM_LabelText(benchmark::State& state) {
    const auto& texts = texts_of(static_cast<int>(state.range(0)));
    Labels labels(texts);
    // Starts at 1 because the constructor gave label i the text i % 8. Each pass then moves every
    // label on by one (label 7 goes from text 7 to text 0), so no label is set to the text it
    // already shows.
    std::size_t turn = 1;
    for (auto _ : state) {
        for (std::size_t i = 0; i < labels.names.size(); ++i) labels.names[i]->set_text(texts[(i + turn) % texts.size()]);
        ++turn;
        benchmark::DoNotOptimize(labels.names.front()->font_size_in_use());
    }
    // 1 or 0, read from the first name label only: it shows whether the figures were taken with a
    // loaded font.
    state.counters["loaded"] = labels.names.front()->font_loaded();
}

void BM_LabelDraw(benchmark::State& state) {
    Labels labels(texts_of(static_cast<int>(state.range(0))));
    eng::Bitmap target(kWidth, kHeight);
    // Nothing is stepped or changed between passes, so each one draws the same scene into the same
    // bitmap.
    for (auto _ : state) {
        eng::render_scene(*labels.engine, target);
        benchmark::DoNotOptimize(target.data());
    }
}

void scripts(benchmark::internal::Benchmark* b) {
    b->ArgName("script")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_LabelText)->Apply(scripts);
BENCHMARK(BM_LabelDraw)->Apply(scripts);

}  // namespace
