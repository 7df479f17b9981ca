// A test's scratch folder is its own even when another run of the same test, started in the
// same working directory, runs at the same time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "veko_scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using vekotest::ScratchFolder;

class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_parent = fs::temp_directory_path() / ("scratch-folder-test-" + std::to_string(::getpid()));
        fs::remove_all(m_parent);
    }
    void TearDown() override { fs::remove_all(m_parent); }

    static void Leave(const fs::path& file) { std::ofstream(file) << "left by an earlier run"; }

    fs::path m_parent;
};

TEST_F(ScratchFolderTest, RunsAtOnceGetFoldersOfTheirOwnAndAnEndedRunsFolderIsEmptiedForTheNext)
{
    fs::create_directories(m_parent / "Suite.Case");
    Leave(m_parent / "Suite.Case" / "program.txt");
    fs::path first;
    {
        const ScratchFolder one(m_parent, "Suite.Case");
        first = one.Path();
        EXPECT_EQ(first, m_parent / "Suite.Case");
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_FALSE(fs::exists(first / "program.txt")) << "an earlier run's files stayed";
        Leave(first / "program.txt");

        // A second run of the case while the first holds its folder, then a third.
        const ScratchFolder two(m_parent, "Suite.Case");
        const ScratchFolder three(m_parent, "Suite.Case");
        EXPECT_EQ(two.Path(), m_parent / "Suite.Case.2");
        EXPECT_EQ(three.Path(), m_parent / "Suite.Case.3");
        EXPECT_TRUE(fs::exists(first / "program.txt")) << "a later run emptied the running one's folder";

        // Another case's name is not held by this one.
        const ScratchFolder other(m_parent, "Suite.Other");
        EXPECT_EQ(other.Path(), m_parent / "Suite.Other");
    }
    // All ended: the next run has the plain name again, emptied.
    const ScratchFolder next(m_parent, "Suite.Case");
    EXPECT_EQ(next.Path(), first);
    EXPECT_FALSE(fs::exists(next.Path() / "program.txt"));
}

TEST_F(ScratchFolderTest, AParentThatCannotBeMadeGivesNoFolder)
{
    fs::create_directories(m_parent);
    Leave(m_parent / "file");
    const ScratchFolder folder(m_parent / "file", "Suite.Case");
    EXPECT_TRUE(folder.Path().empty());
}

}  // namespace
