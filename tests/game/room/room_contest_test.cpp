// The contest side of a theme room: the opponent's model, the score calls by side, the results'
// hand-over and the after-result buttons with the look picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image_io.h"
#include "engine/graphics/label.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/sprite.h"
#include "engine/services/random.h"
#include "game/contest/opponent_outfit.h"
#include "game/contest/score_rule.h"
#include "game/dialogs/level_complete.h"
#include "game/dialogs/level_fail.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"
#include "tests/game/room/room_fixture.h"

namespace {

// Puts a running theme room into its contest states by direct calls and taps, then compares node
// state, label text, the host's recorded calls and the picture file with expected values. ready()
// supplies a room past its lock with an empty opponent node, on which the outfit and score tests
// build. The button tests go through buttons_in(), which needs such a room, and then read the host
// record with call_args(), so that record is cleared just before the taps. Loops enter a fresh
// room for each case, so the reference from ready() is taken anew each time.
class RoomContest : public RoomFixture {
protected:
    // Into the room, past its entrance lock, with an empty opponent node as the contest run
    // makes it.
    ThemeRoom& ready(int theme) {
        enter(theme);
        // The entrance lock ends 2.0 s after the switch, so 2.5 s leaves the room free to take
        // taps.
        run(2.5);
        ThemeRoom* r = room();
        EXPECT_NE(r, nullptr);
        r->OpponentCharacterNode = eng::Layer::create();
        r->add_child(r->OpponentCharacterNode, 1);
        return *r;
    }
    std::vector<std::string> call_args(std::string_view method) const {
        std::vector<std::string> args;
        // Keeps call order and gives one entry per matching call. A call without arguments becomes
        // an empty string, so the size still equals the number of calls.
        for (const auto& c : host_->calls())
            if (c.method == method) args.push_back(c.args.empty() ? "" : c.args.front());
        return args;
    }
    // The panels out of the way, as the submit card leaves them before the contest.
    static void panels_away(ThemeRoom& r) {
        for (eng::Layer* panel : {r.BottomPanel.get(), r.makeup_BottomPanel.get()})
            if (panel) panel->set_position({0, -600});
        for (eng::Layer* panel : {r.SidePanelLayer.get(), r.makeup_SidePanelLayer.get()})
            if (panel) panel->set_position({600, 0});
    }
    // Opens the picture the game wrote: 640 x 1136, colour without alpha, and exactly the room
    // background with the player's and the opponent's models drawn over it, so neither the
    // after-result buttons nor the winner badge nor any panel is in it; the model is.
    void expect_look_picture(ThemeRoom& r, const std::filesystem::path& file) {
        // The colour type is read from the raw file: 8 signature bytes, 4 of length, 4 of chunk
        // name, 4 of width, 4 of height and 1 of bit depth put it at index 25, hence 26 bytes. A
        // missing or shorter file fails the stream check below.
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> head(26);
        in.read(reinterpret_cast<char*>(head.data()), 26);
        ASSERT_TRUE(in) << file;
        EXPECT_EQ(head[25], 2) << "PNG colour type 2: RGB, no alpha channel";
        const auto picture = eng::decode_image(file);
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width(), 640);
        ASSERT_EQ(picture->height(), 1136);
        auto expected = eng::RenderTarget::create(640, 1136);
        // The background alone is the control for the second count: a picture without any model
        // would equal it, and could also equal the expected image if both models drew nothing.
        auto background = eng::RenderTarget::create(640, 1136);
        expected->begin();
        // Drawing order matters: the background goes first, since later nodes cover earlier ones.
        for (eng::Node* n : {static_cast<eng::Node*>(r.RoomBg.get()), static_cast<eng::Node*>(r.CharacterNode.get()),
                             static_cast<eng::Node*>(r.OpponentCharacterNode.get())})
            expected->draw_alone(n);
        expected->end();
        background->begin();
        background->draw_alone(r.RoomBg.get());
        background->end();
        int differing = 0, model = 0;
        // Every fourth pixel both ways gives 160 x 284 = 45440 samples, so the 500 asked for below
        // is about 1 percent of them.
        for (int y = 0; y < 1136; y += 4)
            for (int x = 0; x < 640; x += 4) {
                const eng::Color4 got = picture->pixel(x, y), want = expected->image().pixel(x, y);
                const eng::Color4 bg = background->image().pixel(x, y);
                differing += got.r != want.r || got.g != want.g || got.b != want.b;
                model += got.r != bg.r || got.g != bg.g || got.b != bg.b;
            }
        EXPECT_EQ(differing, 0) << "only the background and the two models";
        EXPECT_GT(model, 500) << "the model is in the picture";
    }
    // The buttons as a closing result leaves them: scaled in and idle.
    void buttons_in(ThemeRoom& r) {
        panels_away(r);
        // The buttons start at scale 0 and reach 1 within the 0.8 s, so a tap after this meets
        // them at full size.
        r.ViewCameraHomeShare();
        run(0.8);
    }
};

