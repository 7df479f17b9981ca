#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/util/Folders.h"

namespace fs = std::filesystem;

namespace {

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/veko_folders_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(m_root, ec);
    }
    std::wstring Wide(const fs::path& path) const { return platform::Utf8ToWide(path.string()); }

    fs::path m_root;
};

}  // namespace

TEST_F(FoldersTest, CreatesEveryMissingFolderFromTheLeft)
{
    EXPECT_TRUE(CreateDirectoryPath(Wide(m_root / "a/b/c")));
    EXPECT_TRUE(fs::is_directory(m_root / "a/b/c"));
    EXPECT_TRUE(CreateDirectoryPath(Wide(m_root) + L"\\x\\y\\"));
    EXPECT_TRUE(fs::is_directory(m_root / "x/y"));
    // Existing folders are found whatever the letter case.
    EXPECT_TRUE(CreateDirectoryPath(Wide(m_root / "A/B/c/d")));
    EXPECT_TRUE(fs::is_directory(m_root / "a/b/c/d"));
    EXPECT_FALSE(CreateDirectoryPath(L""));
}

TEST_F(FoldersTest, TooLongPathIsRefusedAndNothingIsMade)
{
    std::wstring path = Wide(m_root / "long") + L"/";
    path += std::wstring(256 - path.size(), L'n');
    ASSERT_EQ(path.size(), 256u);
    EXPECT_FALSE(CreateDirectoryPath(path));
    EXPECT_FALSE(fs::exists(m_root / "long"));
}

TEST_F(FoldersTest, FailedCreationIsReported)
{
    std::ofstream(m_root / "file") << "x";
    EXPECT_FALSE(CreateDirectoryPath(Wide(m_root / "file/sub")));
    if (geteuid() != 0) {
        fs::create_directory(m_root / "locked");
        fs::permissions(m_root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(CreateDirectoryPath(Wide(m_root / "locked/sub")));
    }
    // A path that exists as a file counts as existing.
    EXPECT_TRUE(CreateDirectoryPath(Wide(m_root / "file")));
}

TEST_F(FoldersTest, FileSizeAndParent)
{
    std::ofstream(m_root / "seven") << "1234567";
    EXPECT_EQ(GetFileSizeByName(Wide(m_root / "seven")), 7u);
    EXPECT_EQ(GetFileSizeByName(Wide(m_root / "missing")), 0u);
    EXPECT_EQ(GetFileSizeByName(Wide(m_root)), 0u);
    EXPECT_EQ(GetParentFolder(L"/opt/v/bin/x.dll"), L"/opt/v/bin");
    EXPECT_EQ(GetParentFolder(L"C:\\App\\Bin"), L"C:\\App");
    EXPECT_EQ(GetParentFolder(L"name"), L"name");
}

TEST(Folders, ModuleDirectoryIsTheProgramFolder)
{
    platform::SetProgramPathForTesting(L"/opt/v/bin/Veko");
    EXPECT_EQ(GetModuleDirectory(), L"/opt/v/bin");
    platform::SetProgramPathForTesting(L"");
    platform::SetProgramFolderForTesting(L"");
    EXPECT_EQ(GetModuleDirectory(), platform::GetProgramFolder());
}
