// The settings dialog's test stage, headless: a scratch installation (the staged Cfg/ copied,
// so the shipped default options and theme are the real ones) with a user folder of its own,
// the platform services' own global option service over them, the formula engine's staged
// catalogue, and recording stand-ins for what the dialog calls: the instruction service (which
// also routes an instruction to a provider registered with it), the content-window service
// with an active window of a chosen type, the user-behaviour service and the normal message
// centre. The fake container is this library's container while the stage lives; it keeps
// "jpath://" writes so that they can be read back.
//
// Modal runs are driven by a step window: each step runs from the dialog's modal loop, once
// the messages queued before it are handled.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "FrameFakes.h"
#include "controls/ZRCtrlsApp.h"
#include "component/ComponentFakes.h"
#include "options/GlobalOptionSvc.h"
#include "user/UserMgrService.h"
#include "theme/ThemeService.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/protect.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "settings/dialog/DlgMain.h"
#include "settings/shell/ZRConfigApp.h"
#include "settings/shell/ZRConfigInstruct.h"
#include "platform/commctrl.h"
#include "support/RecordingServices.h"
#include "veko_scratch_folder.h"

namespace settingstest {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using Veko::Interface::InstructParams;
using Veko::Utility::Handle;

class HeadlessScreen : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetUnattended(false);
    }
};

inline const auto* const g_headlessScreen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// A container that keeps what is written at "jpath://" addresses.
class JPathContainer : public componenttest::FakeContainer {
public:
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        SetStoredJPath(address, std::move(value));
        return true;
    }
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        SetStoredJPath(address, value);
        return true;
    }
};

// Records every instruction and runs the ones a registered provider lists through it.
class RoutingInstructSvc : public frametest::RecordingInstructSvc {
public:
    std::vector<Handle<Veko::Interface::InstructProviderI>> providers;

    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const InstructParams&) override
    {
        providers.push_back(provider);
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const InstructParams&) override
    {
        std::erase_if(providers, [&](const auto& p) { return p.get() == provider.get(); });
    }
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override
    {
        frametest::RecordingInstructSvc::Execute(name, params, extra);
        for (const auto& provider : providers) {
            const auto records = provider->GetInstructs({});
            if (!records) continue;
            for (const auto& record : *records)
                if (record.at(L"Instruct") == name) return provider->Execute(name, params, extra);
        }
        return {};
    }
};

// The system information a user manager builds its default folder from: the stage's "data"
// folder and the product "VEKO".
class StageSysMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::SysMgrServiceI {
public:
    explicit StageSysMgr(std::wstring dataFolder)
        : ServiceInterface(L"Veko.Platform.Service.SysMgrSvc", 1), m_dataFolder(std::move(dataFolder))
    {
    }
    Json::Value GetSysInfo(const Json::Value&) override
    {
        Json::Value info(Json::objectValue);
        info[L"Type"] = L"SysInfo";
        info[L"UserDataPath"] = m_dataFolder;
        return info;
    }
    Json::Value GetProductInfo(const Json::Value&) override
    {
        Json::Value info(Json::objectValue);
        info[L"Type"] = L"ProductInfo";
        info[L"Identity"] = L"VEKO";
        return info;
    }

private:
    const std::wstring m_dataFolder;
};

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(platform::Utf8ToWide(text), value);
    return value;
}