// Makes the same draw twice, once in the room and once here from an equal seed, so the layers must
// agree one by one in file, tag and name. Each room is tried with its locks closed and open.
TEST_F(RoomContest, EachRoomDressesTheOpponentAsTheSeededDrawSays) {
    for (const room::ThemeRecord& theme : room::AllThemes()) {
        SCOPED_TRACE(theme.room_class);
        for (bool open : {false, true}) {
            ThemeRoom& r = ready(theme.theme_id);
            for (int id = 0; id < 10; ++id) {
                // Both key families, with and without the model number, are written for ids 0 to 9
                // in each pass, so no lock keeps its value from the pass before.
                setUDbool(StoreKey("IsMainPanel%dUnlocked", id), open);
                setUDbool(StoreKey("Is%dMainPanel%dUnlocked", 2, id), open);
            }
            WhichModel = 2;
            // Installed right before the call, so the room starts at the first number of the
            // sequence, just as the local copy does.
            engine().services().random->set_entropy(std::make_unique<eng::SeededEntropy>(77));
            r.CreateOpponentCharacter();

            eng::SeededEntropy same(77);
            contest::OutfitSources s;
            s.item_count = [&theme](int id) { return theme.category(id)->item_count; };
            s.unlocked = [open](int) { return open; };
            // Captured by reference so that successive draws advance one sequence.
            s.random = [&same] { return same.next(); };
            s.model = 2;
            const auto expected = contest::DrawOpponentOutfit(theme.theme_id, s);

            const auto& layers = r.OpponentCharacterNode->children();
            // Stops here on a mismatch, because the loop uses the same index for both lists.
            ASSERT_EQ(layers.size(), expected.size());
            bool shoes = false;
            for (std::size_t i = 0; i < layers.size(); ++i) {
                EXPECT_EQ(layers[i]->describe(), expected[i].file);
                EXPECT_EQ(layers[i]->tag(), expected[i].tag);
                EXPECT_EQ(layers[i]->name(), expected[i].name);
                EXPECT_EQ(layers[i]->opacity(), 0);
                shoes |= expected[i].file.find("_D_Shoes_") != std::string::npos;
            }
            EXPECT_EQ(shoes, open) << "shoes only while their level lock is open";
            EXPECT_EQ(r.OpponentCharacterNode->opacity(), 0);
            // Compares addresses: the pointer must hold the first child itself, not another node
            // that looks the same.
            EXPECT_EQ(r.OpponentLowerBody.get(), layers.front().get());
            EXPECT_EQ(r.OpponentLowerBody->name(), "Ignore");
        }
    }
}

TEST_F(RoomContest, ScoreCallsGoToTheirSidesLabel) {
    ThemeRoom& r = ready(4);
    r.PlayerScoreLabel = createLabel(&r, "00", "Alfredo_Heavy.ttf", 100, 1000, 40, {255, 255, 255}, 0);
    r.OpponentScoreLabel = createLabel(&r, "00", "Alfredo_Heavy.ttf", 500, 1000, 40, {255, 255, 255}, 0);
    // The layer's tag carries the item number that the score is worked out from.
    r.CharacterLayer(0)->set_tag(3);  // the dress at item 3
    auto opponent_lip = createSprite(r.OpponentCharacterNode.get(), "", {270, 819}, 1);
    opponent_lip->set_tag(4);

    const eng::NodeRef<eng::Node> dress(r.CharacterLayer(0));
    const eng::NodeRef<eng::Node> lip(opponent_lip);
    // Neither mismatched call may score; the second pairs the opponent's layer with side 3. The
    // second of waiting would let a delayed change reach the labels.
    r.CountPlayerResult(contest::kOpponentSide, dress);  // the player's layer on the wrong side
    r.CountPlayerResult(3, lip);
    run(1.0);
    EXPECT_EQ(r.PlayerScoreLabel->text(), "00");
    EXPECT_EQ(r.OpponentScoreLabel->text(), "00");

    r.CountPlayerResult(contest::kPlayerSide, dress);
    EXPECT_TRUE(r.IsHeld()) << "a score call holds the room";
    run(1.0);
    r.CountPlayerResult(contest::kOpponentSide, lip);
    run(1.0);
    const int player = contest::ReadTotal(r.PlayerScoreLabel->text());
    const int opponent = contest::ReadTotal(r.OpponentScoreLabel->text());
    // The accepted totals are the tag times 5, 6 or 7: item 3 gives 15, 18 or 21, and item 4 gives
    // 20, 24 or 28. Labels began at 00, so one call is the whole total.
    EXPECT_TRUE(player == 15 || player == 18 || player == 21) << player;
    EXPECT_TRUE(opponent == 20 || opponent == 24 || opponent == 28) << opponent;
}

