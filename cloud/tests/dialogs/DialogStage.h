// The cloud dialogs' world in a test: the cloud stage with the cloud service running against
// the cloud simulator's server in-process (its first seat group's configuration current), a
// frame whose main window is a window of the test, a recording instruction service, and the
// modal script of the login tests to play the user.
#pragma once

#include <gtest/gtest.h>

#include "../../../login/tests/support/ModalScript.h"
#include "../../../simulators/tests/cloud/cloud_client.h"
#include "../support/CloudAccounts.h"
#include "../support/CloudStage.h"
#include "cloud/cloud_files.h"
#include "cloud/cloud_server.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "thread/CloudResult.h"

namespace cloudtest {

inline std::wstring Wide(const std::string& text) { return platform::Utf8ToWide(text); }

class TestFrame : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    TestFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    void PostDeferredCall(std::uint32_t) override {}
    HWND GetMainWnd() override { return mainWindow; }
    HWND mainWindow {};
};

class DialogStage : public ::testing::Test {
protected:
    static constexpr const char* Phone = "13800000001";
    static constexpr const char* Password = "Secret-1&x=2";

    DialogStage()
    {
        model = std::make_shared<sim::market::MarketModel>(sim::market::DefaultUniverse(), 7);
        clock = std::make_shared<sim::market::MarketClock>(sim::market::ClockMode::Manual, model->GetCalendar());
        broker = std::make_shared<sim::trade::Broker>(std::make_shared<sim::trade::ModelSource>(model, clock),
                                                      std::vector<sim::trade::AccountLogin> { { "8001", "trade-pw", 8 } });
        sim::cloud::CloudOptions options;
        options.users = { { Phone, Password, "" } };
        options.broker = broker;
        server = std::make_unique<sim::cloud::CloudServer>(options);
    }
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server->Start(0, 0, &error)) << error;
        std::ofstream(stage.install / "Cfg" / "CloudCA.pem") << server->CaPem();
        const Json::Value seatFile = sim::cloud::SeatConfigFile({ server->Port(), server->MsgPort() });
        std::vector<Json::Value> groups;
        for (const Json::Value& g : seatFile[L"SeatGroups"]) groups.push_back(g);
        stage.seats->Set(groups);
        cloudConfig = groups.front()[L"CloudCfg"];
        stage.Add(frame);
        stage.Add(instructions);
        stage.centre->Register(Veko::Interface::CloudLoggedInMsg, stage.heard);
        stage.Started(StoreClock());
        stage.service->SetCloudConfig(cloudConfig);
        platform::ClearDialogAnswers();
    }
    // The message store's clock; empty: the local time.
    virtual zrcloud::MessageStore::Clock StoreClock() { return {}; }

    void TearDown() override
    {
        platform::ClearDialogAnswers();
        if (stage.service) stage.service->OnStop();
        server->Stop();
    }

    // The requests the server took on a certification path, in order.
    std::vector<sim::LoggedRequest> Forms(const std::string& path)
    {
        std::vector<sim::LoggedRequest> found;
        for (const sim::LoggedRequest& e : server->Log()->Snapshot())
            if (e.method == "POST" && e.path == "/cert" + path) found.push_back(e);
        return found;
    }
    // A cloud answer posted to the dialog as the cloud thread posts it.
    static void Post(CWnd& dialog, int msgId, const Json::Value& record)
    {
        dialog.PostMessage(zrcloud::WM_CLOUD_HTTP_RESULT, WPARAM(msgId), reinterpret_cast<LPARAM>(new Json::Value(record)));
    }
    static Json::Value Answer(const std::wstring& content)
    {
        Json::Value record(Json::objectValue);
        record[L"Uuid"] = L"u-1";
        record[L"MsgContent"] = content;
        return record;
    }
    // Everything the test's system log and the server's log hold.
    std::string Written()
    {
        std::string all = platform::WideToUtf8(stage.log->All());
        for (const sim::LoggedRequest& e : server->Log()->Snapshot()) all += e.text + "\n" + e.note + "\n";
        return all;
    }
    std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.caption + L"|" + box.text);
        return texts;
    }

    platform::headless::HeldClock held;
    std::shared_ptr<sim::market::MarketModel> model;
    std::shared_ptr<sim::market::MarketClock> clock;
    std::shared_ptr<sim::trade::Broker> broker;
    std::unique_ptr<sim::cloud::CloudServer> server;
    CloudStage stage { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    Handle<TestFrame> frame { new TestFrame };
    Handle<RecordingInstructions> instructions { new RecordingInstructions };
    Json::Value cloudConfig;
};

}  // namespace cloudtest