class SettingsStage {
public:
    // `prepare` changes the installation before any service reads it (the process keeps what it
    // read of a file by path).
    explicit SettingsStage(const std::string& name, const std::function<void(const fs::path& root)>& prepare = {})
        : m_scratch(fs::current_path() / "settings", name + "_" + std::to_string(::getpid()))
    {
        static int made = 0;
        m_root = m_scratch.Path() / std::to_string(++made);
        fs::create_directories(m_root / "bin");
        fs::create_directories(User() / "UICfg");
        fs::copy(fs::path(VEKO_STAGE_CFG_DIR), m_root / "Cfg", fs::copy_options::recursive);
        if (prepare) prepare(m_root);
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((m_root / "bin").string()));
        // Sealed passwords under a key of the stage's own.
        platform::SetProtectionKeyFolder((m_root / "keys").string());
        // The control library finds the theme through the stage too.
        SetControlsContainer(Handle<Veko::Interface::ContainerI>(container.get()));
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        container->RegisterService(NormalMsgCenterName, normal);
        StartOptions();
        StartThemes(true);
        for (const auto& service : std::vector<Handle<Veko::Interface::ServiceInterfaceI>> { instructions, windows, behaviour })
            registry->RegisterAPI(service);
        LoadCatalogue();
        zrconfig::ConfigApp().SettingsChanged = false;
        zrconfig::ConfigApp().SystemHotKeyText.clear();
        platform::ClearDialogAnswers();
    }
    ~SettingsStage()
    {
        platform::ClearDialogAnswers();
        hl::PumpUntilIdle();
        SetControlsContainer({});
        platform::SetProtectionKeyFolder({});
        platform::SetProgramFolderForTesting(L"");
    }

    fs::path Root() const { return m_root; }
    fs::path User() const { return m_root / "user"; }
    fs::path UserOptionsFile() const { return User() / "UICfg" / "GlobalOptions.json"; }
    fs::path DefaultOptionsFile() const { return m_root / "Cfg" / "UICfg" / "GlobalOptions.json"; }

    // The option service started again over the files as they are now.
    void StartOptions()
    {
        if (options) registry->UnregisterAPI(options);
        const std::wstring user = platform::Utf8ToWide(User().string());
        options = Handle<Veko::Platform::GlobalOptionSvc>(new Veko::Platform::GlobalOptionSvc([user] { return user; }));
        options->OnStart();
        registry->RegisterAPI(options);
    }
    // The theme service started again over the files as they are now; without a user folder
    // it can neither copy a scheme nor keep a choice.
    void StartThemes(bool withUserFolder)
    {
        if (themes) registry->UnregisterAPI(themes);
        const std::wstring user = withUserFolder ? platform::Utf8ToWide(User().string()) : std::wstring();
        themes = Handle<Veko::Platform::ThemeService>(new Veko::Platform::ThemeService([user] { return user; }));
        themes->LoadThemeManager();
        registry->RegisterAPI(themes);
    }
    // A user file with this text, loaded.
    void WriteUserOptions(const std::string& json)
    {
        std::ofstream(UserOptionsFile(), std::ios::binary) << json;
        StartOptions();
    }
    // The shipped default options replaced by this text (through a rename, as the file cache
    // sees a replaced file).
    void WriteDefaultOptions(const std::string& json)
    {
        const fs::path temporary = DefaultOptionsFile().string() + ".new";
        std::ofstream(temporary, std::ios::binary) << json;
        fs::rename(temporary, DefaultOptionsFile());
    }
    // The platform services' own user manager (started again when there is one), its user data
    // folder the stage's User() (through "userpath.ini") or, with `onStageUser` false, its
    // default folder below Root()/"data".
    void StartUsers(bool onStageUser = true)
    {
        const std::wstring chosen = onStageUser ? platform::Utf8ToWide(User().string()) : std::wstring();
        ::WritePrivateProfileStringW(L"PATH", L"userdatapath", chosen.c_str(),
                                     platform::Utf8ToWide((m_root / "Cfg" / "userpath.ini").string()).c_str());
        if (!sysMgr) {
            sysMgr = Handle<StageSysMgr>(new StageSysMgr(platform::Utf8ToWide((m_root / "data").string())));
            registry->RegisterAPI(sysMgr);
        }
        if (users) registry->UnregisterAPI(users);
        users = Handle<Veko::Platform::UserMgrService>(new Veko::Platform::UserMgrService());
        registry->RegisterAPI(users);
    }
    fs::path DefaultUserFolder() const { return fs::path(platform::WideToUtf8(users->GetSysUserPath())); }

    Json::Value Working() { return options->GetOptions(Json::Value(false)); }
    Json::Value WorkingQuote() { return Working().get(L"行情配置", Json::Value()); }
    Json::Value UserFile() const { return ParseJson(ReadText(UserOptionsFile())); }

    // The K-line chart (or any type) as the active content window.
    void SetActiveType(const std::wstring& type)
    {
        if (type.empty()) {
            windows->active = {};
            return;
        }
        Handle<Veko::Kernel::ContentWindow> window(new Veko::Kernel::ContentWindow());
        window->SetType(type);
        windows->active = window;
    }

    // The payloads posted on the normal centre under a message number, in order.
    std::vector<Json::Value> Posted(std::uint32_t msgId) const
    {
        std::vector<Json::Value> found;
        for (const auto& call : normal->calls)
            if (call.msgId == msgId && call.operation.rfind("Post", 0) == 0) found.push_back(call.payload);
        return found;
    }

    Handle<JPathContainer> container { new JPathContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<componenttest::RecordingMsgCenter> normal { new componenttest::RecordingMsgCenter };
    Handle<Veko::Platform::GlobalOptionSvc> options;
    Handle<Veko::Platform::ThemeService> themes;
    Handle<StageSysMgr> sysMgr;
    Handle<Veko::Platform::UserMgrService> users;
    Handle<RoutingInstructSvc> instructions { new RoutingInstructSvc };
    Handle<frametest::FakeContentWindowSvc> windows { new frametest::FakeContentWindowSvc };
    Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };

