// The common instructions' tests: the staged platform services and the staged data component
// in a temporary installation, the provider registered with the real instruction service,
// content windows that record their "Function" commands, and a recording provider in place of
// the frame's, the charts' and the report's instructions (its "ChangeCurCW" makes a window of
// the new type the active one).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InstructRecording.h"
#include "ManageInstallation.h"
#include "RecordingInstructions.h"
#include "manage/behaviour/UserBehaviorSvc.h"
#include "manage/instruct/CommonInstructProvider.h"
#include "platform/codec.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/window/ContentWindow.h"

namespace managetest {

using Veko::Interface::InstructParams;
using Veko::Utility::Handle;

// A content window without the "Function" interface.
class PlainWindow : public Veko::Kernel::ContentWindow {
public:
    explicit PlainWindow(const std::wstring& type) { SetType(type); }
};

// The other components' instructions that the common ones run.
inline const std::vector<std::wstring> OtherInstructions = {
    L"ChangeCurCW", L"KLineZoomIn", L"KLineZoomOut", L"TrendZoomIn", L"TrendZoomOut", L"TickZoomIn", L"TickZoomOut",
    L"ReportFontExpand", L"FlushMSGBox",
};

class InstructTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Once per program: the data component, and the user-behaviour service that the
        // management component would register.
        static bool loaded = [] {
            ManageInstallation::Get().Container().LoadComponent(L"ZRData");
            if (const auto registry = GetAPIMgr()) registry->RegisterAPI(Handle<Veko::Service::UserBehaviorSvc>(new Veko::Service::UserBehaviorSvc()));
            return true;
        }();
        (void)loaded;
    }

    void SetUp() override
    {
        ASSERT_TRUE(instructions && windows && options);
        savedOptions = options->GetOptions();
        others->SetAction(L"ChangeCurCW", [this] {
            const auto calls = others->CallsOf(L"ChangeCurCW");
            Activate(calls.back().params.at(L"NewType"));
        });
        others->Register();
        instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(common), { { L"AutoUpdate", L"true" } });
    }

    void TearDown() override
    {
        instructions->UnregisterProvider(Handle<Veko::Interface::InstructProviderI>(common), { { L"AutoUpdate", L"true" } });
        others->Unregister();
        windows->SetActiveWindow({}, {});
        options->SetOptions(savedOptions);
    }

    Json::Value Run(const std::wstring& name, const InstructParams& params = {})
    {
        return instructions->Execute(name, params, {});
    }

    // A new recording window of `type`, made the active one.
    Handle<RecordingWindow> Activate(const std::wstring& type)
    {
        const Handle<RecordingWindow> window(new RecordingWindow(type));
        windows->SetActiveWindow(Handle<Veko::Interface::ContentWindowI>(window), {});
        active.push_back(window);
        return window;
    }

    Handle<RecordingWindow> Active() const
    {
        return Handle<RecordingWindow>::DynamicCast(windows->GetActiveWindow());
    }

    void SetQuoteConfig(const Json::Value& quote) { managetest::SetQuoteConfig(*options, quote); }
    Json::Value QuoteConfig() const { return options->GetOptions().get(L"行情配置", Json::Value()); }

    const Handle<Veko::Interface::InstructSvcI> instructions =
        Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const Handle<Veko::Interface::ContentWindowSvcI> windows =
        Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const Handle<Veko::Interface::GlobalOptionSvcI> options =
        Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    const Handle<RecordingInstructions> others { new RecordingInstructions(OtherInstructions) };
    const Handle<zrmanage::CommonInstructProvider> common { new zrmanage::CommonInstructProvider() };
    std::vector<Handle<RecordingWindow>> active;
    Json::Value savedOptions;
};

}  // namespace managetest
