/*
 * Checks how ResourceMgr::GetImage decodes picture files, premultiplies them on request and then
 * answers from its cache by path. The second argument asks for premultiplied pixels and the third
 * for a fresh read of the file. The cache is one object for the whole process and outlives a test,
 * so the fixture gives each test a folder of its own, where its helpers write good or broken
 * files. The tests then compare the returned pointers and the raw pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "controls/ResourceMgr.h"
#include "platform/atlimage.h"
#include "platform/image.h"

namespace {

namespace fs = std::filesystem;

class ImageCache : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs apart and keep a path from meeting
        // an entry cached by another test.
        m_dir = fs::temp_directory_path() /
                ("zrctrls_images_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A w x h PNG whose every pixel is `argb` (straight alpha).
    std::wstring Png(const std::string& name, int w, int h, std::uint32_t argb)
    {
        platform::PixelBuffer image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<size_t>(w) * h, argb);
        const fs::path path = m_dir / name;
        EXPECT_TRUE(platform::SaveImageFile(image, platform::ImageFormat::Png, path.string()));
        return path.wstring();
    }

    std::wstring File(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a lookup. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.wstring();
    }

    static std::uint32_t Pixel(const CImage& image, int x, int y)
    {
        // Reads the 32 bits as they are stored, so the image must have 32 bits per pixel and the
        // point must lie inside it.
        return *static_cast<const std::uint32_t*>(image.GetPixelAddress(x, y));
    }

    fs::path m_dir;
};

}  // namespace

TEST_F(ImageCache, PremultipliesEveryPixelOnceAndAnswersLaterLookupsFromTheCache)
{
    // Alpha 0x80 turns each 0xFF channel into 255 * 128 / 255 = 0x80. A second pass would bring
    // the channels down to 0x40.
    const std::wstring path = Png("half.png", 2, 3, 0x80FFFFFFu);
    CImage* image = ResourceMgr::GetInstance().GetImage(path, true, false);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 2);
    ASSERT_EQ(image->GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(Pixel(*image, x, y), 0x80808080u) << x << "," << y;

    fs::remove(path);  // a second lookup must not read the file
    EXPECT_EQ(ResourceMgr::GetInstance().GetImage(path, true, false), image);
    EXPECT_EQ(&ResourceMgr::GetInstance(), &ResourceMgr::GetInstance());
}

TEST_F(ImageCache, KeepsStraightPixelsWhenNotAskedToPremultiply)
{
    CImage* image = ResourceMgr::GetInstance().GetImage(Png("straight.png", 2, 2, 0x40C08020u), false, false);
    ASSERT_NE(image, nullptr);
    // Premultiplying would have given 0x40302008.
    EXPECT_EQ(Pixel(*image, 1, 1), 0x40C08020u);
}

TEST_F(ImageCache, BadFilesAnswerNoneAndLeaveTheCacheAsItWas)
{
    auto& cache = ResourceMgr::GetInstance();
    EXPECT_EQ(cache.GetImage((m_dir / "missing.png").wstring(), true, false), nullptr);
    EXPECT_EQ(cache.GetImage(File("empty.png", ""), true, false), nullptr);
    // These bytes begin with a valid PNG signature, so the failure comes from the contents after
    // it.
    EXPECT_EQ(cache.GetImage(File("corrupt.png", "\x89PNG\r\n\x1a\nnot really"), true, false), nullptr);

    const std::wstring path = Png("kept.png", 1, 1, 0xFF102030u);
    CImage* kept = cache.GetImage(path, true, false);
    ASSERT_NE(kept, nullptr);
    // This overwrites the good picture under the same path, which makes the forced reload below
    // fail.
    File("kept.png", "garbage");
    EXPECT_EQ(cache.GetImage(path, true, true), nullptr) << "a failed reload";
    EXPECT_EQ(cache.GetImage(path, true, false), kept) << "keeps the cached image";
}

TEST_F(ImageCache, AReloadReadsTheFileAgainAndKeepsTheEarlierImageAlive)
{
    auto& cache = ResourceMgr::GetInstance();
    const std::wstring path = Png("changing.png", 1, 1, 0xFF0000FFu);
    CImage* first = cache.GetImage(path, true, false);
    ASSERT_NE(first, nullptr);
    Png("changing.png", 1, 1, 0xFF00FF00u);
    CImage* second = cache.GetImage(path, true, true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Pixel(*second, 0, 0), 0xFF00FF00u);
    // Pointers handed out earlier must stay valid across a reload, so the replaced image may not
    // be freed; only the cache entry moves on to the new one.
    EXPECT_EQ(Pixel(*first, 0, 0), 0xFF0000FFu) << "callers may still draw the earlier one";
    EXPECT_EQ(cache.GetImage(path, true, false), second);
}