TEST_F(RoomContest, ResultsHandOverToTheirRoomsButtons) {
    struct Case {
        bool win;
        const char* middle;
    };
    for (const Case c : {Case{true, "PANextBtn.png"}, Case{false, "PAAgainBtn.png"}}) {
        ThemeRoom& r = ready(2);
        std::shared_ptr<ContestResult> result;
        if (c.win)
            result = LevelComplete::create();
        else
            result = LevelFail::create();
        r.add_child(result, 100);
        // One call sets the middle button's image and both flags at once, while the scale-in and
        // the result's removal from the room are checked 0.8 s later.
        result->CallLevel();
        EXPECT_EQ(r.MiddleButton->describe(), c.middle);
        EXPECT_FALSE(getUDbool("ComFromComplete"));
        EXPECT_FALSE(getUDbool("ComFromFail"));
        EXPECT_EQ(r.CameraButton->scale(), 0.0f);
        run(0.8);
        EXPECT_EQ(r.CameraButton->scale(), 1.0f);
        // The local shared pointer keeps the result alive after it leaves the room, so its parent
        // can still be asked for.
        EXPECT_EQ(result->parent(), nullptr);
    }
    // The room of the last case, the failed one, is still running. A null room afterwards means
    // that the running scene is no theme room.
    panels_away(*room());
    tap_node(*room()->MiddleButton);
    run(0.5);
    EXPECT_EQ(room(), nullptr) << "the middle button leads to the hub";
}

TEST_F(RoomContest, LookPictureIsTakenOncePerVisitAndHandedOnByCameraAndShare) {
    struct Case {
        const char* taps;  // c camera, s share
        std::vector<std::string> gallery, shared;
        int counter;       // "ImageCounter" afterwards, from 4
    };
    // With the counter at 4, the first tap writes Image_Save5.png and moves it to 5. Later taps of
    // the visit reuse that file; a second picture would show up as counter 6.
    const Case cases[] = {
        {"c", {"Image_Save5.png"}, {}, 5},
        {"cc", {"Image_Save5.png"}, {}, 5},  // the camera dims after its first tap
        {"s", {}, {"Image_Save5.png"}, 5},
        {"sss", {}, {"Image_Save5.png", "Image_Save5.png", "Image_Save5.png"}, 5},
        {"cs", {"Image_Save5.png"}, {"Image_Save5.png"}, 5},
        {"sc", {"Image_Save5.png"}, {"Image_Save5.png"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        ThemeRoom& r = ready(1);
        setUDint("ImageCounter", 4);
        buttons_in(r);
        // Made visible on purpose, so the picture check proves that the badge is left out and the
        // last check that it comes back.
        r.WinnerButton->set_visible(true);
        host_->clear_calls();
        for (const char* t = c.taps; *t; ++t) {
            tap_node(*(*t == 'c' ? r.CameraButton : r.ShareButton));
            run(0.6);
        }
        EXPECT_EQ(call_args("SaveToGallery"), c.gallery);
        EXPECT_EQ(call_args("ShareDialog1"), c.shared);
        EXPECT_EQ(getUDint("ImageCounter"), c.counter);
        expect_look_picture(r, files_->writable_dir() / "Image_Save5.png");
        EXPECT_TRUE(r.CameraButton->visible());
        EXPECT_TRUE(r.WinnerButton->visible()) << "shown again after the picture";
        // The next case resets the counter to 4 and expects the same name, so a leftover file
        // could pass for its picture.
        std::filesystem::remove(files_->writable_dir() / "Image_Save5.png");
    }
}

TEST_F(RoomContest, APictureThatCouldNotBeWrittenIsNotHandedToTheHost) {
    ThemeRoom& r = ready(3);
    buttons_in(r);
    // The writable directory is a file: no picture can be saved there.
    const auto blocked = dir_ / "blocked";
    std::ofstream(blocked) << "x";
    // Redirected only once the buttons are in, so the room is built with the normal directory.
    files_->set_writable_dir(blocked);
    host_->clear_calls();
    tap_node(*r.ShareButton);
    run(0.6);
    tap_node(*r.CameraButton);
    run(0.6);
    EXPECT_TRUE(call_args("ShareDialog1").empty());
    EXPECT_TRUE(call_args("SaveToGallery").empty());
    // The flag stays false after both taps, so a failed write does not count as the visit's
    // picture.
    EXPECT_FALSE(r.PictureTaken);
}

}  // namespace
