// PNG files: whatever pixel format a file is stored in, it reads as straight RGBA; a file that is
// not a whole, sane PNG is refused with its path named; a written image reads back the same.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/render/Offscreen.h"
#include "tests/platform/EngineFixture.h"

namespace {

class Png : public skytest::EngineTest {
protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

// Reads the whole file unchanged; one that cannot be opened gives an empty vector.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be read straight away.
void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit. The mask 0u - (c & 1u) is all ones when
// the low bit is set and zero otherwise, so the polynomial is mixed in only for a set bit.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers: 100000 is 0x000186A0
// and becomes 00 01 86 A0. The vector must already reach at + 4.
void PutBig32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

} // namespace

TEST_F(Png, EveryStoredPixelFormatReadsAsStraightRgba) {
    // Two pixels in each of the formats a PNG may hold at 8 bits a channel, and the RGBA they read as.
    struct Case {
        const char* what;
        png_uint_32 format;
        std::vector<uint8_t> stored; // pixels, or indices for the palette image
        std::vector<uint8_t> colormap;
        std::vector<uint8_t> rgba;
    };
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {0, 200}, {}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey and alpha", PNG_FORMAT_GA, {90, 0, 200, 128}, {}, {90, 90, 90, 0, 200, 200, 200, 128}},
        {"colour", PNG_FORMAT_RGB, {255, 128, 0, 1, 2, 3}, {}, {255, 128, 0, 255, 1, 2, 3, 255}},
        {"colour and alpha",
         PNG_FORMAT_RGBA,
         {255, 128, 0, 7, 1, 2, 3, 250},
         {},
         {255, 128, 0, 7, 1, 2, 3, 250}},
        {"palette",
         PNG_FORMAT_RGBA_COLORMAP,
         {1, 0},
         {10, 20, 30, 255, 200, 100, 50, 60},
         {200, 100, 50, 60, 10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        png_image image{};
        // libpng's simplified calls refuse an image whose version is not filled in.
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = c.format;
        // A colour map entry is four RGBA bytes, so the palette case's 8 bytes make 2 entries; the
        // other cases have 0. Its indices {1, 0} read the entries in reverse, so the second colour
        // comes out first.
        image.colormap_entries = static_cast<png_uint_32>(c.colormap.size() / 4);
        std::string path = Path(std::string(c.what) + ".png");
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, c.stored.data(), 0,
                                            c.colormap.empty() ? nullptr : c.colormap.data()))
            << c.what << ": " << image.message;
        auto img = sky::LoadPng(path);
        ASSERT_TRUE(img.ok()) << c.what << ": " << img.error();
        EXPECT_EQ(img->width, 2) << c.what;
        EXPECT_EQ(img->height, 1) << c.what;
        EXPECT_EQ(img->rgba, c.rgba) << c.what;
    }
}

TEST_F(Png, AWrittenImageReadsBackTheSame) {
    sky::PixelImage a;
    a.width = 3;
    a.height = 2;
    // The values wrap at 256 (i = 7 gives 264, stored as 8), and as 37 is odd no two of the 24
    // bytes are equal, so swapped channels, pixels or rows would show.
    for (int i = 0; i < a.width * a.height * 4; ++i)
        a.rgba.push_back(static_cast<uint8_t>(i * 37 + 5));
    ASSERT_TRUE(sky::SavePng(a, Path("a.png")));
    auto b = sky::LoadPng(Path("a.png"));
    ASSERT_TRUE(b.ok()) << b.error();
    EXPECT_EQ(b->width, 3);
    EXPECT_EQ(b->height, 2);
    EXPECT_EQ(b->rgba, a.rgba);

    EXPECT_FALSE(sky::SavePng(a, Path("no/such/folder/a.png")));
    EXPECT_FALSE(sky::SavePng(sky::PixelImage{}, Path("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("empty.png")));
}

TEST_F(Png, AFileThatIsNotAWholeSanePngIsRefusedNamingIt) {
    sky::PixelImage one;
    one.width = one.height = 1;
    one.rgba = {1, 2, 3, 4};
    ASSERT_TRUE(sky::SavePng(one, Path("good.png")));
    const std::vector<uint8_t> good = Bytes(Path("good.png"));
    // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, checksum 4),
    // so the header edits below stay inside the file.
    ASSERT_GT(good.size(), 33u);

    std::vector<uint8_t> cut(good.begin(), good.begin() + 40); // the header, then nothing
    // A header that asks for 100000 x 1 pixels (its checksum made right, so only the size is wrong).
    std::vector<uint8_t> huge = good;
    // The width is the first header field, at 8 + 4 + 4 = 16.
    PutBig32(huge, 16, 100000);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, with the result stored at 29.
    PutBig32(huge, 29, Crc32(&huge[12], 17));
    std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    std::vector<uint8_t> noPixels = good;
    // The closing chunk takes the last 12 bytes and the checksum before it 4, so 20 from the end
    // falls among the last four data bytes. That checksum is left as it was and no longer matches.
    noPixels[good.size() - 20] ^= 0xff; // inside the compressed pixels

    Put(Path("cut.png"), cut);
    Put(Path("huge.png"), huge);
    Put(Path("text.png"), text);
    Put(Path("spoilt.png"), noPixels);
    // No step writes missing.png, so it covers a file that cannot be opened.
    for (const char* name : {"missing.png", "cut.png", "huge.png", "text.png", "spoilt.png"}) {
        auto img = sky::LoadPng(Path(name));
        ASSERT_FALSE(img.ok()) << name;
        EXPECT_NE(img.error().find(Path(name)), std::string::npos) << img.error();
    }
    // The refusal must also give the size that was asked for, as width x height.
    EXPECT_NE(sky::LoadPng(Path("huge.png")).error().find("100000x1"), std::string::npos);
}
