#include <gtest/gtest.h>

#include <memory>

#include "Switches.h"
#include "platform/codec.h"

using Veko::Host::SwitchTable;

namespace {

std::unique_ptr<SwitchTable> Filled(std::vector<std::wstring> arguments)
{
    arguments.insert(arguments.begin(), L"/opt/veko/bin/Veko");
    auto table = std::make_unique<SwitchTable>();
    table->Fill(arguments);
    return table;
}

}  // namespace

TEST(HostSwitches, ValuesAndBooleansFollowTheEqualsSign)
{
    struct Case {
        std::vector<std::wstring> arguments;
        bool noLogin;
        std::wstring list;
    };
    const Case cases[] = {
        { {}, false, L"ComponentList.xml" },
        { { L"--NoLogin" }, true, L"ComponentList.xml" },
        { { L"--NoLogin=1" }, false, L"ComponentList.xml" },
        { { L"--List=my list.xml" }, false, L"my list.xml" },
        { { L"--List=\"a=b.xml\"" }, false, L"a=b.xml" },
        { { L"--List" }, false, L"ComponentList.xml" },
        { { L"--List=" }, false, L"ComponentList.xml" },
        { { L"--List=a.xml", L"--List=b.xml", L"--NoLogin" }, true, L"b.xml" },
    };
    for (const Case& c : cases) {
        const auto table = Filled(c.arguments);
        const std::wstring first = c.arguments.empty() ? L"" : c.arguments.front();
        EXPECT_EQ(table->IsOn(L"--NoLogin"), c.noLogin) << platform::WideToUtf8(first);
        EXPECT_EQ(table->Text(L"--List", L"ComponentList.xml"), c.list) << platform::WideToUtf8(first);
    }
    EXPECT_TRUE(Filled({ L"--List=" })->IsOn(L"--List="));
}

TEST(HostSwitches, TestPanelSwitchesCountByPresenceAndConflict)
{
    struct Case {
        std::vector<std::wstring> arguments;
        bool debugger;
        bool panel;
    };
    const Case cases[] = {
        { {}, false, false },
        { {}, true, true },
        { { L"--NoTestPanel" }, true, false },
        { { L"--TestPanel" }, false, true },
        { { L"--TestPanel=0" }, false, true },
        { { L"--NoTestPanel=0" }, true, false },
    };
    for (const Case& c : cases) EXPECT_EQ(Filled(c.arguments)->WantsTestPanel(c.debugger), c.panel);

    const auto conflict = Filled({ L"--TestPanel", L"--NoTestPanel=1" });
    try {
        conflict->WantsTestPanel(false);
        ADD_FAILURE() << "no conflict raised";
    } catch (const Veko::ParamConflictException& e) {
        EXPECT_EQ(e.GetName(), L"Veko::ParamConflictException");
    }
}
