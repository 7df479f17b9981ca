// A fixture with a temporary folder of its own, removed with the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace traderapitest {

class ScratchFolder : public testing::Test {
protected:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "traderapi-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_folder = pattern;
    }
    ~ScratchFolder() override
    {
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }

    std::filesystem::path m_folder;
};

}  // namespace traderapitest
