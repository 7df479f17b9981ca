// OpenSSL stays usable to the last exit handler of a program that loads the layer, so a
// thread still ciphering while the process ends does not meet a torn-down library.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"

namespace fs = std::filesystem;

TEST(CryptoLifetime, CiphersStillWorkInTheLastExitHandler)
{
    const std::string probe = fs::canonical("/proc/self/exe").parent_path() / "crypto_exit_probe";
    const int pid = platform::SpawnProcess(probe, { probe });
    ASSERT_GT(pid, 0);
    int code = -1;
    ASSERT_TRUE(platform::WaitProcess(pid, INFINITE, code));
    EXPECT_EQ(code, 0) << "3: the late cipher failed; above 128: it crashed";
}
