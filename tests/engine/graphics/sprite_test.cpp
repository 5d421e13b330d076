/*
 * Checks how sprites get their picture and size from files, named frames and frame animations. A
 * sprite made from a file name takes its size from the image header and leaves the pixels
 * undecoded. A file that cannot be used gives an empty sprite of size 0 that still works as a
 * node, while an unknown frame name gives a null pointer. The animation cases put the sprite in
 * the scene and step the engine, then read file() to see which frame is showing.
 */
#include "engine/graphics/sprite.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/frame_animation.h"
#include "image_fixture.h"

namespace {

using eng::Size;
using eng::Sprite;

using SpriteTest = ImageFixture;

TEST_F(SpriteTest, SizeComesFromTheImageHeader) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case c : {Case{"wide.png", 37, 12}, Case{"tall.jpg", 9, 41}, Case{"one.png", 1, 1}}) {
        write_image(c.name, c.w, c.h);
        auto s = Sprite::create(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->has_texture()) << c.name;
        EXPECT_EQ(s->content_size(), Size(static_cast<float>(c.w), static_cast<float>(c.h))) << c.name;
        EXPECT_FALSE(s->texture()->decoded()) << "the size needs no decoding";
        EXPECT_EQ(s->describe(), c.name);
    }
}

TEST_F(SpriteTest, ImageKindIsToldByContentNotName) {
    write_image("really_a_jpeg.jpg", 20, 10);
    // JPEG data under a .png name must still load, so the extension cannot decide the decoder.
    std::filesystem::rename(dir / "really_a_jpeg.jpg", dir / "named.png");
    // The stream below is a temporary that closes at the end of its statement, so the text is on
    // disk before a sprite tries to read it.
    std::filesystem::path text = dir / "text.png";
    { std::ofstream(text) << "not an image"; }
    EXPECT_EQ(Sprite::create("named.png")->content_size(), Size(20, 10));
    EXPECT_FALSE(Sprite::create("text.png")->has_texture());
}

TEST_F(SpriteTest, MissingFileGivesAnEmptySpriteThatStillMoves) {
    eng::LogCapture log;
    auto s = Sprite::create("nowhere.png");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->has_texture());
    EXPECT_EQ(s->content_size(), Size(0, 0));
    // The name is kept even though nothing was loaded.
    EXPECT_EQ(s->file(), "nowhere.png");
    EXPECT_TRUE(log.contains("nowhere.png"));
    scene->add_child(s);
    s->run_action(eng::act::move_to(0.5, {100, 50}));
    engine.step_seconds(0.25);
    EXPECT_TRUE(s->busy());
    // 0.55 s in total, past the 0.5 s move, so the sprite has arrived and is idle.
    engine.step_seconds(0.3);
    EXPECT_EQ(s->position(), eng::Vec2(100, 50));
    EXPECT_FALSE(s->busy());
}

TEST_F(SpriteTest, MissIsLoggedOnceAndTheFileIsFoundOnceItAppears) {
    eng::LogCapture log;
    EXPECT_FALSE(Sprite::create("later.png")->has_texture());
    EXPECT_FALSE(Sprite::create("later.png")->has_texture());
    // Two failed creates, one log line. The miss is not final, though: once the file exists, the
    // next create finds it.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("later.png") != std::string::npos; }),
              1);
    write_image("later.png", 5, 6);
    EXPECT_EQ(Sprite::create("later.png")->content_size(), Size(5, 6));
}

TEST_F(SpriteTest, RefusedNamesAndNoFileSystemGiveEmptySprites) {
    write_image("a.png", 4, 4);
    // The file exists, but the name climbs out of the directory with "..", so it is refused.
    EXPECT_FALSE(Sprite::create("../a.png")->has_texture());
    eng::Engine bare;  // no FileSystem installed: no file exists
    EXPECT_FALSE(Sprite::create("a.png")->has_texture());
}

