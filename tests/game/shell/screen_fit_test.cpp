/*
 * Launches the game at several screen sizes and checks how the 640 by 1136 design is fitted: the
 * scales and gaps in the globals, the root of the first scene and the logged values. A frame of
 * zero size has to give the fit of the design size. The last test covers the engine settings, the
 * music and the search path that a launch leaves behind.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/app_delegate.h"

#include "game/shell/globals.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

// At 1080 x 2340 the design takes 1080 * 1136 / 640 = 1917 px of height, so yscale is 1917 / 2340
// = 0.8192 and the margin on each side is 423 / 2 = 211.5 px. In design points that is 211.5 * 640
// / 1080 = 125.333 (ymaxgap); with 90 px taken off, 121.5 * 640 / 1080 = 72 (ygap).
struct FitRow {
    int w, h;
    float xscale, yscale, xmaxgap, ymaxgap, xgap, ygap;
};

// The device sizes the art was laid out for, with the fit each must give.
const FitRow kRows[] = {
    {640, 1136, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {1080, 2340, 1.0f, 0.8192f, 0.0f, 125.333f, 0.0f, 72.0f},
    {1080, 2160, 1.0f, 0.8875f, 0.0f, 72.0f, 0.0f, 18.667f},
    {1536, 2048, 0.7512f, 1.0f, 106.0f, 0.0f, 56.078f, 0.0f},
    {800, 1280, 0.9014f, 1.0f, 35.0f, 0.0f, 35.0f, 0.0f},  // margin under 90 px: the whole margin
    {1080, 1920, 1.0f, 0.9984f, 0.0f, 0.889f, 0.0f, 0.889f},
};

}  // namespace

TEST_F(ShellTest, LaunchFitsTheDesignToEachScreen) {
    for (const FitRow& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.w << " x " << row.h);
        end_process();
        eng::LogCapture log;
        launch(row.w, row.h);
        EXPECT_EQ(SCREEN_SIZE, eng::Size(static_cast<float>(row.w), static_cast<float>(row.h)));
        EXPECT_NEAR(mrXscale, row.xscale, 1e-4);
        EXPECT_NEAR(mrYscale, row.yscale, 1e-4);
        EXPECT_NEAR(mrXMaxGap, row.xmaxgap, 1e-3);
        EXPECT_NEAR(mrYMaxGap, row.ymaxgap, 1e-3);
        EXPECT_NEAR(mrXGap, row.xgap, 1e-3);
        EXPECT_NEAR(mrYGap, row.ygap, 1e-3);
        // The first scene's root undoes the stretch.
        auto* scene = app_->engine().running_scene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->children().size(), 1u);
        EXPECT_EQ(scene->children()[0]->scale_x(), mrXscale);
        EXPECT_EQ(scene->children()[0]->scale_y(), mrYscale);
        // Eight "%f" lines, one value each, in this order, each naming its value.
        std::vector<std::string> eight, logged;
        const std::pair<float, const char*> values[] = {
            {SCREEN_SIZE.width, "SCREEN_SIZE width"}, {SCREEN_SIZE.height, "SCREEN_SIZE height"},
            {mrXscale, "mrXscale"}, {mrYscale, "mrYscale"}, {mrXMaxGap, "mrXMaxGap"}, {mrXGap, "mrXGap"},
            {mrYMaxGap, "mrYMaxGap"}, {mrYGap, "mrYGap"}};
        // std::to_string formats a float as "%f" does, so an entry reads like "1.000000
        // (mrXscale".
        for (const auto& [v, name] : values) eight.push_back(std::to_string(v) + " (" + name);
        for (const std::string& line : log.lines()) {
            const std::string text = line.substr(line.find(": ") + 2);
            // Cutting at the first comma or closing bracket leaves the value and its name.
            logged.push_back(text.substr(0, text.find_first_of(",)")));
        }
        // std::search wants one unbroken run, so a foreign line among the eight fails as a wrong
        // order does.
        EXPECT_NE(std::search(logged.begin(), logged.end(), eight.begin(), eight.end()), logged.end());
    }
}

TEST_F(ShellTest, ZeroFrameFitsAsTheDesignSize) {
    eng::LogCapture log;
    launch(0, 0);
    // A division by the zero frame would show up here as infinity or NaN.
    for (float v : {mrXscale, mrYscale, mrXMaxGap, mrYMaxGap, mrXGap, mrYGap}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(mrXscale, 1.0f);
    EXPECT_EQ(mrYscale, 1.0f);
    EXPECT_EQ(mrYMaxGap, 0.0f);
    EXPECT_TRUE(log.contains("unusable"));
}

TEST_F(ShellTest, LaunchSetsUpTheEngine) {
    make_app();
    const std::filesystem::path assets = dir_ / "assets";
    files_->append_search_path(assets);  // the host's asset folder, before the launch
    app_->on_load();
    app_->on_surface_created(1080, 2340);
    eng::Engine& engine = app_->engine();
    EXPECT_EQ(engine.view_name(), "Tavro");
    EXPECT_FALSE(engine.display_stats());
    // The expected value is a float widened to double; 1.0 / 60 computed in double would not be
    // equal to it.
    EXPECT_EQ(engine.frame_interval(), static_cast<double>(0.016666668f));
    EXPECT_EQ(engine.design_size(), eng::Size(640, 1136));
    const eng::GLContextAttrs gl = eng::Application::gl_context_attrs();
    EXPECT_EQ((std::array{gl.red, gl.green, gl.blue, gl.alpha, gl.depth, gl.stencil, gl.multisampling}),
              (std::array{8, 8, 8, 8, 24, 8, 0}));
    // Music and the writable directory at the end of the search path.
    ASSERT_TRUE(audio_->current_music().has_value());
    EXPECT_EQ(audio_->current_music()->file, "BgMusic.mp3");
    EXPECT_TRUE(audio_->current_music()->loop);
    // The host's folder stays in front, so the launch must append to the path, not replace it.
    EXPECT_EQ(files_->search_path(), (std::vector<std::filesystem::path>{assets, files_->writable_dir()}));
}
