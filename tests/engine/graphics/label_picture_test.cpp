// A label with outline, shadow or bold keeps its drawn picture: whatever changes between two
// frames, the second frame shows what a label made in that state shows.
#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/label.h"
#include "engine/graphics/renderer.h"
#include "pack_fixture.h"

namespace {

using eng::Label;

// Design resolution, scene size and rendered bitmap share this side, so one point is one pixel and
// a move by half a point lands between pixels.
constexpr int kSide = 96;

struct LabelPicture : PackFixture {
    LabelPicture() {
        engine.set_design_resolution({kSide, kSide}, eng::ResolutionPolicy::exact_fit);
        scene->set_content_size({kSide, kSide});
    }
    // Every comparison starts from this one state, so a kept label and a fresh one differ only in
    // whether they were drawn before the change.
    static std::shared_ptr<Label> styled() {
        auto l = Label::create("Ag", "arial.ttf", 30);
        l->set_position(40, 50);
        l->set_text_color({250, 220, 40, 255});
        l->enable_outline({20, 20, 120, 255}, 2);
        l->enable_shadow({0, 0, 0, 200}, {3, -3}, 0);
        l->enable_bold();
        return l;
    }
    eng::Bitmap frame() { return eng::render_scene(engine, kSide, kSide); }
};

// One mutation, applied both to a label already drawn and to one never drawn, so it must not
// depend on what the label did before.
struct Change {
    const char* what;
    std::function<void(Label&)> apply;
};

// The two frames are compared with no tolerance, so a single pixel left over from the old picture
// fails the row. The row that changes nothing checks that drawing the kept picture again is itself
// exact.
TEST_F(LabelPicture, AChangedLabelShowsWhatAFreshOneInThatStateShows) {
    const Change changes[] = {
        {"nothing", [](Label&) {}},
        {"text", [](Label& l) { l.set_text("Wy"); }},
        {"text colour", [](Label& l) { l.set_text_color({40, 200, 90, 255}); }},
        {"outline", [](Label& l) { l.enable_outline({200, 0, 0, 255}, 4); }},
        {"shadow", [](Label& l) { l.enable_shadow({90, 0, 90, 255}, {-4, 2}, 0); }},
        {"box and alignment",
         [](Label& l) {
             l.set_dimensions({60, 40});
             l.set_horizontal_alignment(eng::TextHAlign::right);
         }},
        {"moved by whole points", [](Label& l) { l.set_position(47, 41); }},
        {"moved by half a point", [](Label& l) { l.set_position(40.5f, 50.25f); }},
        {"scaled", [](Label& l) { l.set_scale(1.3f, 0.8f); }},
        {"faded", [](Label& l) { l.set_opacity(120); }},
        {"tinted", [](Label& l) { l.set_color({255, 128, 128}); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        scene->remove_all_children();
        auto kept = styled();
        scene->add_child(kept);
        (void)frame();  // drawn once, its picture kept
        c.apply(*kept);
        const eng::Bitmap changed = frame();

        // The kept label has to leave first, or both labels would be drawn on top of each other in
        // the second frame.
        scene->remove_all_children();
        auto fresh = styled();
        // The change comes before this label's first frame, so no earlier picture can exist for
        // it.
        c.apply(*fresh);
        scene->add_child(fresh);
        const eng::Bitmap want = frame();
        int differ = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) differ += changed.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(LabelPicture, ALabelWithEffectsStillDrawsItsLettersOneByOne) {
    auto l = styled();
    scene->add_child(l);
    const eng::Bitmap whole = frame();
    // The label has already been drawn whole, so the change made through the letter node must also
    // get past the kept picture.
    l->letter(0)->set_scale(2.0f);  // the first letter grows; the second stays where it was
    const eng::Bitmap split = frame();
    int differ = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) differ += whole.pixel(x, y) != split.pixel(x, y);
    // Asks for a clear change, more than 50 of the 96 x 96 = 9216 pixels, because the exact shape
    // of the enlarged letter is not the point.
    EXPECT_GT(differ, 50);
}

}  // namespace
