/*
 * Writes small pictures to a temporary directory as PNG and JPEG and reads them back in two ways:
 * a size query and a full decode. Sound files must return the size and colours that went in. Cut,
 * oversized and absent files must give an empty optional from the decoder, while the size query
 * may still answer when the header is whole.
 */
#include "engine/graphics/image_io.h"

#include <fstream>

#include "engine/core/log.h"
#include "render_fixture.h"

namespace {

using eng::Bitmap;

TEST(ImageFiles, PngWithAlphaAndJpegRoundTrip) {
    const auto dir = fresh_temp_dir("io");
    Bitmap b(5, 3);
    b.fill({10, 200, 30, 255});
    b.set_pixel(0, 0, {255, 0, 0, 128});
    ASSERT_TRUE(eng::write_png(b, dir / "a.png", true));
    ASSERT_TRUE(eng::write_jpeg(b, dir / "a.jpg", 95));
    for (const char* name : {"a.png", "a.jpg"}) {
        const auto info = eng::read_image_info(dir / name);
        ASSERT_TRUE(info.has_value()) << name;
        EXPECT_EQ(info->width, 5);
        EXPECT_EQ(info->height, 3);
        const auto back = eng::decode_image(dir / name);
        ASSERT_TRUE(back.has_value()) << name;
        // Pixel (4, 2) is the corner farthest from the odd one at (0, 0). The tolerance of 8
        // leaves room for JPEG loss and covers alpha too, so the JPEG must come back opaque.
        EXPECT_TRUE(near_color(back->pixel(4, 2), {10, 200, 30, 255}, 8)) << name;
    }
    // Only the PNG is held to the half-transparent pixel, since JPEG stores no alpha. Red near 255
    // at alpha 128 also shows that colours return unpremultiplied; premultiplied, red would be
    // about 128.
    EXPECT_TRUE(near_color(eng::decode_image(dir / "a.png")->pixel(0, 0), {255, 0, 0, 128}, 2));
    std::filesystem::remove_all(dir);
}

TEST(ImageFiles, TruncatedAndBogusFilesFailCleanly) {
    const auto dir = fresh_temp_dir("bad");
    Bitmap b(16, 16);
    b.fill(kBlue);
    ASSERT_TRUE(eng::write_png(b, dir / "full.png", true));
    ASSERT_TRUE(eng::write_jpeg(b, dir / "full.jpg"));
    for (const char* name : {"full.png", "full.jpg"}) {
        const auto size = std::filesystem::file_size(dir / name);
        std::filesystem::copy_file(dir / name, dir / (std::string("cut_") + name));
        // Half the length keeps the size fields, which a PNG holds in its first 24 bytes, but
        // loses the end of the file.
        std::filesystem::resize_file(dir / (std::string("cut_") + name), size / 2);
    }
    { std::ofstream(dir / "huge.png", std::ios::binary).write("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff", 24); }
    eng::LogCapture log;
    EXPECT_TRUE(eng::read_image_info(dir / "cut_full.png").has_value()) << "the header survived";
    EXPECT_FALSE(eng::decode_image(dir / "cut_full.png").has_value());
    // The 24 bytes written end right after a width and a height of 0x7fffffff each, so even the
    // size query must refuse them.
    EXPECT_FALSE(eng::read_image_info(dir / "huge.png").has_value());
    EXPECT_FALSE(eng::decode_image(dir / "huge.png").has_value());
    EXPECT_FALSE(eng::read_image_info(dir / "missing.png").has_value());
    // A JPEG cut inside its header gives neither a size nor a picture.
    std::filesystem::resize_file(dir / "cut_full.jpg", 20);
    EXPECT_FALSE(eng::read_image_info(dir / "cut_full.jpg").has_value());
    EXPECT_FALSE(eng::decode_image(dir / "cut_full.jpg").has_value());
    std::filesystem::remove_all(dir);
}

}  // namespace
