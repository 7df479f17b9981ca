// A scratch installation root per test, so the data folder is private to the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/codec.h"
#include "platform/paths.h"
#include "tables/MarketTable.h"

class ScratchRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test and process id together name the folder, so two test processes running at
        // once never share one.
        m_root = std::filesystem::temp_directory_path() /
                 ("quotedata_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                  std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; a missing folder is
        // no error here.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "bin");
        // The program folder is bin, while DataPath looks in Data beside it, so the code under
        // test has to reach its data through the parent folder.
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((m_root / "bin").string()));
    }
    void TearDown() override
    {
        platform::SetProgramFolderForTesting(L"");
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path DataPath(const std::string& relative) const { return m_root / "Data" / relative; }

    static std::string ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A missing file reads as an empty string, not as a failure.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // at once.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path m_root;
};
