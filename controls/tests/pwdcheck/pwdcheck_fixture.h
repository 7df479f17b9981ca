// The world of the trade-password re-checks: the caption dialogs' theme (with the keyboard
// button's pictures as files), the fake entity-account manager, the trade engine stand-in with a
// test window as "HwndMainTrade", a recording instruction service and log, and a driver that
// plays the user: it types the next entry at each idle of a re-check dialog and presses OK,
// then Cancel when the entries are used up, and answers every message box with OK.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../account_fakes.h"
#include "TradeStandIn.h"
#include "caption_fixture.h"
#include "controls/DlgVkMsgBox.h"
#include "dialog_fixture.h"
#include "inputs/DlgCheckPwd.h"
#include "platform/codec.h"
#include "platform/image.h"
#include "sdk/component/InstructSvcI.h"
#include "../log_fakes.h"
#include "sdk/component/LogServiceI.h"

namespace pwdtest {

namespace hl = platform::headless;
using Veko::Interface::InstructParams;
using Veko::Utility::Handle;

inline constexpr wchar_t WrongLine[] = L"您输入的密码不正确，请重新输入！";

inline std::wstring Chances(int left) { return std::wstring(WrongLine) + L"[剩余" + std::to_wstring(left) + L"次机会]"; }

using accounttest::FakeAccount;
using accounttest::FakeAccountMgr;

struct Instruction {
    std::wstring name;
    Json::Value json;       // ExecuteJson's parameters
    InstructParams params;  // Execute's
    bool asJson { false };
    bool extraEmpty { false };
};

class RecordingInstructSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    RecordingInstructSvc() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override
    {
        calls.push_back({ name, params, {}, true, extra.isNull() });
    }
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override
    {
        calls.push_back({ name, {}, params, false, extra.empty() });
        return {};
    }
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const InstructParams&) override {}
    void ReloadInstructs(const InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return nullptr; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    bool HasInstruct(const std::wstring&) override { return false; }
    void RunDeferredCall(std::uint32_t) override {}
    std::vector<Instruction> calls;
};

using logtest::RecordingLog;

// Records the private messages it receives.
class MessageWindow : public CWnd {
public:
    MessageWindow() { CreateEx(0, nullptr, L"main trade", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()); }
    ~MessageWindow() override
    {
        if (m_hWnd) DestroyWindow();
    }
    std::vector<UINT> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < 0xC000) messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct BoxSeen {
    std::wstring caption;
    UINT type;
    bool red;  // text drawn in red
    HWND owner;
    RECT rect;
};

inline bool HasRed(const platform::PixelBuffer& shot)
{
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.at(x, y);
            if (((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) <= 90 && (p & 0xFF) <= 90) return true;
        }
    return false;
}

// Plays the user while it lives.
class Driver {
public:
    explicit Driver(std::vector<std::wstring> entries) : m_entries(entries.begin(), entries.end())
    {
        m_spy = hl::AddMessageSpy([this](const hl::SpyRecord& r) {
            if (r.message != WM_KICKIDLE || r.lParam != 0) return;
            CWnd* wnd = CWnd::FromHandlePermanent(r.hwnd);
            if (auto* box = dynamic_cast<CDlgVkMsgBox*>(wnd)) Answer(*box);
            else if (auto* check2 = dynamic_cast<CDlgCheckPwd2*>(wnd)) Step(*check2);
            else if (auto* check1 = dynamic_cast<CDlgCheckPwd*>(wnd)) Step(*check1);
        });
    }
    ~Driver() { hl::RemoveMessageSpy(m_spy); }

