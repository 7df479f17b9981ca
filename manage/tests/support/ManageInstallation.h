// One temporary installation of the staged platform services (ZRSvc, started by the kernel's
// container) per test program, kept across gtest's repeats: the SDK's service getters keep what
// they found while a container runs, so a second container in the same process would be asked
// through handles into the first.
//
// A test program registers it once (ManageInstallation::Register at namespace scope) and reaches
// it with ManageInstallation::Get() in its tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StagedInstallation.h"

namespace managetest {

class ManageInstallation : public testing::Environment {
public:
    ManageInstallation(std::string name, std::vector<std::string> componentFolders)
        : m_name(std::move(name)), m_folders(std::move(componentFolders))
    {
        s_current = this;
    }

    static testing::Environment* Register(const std::string& name, const std::vector<std::string>& componentFolders = {})
    {
        return testing::AddGlobalTestEnvironment(new ManageInstallation(name, componentFolders));
    }

    static frametest::StagedInstallation& Get() { return *s_current->m_installation; }

    void SetUp() override
    {
        if (!m_installation) m_installation = std::make_unique<frametest::StagedInstallation>(m_name, m_folders);
    }
    // Only after the last repeat.
    void TearDown() override
    {
        const int repeats = testing::GTEST_FLAG(repeat);
        if (repeats >= 0 && ++m_iterations >= std::max(repeats, 1)) m_installation.reset();
    }

private:
    inline static ManageInstallation* s_current { nullptr };
    const std::string m_name;
    const std::vector<std::string> m_folders;
    std::unique_ptr<frametest::StagedInstallation> m_installation;
    int m_iterations { 0 };
};

}  // namespace managetest