TEST_F(SpriteTest, SetTextureResizesAndMissingEmpties) {
    write_image("small.png", 10, 20);
    write_image("big.jpg", 64, 30);
    auto s = Sprite::create("small.png");
    s->set_texture("big.jpg");
    EXPECT_EQ(s->content_size(), Size(64, 30));
    EXPECT_EQ(s->file(), "big.jpg");
    // A failed change drops the previous picture too, so the sprite does not go on showing
    // big.jpg.
    s->set_texture("gone.png");
    EXPECT_EQ(s->content_size(), Size(0, 0));
    EXPECT_FALSE(s->has_texture());
}

TEST_F(SpriteTest, FrameLookupAnswersFromTheFrameCacheOnly) {
    write_image("frame.png", 6, 7);
    // Unlike create(), a miss here returns null, so callers must check the pointer.
    EXPECT_EQ(Sprite::create_with_frame("frame.png"), nullptr) << "files are not frames";
    auto& frames = engine.module<eng::SpriteFrameCache>();
    // The failed lookup must not have added the name as a side effect.
    EXPECT_FALSE(frames.has("frame.png"));
    frames.add("f1", engine.module<eng::TextureCache>().get("frame.png"));
    auto s = Sprite::create_with_frame("f1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->content_size(), Size(6, 7));
    // For a frame, file() gives the frame's name and not that of the image behind it.
    EXPECT_EQ(s->file(), "f1");
}

TEST_F(SpriteTest, FrameAnimationRunsAndStaysOnTheLastFrame) {
    // Widths 10, 20, 30 and 40 make the current frame recognisable by its size as well.
    for (int i = 1; i <= 4; ++i) write_image("door_" + std::to_string(i) + ".png", 10 * i, 5);
    auto s = Sprite::create("door_1.png");
    scene->add_child(s);
    s->run_action(eng::act::animate({"door_1.png", "door_2.png", "door_3.png", "door_4.png"}, 0.1));
    EXPECT_TRUE(s->busy());
    // Frames last 0.1 s, so 0.15 s is within the second one. The later 0.45 s is past the end at
    // 0.4 s.
    engine.step_seconds(0.15);
    EXPECT_EQ(s->file(), "door_2.png");
    EXPECT_EQ(s->content_size(), Size(20, 5));
    EXPECT_TRUE(s->busy());
    engine.step_seconds(0.3);
    EXPECT_EQ(s->file(), "door_4.png");
    EXPECT_FALSE(s->busy());
    engine.step_seconds(1);
    EXPECT_EQ(s->file(), "door_4.png");
}

TEST_F(SpriteTest, RepeatedGlowKeepsTheNodeBusy) {
    write_image("glow1.png", 8, 8);
    write_image("glow2.png", 9, 9);
    auto s = Sprite::create("glow1.png");
    scene->add_child(s);
    s->run_action(eng::act::repeat_forever(eng::act::animate({"glow1.png", "glow2.png"}, 0.5)));
    engine.step_seconds(0.6);
    EXPECT_EQ(s->file(), "glow2.png");
    // 1.1 s in total. One round takes 2 * 0.5 s, so this is 0.1 s into the second round and back
    // on the first picture.
    engine.step_seconds(0.5);
    EXPECT_EQ(s->file(), "glow1.png");
    engine.step_seconds(10);
    EXPECT_TRUE(s->busy());
}

// The game derives its own sprite kind and builds it through init_with_file.
class TaggedSprite : public Sprite {
public:
    // Sets a tag that shows whether this override ran.
    bool init() override {
        set_tag(77);
        return true;
    }
};

TEST_F(SpriteTest, SubclassInitRunsThroughInitWithFile) {
    write_image("sub.png", 3, 5);
    // Built directly, since Sprite::create would make a plain Sprite. init_with_file has to call
    // the virtual init and load the picture, which the tag and the size show.
    auto s = std::make_shared<TaggedSprite>();
    ASSERT_TRUE(s->init_with_file("sub.png"));
    EXPECT_EQ(s->tag(), 77);
    EXPECT_EQ(s->content_size(), Size(3, 5));
}

}  // namespace