    std::vector<std::wstring> errorLines;  // the error line at each idle after an entry
    std::vector<BoxSeen> boxes;
    std::function<void(CDialog&)> atFirstIdle;
    std::function<void(CDialog&)> beforeEachEntry;
    bool escapeBoxes { false };  // boxes end as by Escape instead of OK
    int idles { 0 };

private:
    void Answer(CDlgVkMsgBox& box)
    {
        box.UpdateWindow();
        CString caption;
        box.GetWindowText(caption);
        RECT rect {};
        box.GetWindowRect(&rect);
        boxes.push_back({ caption.GetString(), box.GetType(), HasRed(hl::CaptureWindow(box.m_hWnd)),
                          ::GetWindow(box.m_hWnd, GW_OWNER), rect });
        if (escapeBoxes) box.PostMessage(WM_COMMAND, IDCANCEL, 0);
        else box.PostMessage(WM_COMMAND, MAKEWPARAM(CDlgVkMsgBox::IdOk, BN_CLICKED), 0);
    }
    template <class Dialog>
    void Step(Dialog& d)
    {
        if (idles++ == 0 && atFirstIdle) atFirstIdle(d);
        if (m_typed) errorLines.push_back(d.m_staticError.GetText().GetString());
        if (m_entries.empty()) {
            d.PostMessage(WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (beforeEachEntry) beforeEachEntry(d);
        d.m_editPwd.SetSafeText(m_entries.front().c_str(), 1);
        m_entries.pop_front();
        m_typed = true;
        d.PostMessage(WM_COMMAND, IDOK, 0);
    }

    std::deque<std::wstring> m_entries;
    bool m_typed { false };
    int m_spy { 0 };
};

// A picture of `color` as a file, for the theme entries that name bitmap files.
inline void WritePicture(const std::filesystem::path& file, COLORREF ground, COLORREF key)
{
    platform::PixelBuffer picture;
    picture.width = 16;
    picture.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const COLORREF c = x >= 3 && x < 13 && y >= 4 && y < 12 ? key : ground;
            picture.pixels.push_back(0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
    std::filesystem::create_directories(file.parent_path());
    platform::SaveImageFile(picture, platform::ImageFormat::Bmp, file.string());
}

class CheckStage : public testing::Test {
protected:
    CheckStage()
    {
        theme.stage.registry->RegisterAPI(accounts);
        theme.stage.registry->RegisterAPI(engine);
        theme.stage.registry->RegisterAPI(instructions);
        engine->SetProperty(L"HwndMainTrade", static_cast<int>(mainTrade.m_hWnd.value));
        AddSkinFiles();
    }
    ~CheckStage() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_skins, ignored);
        hl::PumpUntilIdle();
    }

    static Json::Value Record(const wchar_t* identity)
    {
        Json::Value id(Json::objectValue);
        id[L"Type"] = L"EAccountID";
        id[L"Identity"] = identity;
        Json::Value record(Json::objectValue);
        record[L"EAccountID"] = id;
        return record;
    }
    // An account "A1" with these options; its record.
    Json::Value AddAccount(Json::Value options, const wchar_t* identity = L"A1")
    {
        const Json::Value record = Record(identity);
        accounts->accounts.push_back(Handle<FakeAccount>(new FakeAccount(record[L"EAccountID"], std::move(options))));
        return record;
    }
    static Json::Value Options(const wchar_t* stored, const wchar_t* key = nullptr)
    {
        Json::Value options(Json::objectValue);
        if (stored) options[L"58"] = stored;
        if (key) options[L"249"] = key;
        return options;
    }
    int Property(const wchar_t* name, int preset = -99) { return engine->GetProperty(name, &preset); }

    captiontest::ThemeStage theme;
    Handle<FakeAccountMgr> accounts { new FakeAccountMgr };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<RecordingInstructSvc> instructions { new RecordingInstructSvc };
    MessageWindow mainTrade;

private:
    // The keyboard buttons' state pictures, which both dialogs load as bitmap files.
    void AddSkinFiles()
    {
        theme.stage.theme->skinPath = platform::Utf8ToWide(m_skins.string()) + L"/";
        const struct {
            const wchar_t* group;
            const wchar_t* prefix;
        } buttons[] = { { L"控件公共", L"软键盘" }, { L"交易", L"交易密码软键盘背景图" } };
        const COLORREF keys[] = { RGB(90, 90, 90), RGB(40, 80, 200), RGB(20, 40, 120) };
        const wchar_t* states[] = { L"-正常态", L"-悬浮态", L"-选中态" };
        for (const auto& b : buttons)
            for (int i = 0; i < 3; ++i) {
                const std::wstring file = std::wstring(b.prefix) + states[i] + L".bmp";
                theme.stage.theme->skins[b.group][std::wstring(b.prefix) + states[i]] = file;
                WritePicture(m_skins / platform::WideToUtf8(file), RGB(230, 230, 230), keys[i]);
            }
    }

    std::filesystem::path m_skins { std::filesystem::temp_directory_path() /
                                    ("pwdcheck_skins_" + std::to_string(::getpid())) };
};

}  // namespace pwdtest
