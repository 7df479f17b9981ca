#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "InstanceGuard.h"
#include "veko_scratch_folder.h"

using Veko::Host::InstanceGuard;

TEST(HostInstanceGuard, NameIsTheDigestOfThePathInA260UnitBuffer)
{
    EXPECT_EQ(InstanceGuard::NameFor(L""), L"4F489A3151AE59C909085179B51B4DDE");
    EXPECT_EQ(InstanceGuard::NameFor(L"/opt/veko/bin/Veko"), L"93326932ABA72DB87651C021C7177B2F");
    // Longer than the buffer: digested whole with one zero unit, not cut.
    EXPECT_EQ(InstanceGuard::NameFor(L"/" + std::wstring(299, L'a')), L"C0CE12C2D6D5C9509B1ED46F8E50945B");
}

TEST(HostInstanceGuard, NameExistsWhileAnyCopyThatOpenedItRuns)
{
    const vekotest::ScratchFolder scratch(std::filesystem::current_path() / "host_scratch", "HostInstanceGuard.run");
    const auto& folder = scratch.Path();
    ASSERT_FALSE(folder.empty());
    ::chmod(folder.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::wstring program = L"/opt/veko/bin/Veko";

    auto first = std::make_unique<InstanceGuard>();
    EXPECT_FALSE(first->Open(program));
    InstanceGuard second;
    EXPECT_TRUE(second.Open(program));
    InstanceGuard otherFolder;
    EXPECT_FALSE(otherFolder.Open(L"/opt/other/bin/Veko"));
    first.reset();
    InstanceGuard third;
    EXPECT_TRUE(third.Open(program)) << "the second copy still runs";
    EXPECT_TRUE(std::filesystem::exists(folder / "93326932ABA72DB87651C021C7177B2F.lock"));
    ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(HostInstanceGuard, ForeignRuntimeFolderIsNotUsed)
{
    const vekotest::ScratchFolder scratch(std::filesystem::current_path() / "host_scratch", "HostInstanceGuard.open");
    const auto& folder = scratch.Path();
    ASSERT_FALSE(folder.empty());
    ::chmod(folder.c_str(), 0777);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    EXPECT_NE(InstanceGuard::LockFolder(), folder.string());
    ::unsetenv("XDG_RUNTIME_DIR");
}
