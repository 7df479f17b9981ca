// What the navigation tests share: the desktop tests' stage with a frame application, the frame
// service's main window, the page host ("ZRDesktop") under it, the frame's instruction provider
// and a player for the naming dialog. Page desktops, the page history and the shared page list
// are process-wide: the fixture empties them again.
#pragma once

#include <deque>

#include "desktop/DesktopFixture.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/dialogs/DlgSetName.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/OpenPageList.h"
#include "frame/panels/CWDesktop.h"
#include "platform/windlg.h"

namespace navitest {

using desktoptest::Leaf;
using desktoptest::PageFile;
using desktoptest::Window;
using frametest::Handle;
using holdertest::Parse;
using holdertest::Text;
using Veko::Interface::InstructParams;
namespace hl = platform::headless;

inline void ClearOpenPages()
{
    for (Json::Value record : GetOpenPageList().GetOpenPagesJson()) GetOpenPageList().RemoveOpenPage(record);
}

class NaviTest : public desktoptest::DesktopTest {
protected:
    NaviTest()
    {
        ClearOpenPages();
        // The file cache keeps what it read under a path for the whole process: every test
        // gets a user folder of its own.
        static int runs = 0;
        userDir = "user" + std::to_string(++runs);
        users->dataFolder = (install.Root() / userDir).wstring();
        GetSharedPageList() = Json::Value();
        ui->mainWnd = frame.GetSafeHwnd();
        host = Handle<CWDesktop>(new CWDesktop({}));
        initialDesktop = host->GetDialog();
        host->SetParent(frame.GetSafeHwnd());
        host->Move(0, 0, 800, 600);
        app.m_mainDesktop = host;
        platform::ClearDialogAnswers();
    }
    ~NaviTest() override
    {
        hl::RemoveMessageSpy(nameSpy);
        hl::SetUnattended(true);
        for (const std::wstring& id : PageIds()) GetWindowRegistry().DestroyPageDesktop(id);
        app.m_mainDesktop = {};
        host = {};
        delete initialDesktop;
        ClearOpenPages();
        GetSharedPageList() = Json::Value();
        DestroyFrameRegistry();
        platform::ClearDialogAnswers();
    }

    // Every id a test may have opened a desktop for.
    static std::vector<std::wstring> PageIds()
    {
        std::vector<std::wstring> ids { L"0", L"" };
        for (int id : { 1, 2, 3, 4, 5, 6, 7, 10, 20, 95 }) ids.push_back(std::to_wstring(id));
        for (int id = 1001; id <= 1010; ++id) ids.push_back(std::to_wstring(id));
        return ids;
    }

    void WriteUserPage(int pageId, const std::wstring& content) { WriteUser(Name(pageId), content); }
    Json::Value ReadUserPage(int pageId) { return ReadUser(Name(pageId)); }
    void WriteUser(const std::string& name, const std::wstring& content) { WriteFile(userDir + "/UICfg/" + name, content); }
    Json::Value ReadUser(const std::string& name) { return Veko::Utility::ReadJsonFile(UserFile(name).wstring(), {}); }
    std::filesystem::path UserFile(const std::string& name) { return install.Root() / userDir / "UICfg" / name; }

    void Run(const std::wstring& name, const InstructParams& params = {}) { provider->Execute(name, params, {}); }
    // The last "ShowNaviPage" the instruction service got, run by the provider as the service would.
    void RunLastShowNaviPage()
    {
        const auto calls = instructions->Named(L"ShowNaviPage");
        ASSERT_FALSE(calls.empty());
        Run(L"ShowNaviPage", calls.back().params);
    }
    void ShowPage(const std::wstring& id, const std::wstring& name = L"", InstructParams more = {})
    {
        more[L"NaviPageID"] = id;
        if (!name.empty()) more[L"Name"] = name;
        Run(L"ShowNaviPage", more);
        hl::PumpUntilIdle();
    }
    CDlgDesktop* Named(const wchar_t* name) { return CDlgDesktop::FromWindow(GetWindowRegistry().FindNamedWindow(name)); }
    CDlgDesktop* PageDesktop(const std::wstring& id)
    {
        return CDlgDesktop::FromWindow(GetWindowRegistry().FindPageDesktop(id));
    }
    std::size_t Messages(const char* operation, std::uint32_t msgId)
    {
        std::size_t count = 0;
        for (const auto& message : stage.kit.normal->log) count += message.operation == operation && message.msgId == msgId;
        return count;
    }
    // "ID:Name" of the page history, newest first.
    static std::string History()
    {
        std::string text;
        for (const Json::Value& record : GetOpenPageList().GetOpenPagesJson())
            text += (text.empty() ? "" : " ") + std::to_string(record[L"ID"].asInt()) +
                    (record[L"IsFrame"].asBool() ? "f" : "") + (record.isMember(L"IsFirst") ? "*" : "");
        return text;
    }
    // The naming dialogs to come: each answered with the name, or cancelled for none. Until the
    // test ends, a box that nobody scripted waits for its answer.
    void AnswerNames(std::deque<std::optional<std::wstring>> answers)
    {
        hl::SetUnattended(false);
        auto left = std::make_shared<std::deque<std::optional<std::wstring>>>(std::move(answers));
        hl::RemoveMessageSpy(nameSpy);
        nameSpy = hl::AddMessageSpy([this, left](const hl::SpyRecord& r) {
            if (r.message != WM_KICKIDLE) return;
            auto* dialog = dynamic_cast<CDlgSetName*>(CWnd::FromHandlePermanent(r.hwnd));
            if (!dialog || left->empty()) return;
            const std::optional<std::wstring> answer = left->front();
            left->pop_front();
            ++namesAsked;
            proposedNames.push_back(dialog->GetName());
            if (!answer) {
                ::PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            dialog->SetDlgItemText(CDlgSetName::IdName, answer->c_str());
            ::PostMessageW(r.hwnd, WM_COMMAND, IDOK, 0);
        });
    }

    std::string userDir;
    Handle<frametest::FakeUIFrame> ui { stage.Add<frametest::FakeUIFrame>() };
    CZRFrameApp app;
    Handle<CWDesktop> host;
    CDlgDesktop* initialDesktop { nullptr };
    Handle<ZRFrameInstruct> provider { new ZRFrameInstruct() };
    int nameSpy { 0 };
    int namesAsked { 0 };
    std::vector<std::wstring> proposedNames;
};

}  // namespace navitest
