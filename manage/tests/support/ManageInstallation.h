// One temporary installation of the staged platform services (ZRSvc, started by the kernel's
// container) per test program, kept across gtest's repeats (gtest sets its environments up once
// for all of them): the SDK's service getters keep what they found while a container runs, so a
// second container in the same process would be asked through handles into the first.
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

    void SetUp() override { m_installation = std::make_unique<frametest::StagedInstallation>(m_name, m_folders); }
    void TearDown() override { m_installation.reset(); }

private:
    inline static ManageInstallation* s_current { nullptr };
    const std::string m_name;
    const std::vector<std::string> m_folders;
    std::unique_ptr<frametest::StagedInstallation> m_installation;
};

}  // namespace managetest
