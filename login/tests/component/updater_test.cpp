// The updater: UpdRunner of the program folder, started with the arguments split as a command
// line and ended with the library. A script in its place records what it was given.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>

#include "../support/LoginStage.h"
#include "component/ThisComponent.h"
#include "component/ZRLoginApp.h"

namespace {

using namespace logintest;
using Veko::Login::CZRLoginApp;
using Veko::Login::ThisComponent;

class Updater : public LoginStage {
protected:
    void WriteRunner()
    {
        const fs::path runner = root / "bin" / "UpdRunner";
        std::ofstream(runner) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << Arguments().string()
                              << ".part'\nmv '"
                              << Arguments().string() << ".part' '" << Arguments().string() << "'\nexec sleep 60\n";
        fs::permissions(runner, fs::perms::owner_all);
    }
    fs::path Arguments() const { return root / "arguments.txt"; }
    // The arguments the runner received, one per line; waits until it has written them.
    std::vector<std::string> Received()
    {
        EXPECT_TRUE(Eventually([&] { return fs::exists(Arguments()); }));
        std::vector<std::string> lines;
        std::ifstream in(Arguments());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        fs::remove(Arguments());
        return lines;
    }
    static bool Alive(int process) { return ::kill(process, 0) == 0; }

    Handle<ThisComponent> component { new ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())) };
    CZRLoginApp app;
};

TEST_F(Updater, StartsTheProgramFoldersRunnerAndEndsItWithTheLibrary)
{
    WriteRunner();
    ASSERT_EQ(CZRLoginApp::Instance(), &app);
    struct Case {
        const wchar_t* arguments;
        std::vector<std::string> received;
    };
    const Case cases[] = {
        { L"-AutoStartup", { "-AutoStartup" } },
        { L"", {} },
        { L"-a \"b c\" d\\\"e", { "-a", "b c", "d\"e" } },
    };
    for (const Case& c : cases) {
        component->StartUpdater(c.arguments);
        EXPECT_EQ(Received(), c.received) << platform::WideToUtf8(c.arguments);
        const int process = app.updaterProcess;
        ASSERT_GT(process, 0);
        EXPECT_TRUE(Alive(process));
        app.ExitInstance();
        EXPECT_EQ(app.updaterProcess, 0);
        // Ended and collected: no such process is left, not even a zombie.
        EXPECT_FALSE(Alive(process));
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST_F(Updater, AMissingRunnerIsNotReported)
{
    component->StartUpdater(L"-AutoStartup");
    EXPECT_EQ(app.updaterProcess, 0);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.InitInstance(), TRUE);
}

}  // namespace