private:
    void LoadCatalogue()
    {
        const std::wstring index = platform::Utf8ToWide((m_root / "Cfg" / "Index").string());
        CalcInterface::Init(30000, platform::WideToAnsi(index).c_str(), "", 0, 4);
    }

    vekotest::ScratchFolder m_scratch;
    fs::path m_root;
    componenttest::ContainerGlobalScope m_scope { container.get() };
};

// Runs steps from inside a modal loop: each is posted after the one before it ran, so it comes
// once the loop handled what that one queued. A step that answers false is not ready (its
// window is not there yet) and comes again, a few hundred times at most.
class StepDriver : public CWnd {
public:
    static constexpr UINT StepMsg = WM_APP + 0x5E7;
    static constexpr int MaxRetries = 500;

    StepDriver() { CreateEx(0, AfxDefaultWndClass(), L"steps", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU()); }
    ~StepDriver() override { DestroyWindow(); }

    template <class Step>
    void Add(Step step)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<Step&>, bool>) {
            m_steps.push_back(std::move(step));
        } else {
            m_steps.push_back([step = std::move(step)]() mutable {
                step();
                return true;
            });
        }
    }
    // Starts the first step with the next loop's messages.
    void Start() { PostMessage(StepMsg); }
    bool Done() const { return m_steps.empty(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != StepMsg) return CWnd::WindowProc(message, wParam, lParam);
        if (m_steps.empty()) return 0;
        if (!m_steps.front()()) {
            if (++m_retries > MaxRetries) {
                ADD_FAILURE() << "a step never found what it waits for";
                m_steps.clear();
                return 0;
            }
        } else {
            m_retries = 0;
            m_steps.erase(m_steps.begin());
        }
        if (!m_steps.empty()) PostMessage(StepMsg);
        return 0;
    }

private:
    std::vector<std::function<bool()>> m_steps;
    int m_retries { 0 };
};

// The settings dialog that a modal run shows now, null when none.
inline zrconfig::CDlgMain* OpenSettings()
{
    const HWND window = hl::FindWindowByText(L" 行情参数设置");
    return window ? dynamic_cast<zrconfig::CDlgMain*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

// A button's click as its dialog gets it.
inline void PressButton(CWnd& dialog, int id)
{
    CWnd* button = dialog.GetDlgItem(id);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), button ? static_cast<LPARAM>(button->GetSafeHwnd().value) : 0);
}

// Runs "PopupSettingDlg" with the parameters, `steps` each with the dialog from inside its
// modal loop; the last step should close it. True when every step ran and it closed.
inline bool RunSettings(const InstructParams& params, const std::vector<std::function<void(zrconfig::CDlgMain&)>>& steps)
{
    StepDriver driver;
    for (const auto& step : steps) {
        driver.Add([step] {
            zrconfig::CDlgMain* dialog = OpenSettings();
            if (!dialog) return false;
            step(*dialog);
            return true;
        });
    }
    driver.Start();
    zrconfig::ZRConfigInstruct().Execute(L"PopupSettingDlg", params, {});
    return driver.Done() && !OpenSettings();
}

// A control's notification to its page, as the control sends it.
inline void Notify(CWnd& page, int id, WORD code)
{
    CWnd* control = page.GetDlgItem(id);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), control ? static_cast<LPARAM>(control->GetSafeHwnd().value) : 0);
}

// A click on a check box or button.
inline void Click(CWnd& page, int id)
{
    if (CWnd* control = page.GetDlgItem(id)) control->SendMessage(BM_CLICK);
}

// A drop-down list's choice, notified as the user's.
inline void Choose(CWnd& page, int id, int index)
{
    if (CWnd* control = page.GetDlgItem(id)) control->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
    Notify(page, id, CBN_SELCHANGE);
}

// One arrow step of an up-down control: +1 up, -1 down.
inline void Step(CWnd& page, int id, int delta)
{
    NMUPDOWN step {};
    step.hdr.idFrom = static_cast<UINT_PTR>(id);
    step.hdr.code = UDN_DELTAPOS;
    if (CWnd* control = page.GetDlgItem(id)) step.hdr.hwndFrom = control->GetSafeHwnd();
    step.iDelta = delta;
    page.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&step));
}

inline std::wstring TextIn(CWnd& page, int id)
{
    CWnd* control = page.GetDlgItem(id);
    if (!control) return {};
    CString text;
    control->GetWindowText(text);
    return text.GetString();
}

inline bool IsTicked(CWnd& page, int id)
{
    CWnd* control = page.GetDlgItem(id);
    return control && control->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

inline bool IsShown(CWnd& page, int id)
{
    CWnd* control = page.GetDlgItem(id);
    return control && (control->GetStyle() & WS_VISIBLE);
}

inline bool IsEnabled(CWnd& page, int id)
{
    CWnd* control = page.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

}  // namespace settingstest
