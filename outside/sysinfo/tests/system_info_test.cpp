// The staged terminal-information library, loaded by name as the accounts load it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "sysinfo/veko_system_info.h"

namespace {

decltype(&::VekoGetSystemInfo) Bound()
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    void* module = ::dlopen((std::string(stage ? stage : "stage") + "/bin/libVekoGetSystemInfo.so").c_str(),
                            RTLD_NOW | RTLD_LOCAL);
    return module ? reinterpret_cast<decltype(&::VekoGetSystemInfo)>(::dlsym(module, "VekoGetSystemInfo")) : nullptr;
}

struct Buffers {
    // The sizes the accounts pass.
    std::vector<int> sizes { 3000, 1024, 2048, 10, 128 };
    std::vector<std::vector<char>> bytes;
    std::vector<int> lengths;
    Buffers()
    {
        for (int s : sizes)
            bytes.emplace_back(std::size_t(s), '\0');
        lengths = sizes;
    }
    int Call(int type)
    {
        return Bound()(type, bytes[0].data(), &lengths[0], bytes[1].data(), &lengths[1], bytes[2].data(), &lengths[2],
                       bytes[3].data(), &lengths[3], bytes[4].data(), &lengths[4]);
    }
    std::string Text(int i) const { return std::string(bytes[std::size_t(i)].data(), strnlen(bytes[std::size_t(i)].data(), std::size_t(sizes[std::size_t(i)]))); }
    bool Terminated(int i) const { return std::memchr(bytes[std::size_t(i)].data(), 0, std::size_t(sizes[std::size_t(i)])) != nullptr; }
};

// Loaded into a process that holds the platform layer, as the terminal's does.
TEST(SystemInfo, FillsFiveTerminatedTextsWithTheMacFirst)
{
    ASSERT_NE(Bound(), nullptr) << ::dlerror();
    Buffers b;
    ASSERT_EQ(b.Call(0), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(b.Terminated(i)) << i;
        EXPECT_FALSE(b.Text(i).empty()) << i;
        EXPECT_EQ(b.lengths[std::size_t(i)], int(b.Text(i).size())) << i;
    }
    EXPECT_TRUE(std::regex_match(b.Text(0), std::regex("([0-9A-F]{2}){6}"))) << b.Text(0);
    EXPECT_EQ(b.Text(3), "PC");
    EXPECT_NE(platform::GbkToWide(b.Text(2)).find(L"Linux"), std::wstring::npos);
    Buffers again;
    ASSERT_EQ(again.Call(7), 0);  // every type collects the same texts
    EXPECT_EQ(again.Text(0), b.Text(0));
}

TEST(SystemInfo, ANegativeTypeFailsAndLeavesTheBuffersZero)
{
    Buffers b;
    EXPECT_LT(b.Call(-1), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::all_of(b.bytes[std::size_t(i)].begin(), b.bytes[std::size_t(i)].end(), [](char c) { return c == 0; }));
        EXPECT_EQ(b.lengths[std::size_t(i)], b.sizes[std::size_t(i)]);
    }
}

TEST(SystemInfo, BuffersOfOneByteOrNoneAreTerminatedOrLeftAlone)
{
    char one[5] = { 'x', 'x', 'x', 'x', 'x' };
    int lengths[5] = { 1, 1, 1, 1, 1 };
    ASSERT_EQ(Bound()(0, &one[0], &lengths[0], &one[1], &lengths[1], &one[2], &lengths[2], &one[3], &lengths[3], &one[4],
                      &lengths[4]),
              0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(one[i], '\0');
        EXPECT_EQ(lengths[i], 0);
    }
    char untouched[2] = { 'x', 'y' };
    int zero = 0, negative = -4;
    ASSERT_EQ(Bound()(0, &untouched[0], &zero, &untouched[1], &negative, nullptr, &zero, untouched, nullptr, nullptr,
                      nullptr),
              0);
    EXPECT_EQ(untouched[0], 'x');
    EXPECT_EQ(untouched[1], 'y');
}

}  // namespace
