// The placeholder art pack: the manifest format and the generated files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/graphics/image_io.h"
#include "engine/graphics/plist.h"
#include "engine/graphics/sprite.h"
#include "tools/artgen/manifest.h"
#include "pack_fixture.h"

namespace {

// Returns the whole file as one string. A file that cannot be opened gives an empty string and no
// failure, so callers need a check of their own on the content.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The whole repository manifest, as the build reads it: manifest.txt, then manifest.d/*.txt in
// name order.
artgen::Manifest repository_manifest() {
    const std::filesystem::path assets = std::filesystem::path(TEST_SOURCE_DIR) / "assets";
    std::vector<std::filesystem::path> files;
    // directory_iterator throws on a directory that does not exist, so manifest.d is optional only
    // because of this test.
    if (std::filesystem::is_directory(assets / "manifest.d"))
        for (const auto& e : std::filesystem::directory_iterator(assets / "manifest.d"))
            if (e.path().extension() == ".txt") files.push_back(e.path());
    // directory_iterator promises no order, and a later file's line replaces an earlier one of the
    // same name, so without the sort the result could differ between machines.
    std::sort(files.begin(), files.end());
    // Put in front after the sort, so manifest.txt is merged first whatever the other files are
    // called.
    files.insert(files.begin(), assets / "manifest.txt");
    artgen::Manifest all;
    for (const auto& f : files) artgen::merge_manifest(all, artgen::parse_manifest(read(f)), f.filename().string());
    return all;
}

// The repository manifest's entry for `name` (a failed expectation when there is none).
artgen::ManifestImage manifest_entry(const std::string& name) {
    const auto m = repository_manifest();
    const auto it = std::find_if(m.images.begin(), m.images.end(), [&](const auto& i) { return i.name == name; });
    EXPECT_NE(it, m.images.end()) << name;
    // EXPECT_NE records the failure but does not leave the function, so the end iterator must not
    // be dereferenced here; the caller goes on with a default entry.
    return it == m.images.end() ? artgen::ManifestImage{} : *it;
}

TEST(Manifest, ExpandsRangesAndReadsSizesAndColours) {
    const auto m = artgen::parse_manifest(
        "# comment\n"
        "\n"
        "MS_door_%d.png 0..4 640 1136 #aabbcc\n"
        "  Transparent.png 640 1136 #000000b4\n"
        "Lvl_Water_%d.jpg 1..2 766 1136 #1E90FF\n");
    EXPECT_TRUE(m.errors.empty());
    // Ranges include both ends: 0..4 gives five doors at indexes 0 to 4, Transparent.png is 5, and
    // 1..2 gives the two water pictures at 6 and 7.
    ASSERT_EQ(m.images.size(), 8u);
    EXPECT_EQ(m.images[0].name, "MS_door_0.png");
    EXPECT_EQ(m.images[4].name, "MS_door_4.png");
    EXPECT_EQ(m.images[4].width, 640);
    EXPECT_EQ(m.images[4].height, 1136);
    EXPECT_EQ(m.images[4].r, 0xaa);
    // The fourth pair of hex digits is the alpha value, here b4.
    EXPECT_EQ(m.images[5].a, 0xb4);
    EXPECT_EQ(m.images[7].name, "Lvl_Water_2.jpg");
    EXPECT_TRUE(m.images[7].jpeg());
    EXPECT_FALSE(m.images[0].jpeg());
    EXPECT_EQ(m.images[7].b, 0xFF);
}

TEST(Manifest, RefusesBadLinesAndLetsALaterLineWin) {
    const auto m = artgen::parse_manifest(
        "a.png 10 10 #000000\n"
        "b_%d.png 10 10 #000000\n"        // pattern without range
        "c.png 1..2 10 10 #000000\n"      // range without pattern
        "d_%d.png 3..1 10 10 #000000\n"   // empty range
        "e.png 0 10 #000000\n"            // zero width
        "f.png 10 10 red\n"               // colour
        "../g.png 10 10 #000000\n"        // not a plain name
        "h_%d_%d.png 1..2 10 10 #000000\n"
        "a.png 20 30 #ffffff\n");
    // The seven lines between the two a.png lines are each refused with one error and add no
    // picture. The repeated a.png is no error: the later line's 20 x 30 replaces 10 x 10 and
    // leaves one warning.
    EXPECT_EQ(m.errors.size(), 7u);
    ASSERT_EQ(m.images.size(), 1u);
    EXPECT_EQ(m.images[0].width, 20);
    EXPECT_EQ(m.images[0].height, 30);
    EXPECT_EQ(m.warnings.size(), 1u);
}

TEST(Manifest, ALaterFileReplacesAnEarlierFilesLineAndErrorsNameTheirFile) {
    artgen::Manifest all;
    artgen::merge_manifest(all, artgen::parse_manifest("a.png 10 10 #000000\nb.png 5 5 #000000\n"), "manifest.txt");
    artgen::merge_manifest(all, artgen::parse_manifest("b.png 7 8 #ffffff\nc.png 0 1 #000000\n"), "room.txt");
    // b.png is replaced in its old place at index 1 and c.png is refused for its zero height, so
    // two pictures remain.
    ASSERT_EQ(all.images.size(), 2u);
    EXPECT_EQ(all.images[1].name, "b.png");
    EXPECT_EQ(all.images[1].width, 7);
    ASSERT_EQ(all.warnings.size(), 1u);
    EXPECT_EQ(all.warnings[0].rfind("room.txt: line 1:", 0), 0u) << all.warnings[0];
    ASSERT_EQ(all.errors.size(), 1u);
    EXPECT_EQ(all.errors[0].rfind("room.txt: line 2:", 0), 0u) << all.errors[0];
}

TEST(Manifest, AShapeWordMakesASilhouetteWithAnOptionalOffset) {
    const auto m = artgen::parse_manifest(
        "B_D_Dress_%d.png 0..2 240 430 #00acc1 dress\n"
        "I_D_Choli_%d.png 0..1 294 640 #c2185b dress@27\n"
        "W_Body_1_3.png 300 760 #f1c27d hand@-4,10\n"
        "Flat.png 10 10 #000000\n"
        "a.png 10 10 #000000 cape\n"      // no such shape
        "b.png 10 10 #000000 dress@x\n"   // offset not a number
        "c.png 10 10 #000000 dress extra\n");
    EXPECT_EQ(m.errors.size(), 3u);
    ASSERT_EQ(m.images.size(), 7u);
    EXPECT_EQ(m.images[0].shape, "dress");
    EXPECT_EQ(m.images[2].index, 2) << "the range integer picks the item's look";
    EXPECT_EQ(m.images[4].shape_dx, 27);
    EXPECT_EQ(m.images[5].shape, "hand");
    EXPECT_EQ(m.images[5].shape_dx, -4);
    EXPECT_EQ(m.images[5].shape_dy, 10);
    EXPECT_EQ(m.images[6].shape, "") << "no shape: a kind's look";
    EXPECT_EQ(m.images[6].kind, "plain") << "no look word: the plain box";
}

TEST(Manifest, AKindWordTakesItsCaptionIconPatternOrStripes) {
    const auto m = artgen::parse_manifest(
        "a.png 10 10 #000000 button:Rate_Us\n"
        "b.png 10 10 #000000 icon:gear\n"
        "c.jpg 10 10 #000000 backdrop:waves\n"
        "d.png 10 10 #000000 flag:v-0055a4-ffffff-ef4135\n"
        "e.png 10 10 #000000 panel\n"
        "f.png 10 10 #000000 icon:teapot\n"         // no such icon
        "g.png 10 10 #000000 title\n"               // a title needs its word
        "h.png 10 10 #000000 flag:d-ffffff-000000\n"  // neither across nor upright
        "i.png 10 10 #000000 flag:h-ffffff\n"        // one stripe is no flag
        "j.png 10 10 #000000 glow:bright\n"         // a glow takes nothing
        "k.png 10 10 #000000 backdrop:plaid\n"
        "l.png 10 10 #000000 button:\n");
    EXPECT_EQ(m.errors.size(), 7u);
    ASSERT_EQ(m.images.size(), 5u);
    EXPECT_EQ(m.images[0].kind, "button");
    EXPECT_EQ(m.images[0].arg, "Rate Us") << "'_' is a blank";
    EXPECT_EQ(m.images[1].arg, "gear");
    EXPECT_EQ(m.images[2].kind, "backdrop");
    EXPECT_EQ(m.images[3].arg, "v-0055a4-ffffff-ef4135");
    EXPECT_EQ(m.images[4].arg, "");
}

// A character layer is a silhouette on a transparent picture; two items differ in look.
TEST(ArtPack, LayerPicturesAreSilhouettesWithALookPerItem) {
    const auto one = eng::decode_image(kArtPack / "B_D_Dress_1.png");
    const auto two = eng::decode_image(kArtPack / "B_D_Dress_2.png");
    // Both must have decoded before the pixel reads below dereference them, hence ASSERT and not
    // EXPECT.
    ASSERT_TRUE(one.has_value() && two.has_value());
    const int w = one->width(), h = one->height();
    EXPECT_EQ(one->pixel(1, 1).a, 0) << "transparent around the dress";
    EXPECT_EQ(one->pixel(w - 2, 1).a, 0);
    // Three quarters of the way down the middle column lies inside the dress in both pictures, so
    // the same spot can be compared for opacity and colour.
    const eng::Color4 middle_one = one->pixel(w / 2, h * 3 / 4), middle_two = two->pixel(w / 2, h * 3 / 4);
    EXPECT_EQ(middle_one.a, 255);
    EXPECT_EQ(middle_two.a, 255);
    EXPECT_FALSE(near_color(middle_one, middle_two, 20)) << "each item has its own colour";
    // The hair leaves the face free.
    const auto hair = eng::decode_image(kArtPack / "B_M_Hair_0.png");
    ASSERT_TRUE(hair.has_value());
    EXPECT_EQ(hair->pixel(hair->width() / 2, hair->height() / 2).a, 0);
    // Row 4 is near the top edge, as pixel() counts y downwards: hair there, while the centre of
    // the picture stays open.
    EXPECT_EQ(hair->pixel(hair->width() / 2, 4).a, 255);
}

TEST(ArtPack, TheRepositoryManifestIsClean) {
    const auto m = repository_manifest();
    // The streamed message is evaluated only when the expectation fails, that is when the list has
    // an entry, so front() is not called on an empty vector.
    EXPECT_TRUE(m.errors.empty()) << m.errors.front();
    EXPECT_TRUE(m.warnings.empty()) << m.warnings.front();
    // Guards against an empty manifest: text that could not be read comes back as "" and has no
    // bad lines to report.
    EXPECT_GT(m.images.size(), 40u);
}

TEST(ArtPack, EveryManifestPictureExistsWithItsSize) {
    const auto m = repository_manifest();
    // The images are already expanded, so a line with a range is checked once for each of its
    // files.
    for (const auto& img : m.images) {
        const auto info = eng::read_image_info(kArtPack / img.name);
        ASSERT_TRUE(info.has_value()) << img.name;
        EXPECT_EQ(info->width, img.width) << img.name;
        EXPECT_EQ(info->height, img.height) << img.name;
    }
}

// The largest difference of one colour channel between neighbours along row y, from x0 to x1:
// letters make steep edges, a shaded box none.
int steepest_step(const eng::Bitmap& b, int y, int x0, int x1) {
    int steepest = 0;
    for (int x = x0 + 1; x <= x1; ++x) {
        const eng::Color4 p = b.pixel(x - 1, y), q = b.pixel(x, y);
        steepest = std::max({steepest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    }
    return steepest;
}

// No picture prints its file name. Art the game writes its own words on stays plain across its
// middle; a button without a caption of the game's shows its word; a flag shows its stripes.
TEST(ArtPack, PicturesShowWhatTheyAreAndNoName) {
    for (const char* plain : {"DC_TaskPanel.png", "Profile_Panel1.png", "LC_VideoBtn.png", "PATP_SubmitLook.png",
                              "CompareScoreBox.png", "DC_TimePanel.png"}) {
        const auto b = eng::decode_image(kArtPack / plain);
        ASSERT_TRUE(b.has_value()) << plain;
        const int w = b->width();
        for (int y : {b->height() * 4 / 10, b->height() / 2, b->height() * 6 / 10})
            EXPECT_LT(steepest_step(*b, y, w / 8, w - w / 8), 24) << plain << " has marks across row " << y;
    }
    for (const char* worded : {"MS_play.png", "SS_Btn.png", "Setting_Text.png", "LC_YouWinTxt.png"}) {
        const auto b = eng::decode_image(kArtPack / worded);
        ASSERT_TRUE(b.has_value()) << worded;
        EXPECT_GT(steepest_step(*b, b->height() / 2, b->width() / 8, b->width() - b->width() / 8), 100)
            << worded << " shows no word";
    }
    const auto india = eng::decode_image(kArtPack / "India_flag.png");
    ASSERT_TRUE(india.has_value());
    const int w = india->width(), h = india->height();
    EXPECT_TRUE(near_color(india->pixel(w / 2, h / 6), {0xff, 0x99, 0x33, 255}, 40)) << "the top stripe";
    EXPECT_TRUE(near_color(india->pixel(w / 2, h * 5 / 6), {0x13, 0x88, 0x08, 255}, 40)) << "the bottom stripe";
}

// A picture that fills the screen behind a scene or a dialog (placed on the design's centre)
// covers the margins of the widest and the tallest screens the fit gives: 1536 x 2048 has a
// side margin of 106 points, 1080 x 2340 a top and bottom margin of 125.333.
TEST(ArtPack, FullScreenArtCoversTheWidestAndTallestScreens) {
    for (const char* name : {"MS_Bg.jpg", "Loadingbg.jpg", "SS_BG_1.jpg", "SS_BG_11.jpg", "I_bg1.jpg", "C_bg5.jpg",
                             "G_bg3.jpg", "B_bg2.jpg", "W_bg4.jpg", "ModelS_bg.jpg", "Transparent.png", "VSSBg_1.png",
                             "VSSBg_2.png"}) {
        const auto art = manifest_entry(name);
        EXPECT_GE(art.width, 640 + 2 * 106) << name;
        EXPECT_GE(art.height, 1136 + 2 * 125.333) << name;
    }
}

TEST(ArtPack, ShipsFontsParticlesAndSkeletons) {
    for (const char* name : {"Alfredo_Heavy.ttf", "ArialRoundedMTStd-ExtraBold.otf", "arial.ttf",
                             "Latinotype - Market MediumDEMO.otf", "LoadingShine.plist", "LC_GiftBlast2.plist",
                             "India.json", "India.atlas", "Mexico.json", "Mexico.atlas"})
        EXPECT_TRUE(std::filesystem::is_regular_file(kArtPack / name)) << name;
    // Also fails when the atlas cannot be read, since read() then returns an empty string.
    EXPECT_NE(read(kArtPack / "Mexico.atlas").find("page Mexico_flag.png"), std::string::npos);
}

// GoogleTest wants one fixture class per suite, and ArtPack is already used with plain TEST, so
// the tests that need PackFixture get a suite name of their own.
struct ArtPackPlacement : PackFixture {};

// Hit boxes and "centre of the parent" placements come from the pack's picture sizes.
TEST_F(ArtPackPlacement, PictureSizesGiveHitBoxesAndHalfSizePlacements) {
    // Sizes are taken from the manifest, so the expectations below follow when the picture is
    // given another size.
    const auto popup_art = manifest_entry("Setting_Popup.png");
    const auto w = static_cast<float>(popup_art.width), h = static_cast<float>(popup_art.height);
    auto popup = eng::Sprite::create("Setting_Popup.png");
    ASSERT_EQ(popup->content_size(), (eng::Size{w, h}));
    popup->set_position(320, 568);
    popup->set_scale(0.5f);
    scene->add_child(popup);
    const eng::Rect box = popup->bounding_box();
    // At scale 0.5 the box is w / 2 wide and centred on x 320, so it reaches w / 4 to each side: a
    // width of 600 would start at 170.
    EXPECT_FLOAT_EQ(box.min_x(), 320 - w / 4);
    EXPECT_FLOAT_EQ(box.max_y(), 568 + h / 4);

    auto close = eng::Sprite::create("Popup_Close.png");
    popup->add_child(close);
    // A child's position is in the popup's unscaled content space, so half the size is the popup's
    // centre and lands on its own position, (320, 568).
    close->set_position(w / 2, h / 2);
    EXPECT_EQ(close->to_world_space({close->content_size().width / 2, close->content_size().height / 2}),
              (eng::Vec2{320, 568}));
    close->set_position(w - 40, h - 40);
    // From the centre the button is w / 2 - 40 away in the popup's space; the scale of 0.5 makes
    // that w / 4 - 20 in the world.
    EXPECT_EQ(close->to_world_space({close->content_size().width / 2, close->content_size().height / 2}),
              (eng::Vec2{320 + w / 4 - 20, 568 + h / 4 - 20}));

    popup->set_scale(0);
    EXPECT_TRUE(popup->bounding_box().empty()) << "scale 0: nothing to tap";
}

// The headless particle model needs both keys; a missing "duration" would silently read as
// endless, so the files must state them.
TEST(ArtPack, EveryParticleFileStatesItsDurationAndLifespan) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TEST_SOURCE_DIR) / "assets" / "particles")) {
        if (entry.path().extension() != ".plist") continue;
        ++files;
        // Adds the file name to any failure in this pass of the loop.
        SCOPED_TRACE(entry.path().filename().string());
        const auto plist = eng::parse_plist(read(entry.path()));
        ASSERT_TRUE(plist.has_value());
        EXPECT_TRUE((*plist)["duration"].is_number());
        EXPECT_GT((*plist)["particleLifespan"].number(), 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(kArtPack / entry.path().filename())) << "copied into the pack";
    }
    // An exact count, so adding or removing a particle file means changing this number; it also
    // keeps an empty directory from passing.
    EXPECT_EQ(files, 11u);
}

}  // namespace
