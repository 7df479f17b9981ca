// The browser tests' stage: the tools stage with a cloud-service double, a scratch Tools.json and
// a parent window holding web view controls, each run headless by a CEFWebClient.
#pragma once

#include "ToolsStage.h"
#include "platform/process.h"
#include "platform/web.h"
#include "platform/windlg.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/ZRCloudI.h"
#include "tools/browser/CEFWebClient.h"

namespace browsertest {

using toolstest::Handle;
namespace web = platform::web;

inline constexpr wchar_t OrgCodePath[] = L"jpath://KRLT/Veko/Global/VKOrgCode";

class FakeZRCloud : public Veko::Kernel::ServiceInterface, public Veko::Interface::ZRCloudI {
public:
    FakeZRCloud() : ServiceInterface(L"Veko.Platform.Service.ZRCloud", 1) {}
    Json::Value info;
    Json::Value GetBizInfo() override { return info; }
};

class BrowserStage : public toolstest::ToolsStage {
protected:
    BrowserStage()
    {
        m_parent.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(), HMENU());
        // The dialogs made without a parent go under the main window.
        app.m_pMainWnd = &m_parent;
        platform::RecordDocumentOpens(true);
        platform::ClearDialogAnswers();
    }
    ~BrowserStage() override
    {
        platform::RecordDocumentOpens(false);
        app.m_pMainWnd = nullptr;
        if (m_parent.GetSafeHwnd()) m_parent.DestroyWindow();
    }

    // A new view under the parent, run by a new client.
    HWND MakeBrowser(Handle<zrtools::CEFWebClient>& client)
    {
        HWND view = CreateWindowExW(0, web::WebViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, m_parent.GetSafeHwnd(),
                                    HMENU(9000 + m_views++), HINSTANCE(), nullptr);
        client = Handle<zrtools::CEFWebClient>(new zrtools::CEFWebClient);
        EXPECT_TRUE(client->Attach(view));
        return view;
    }

    // The start scripts the client set on the view, in order ("SCRIPT|ORIGINS").
    static std::vector<std::wstring> StartScripts(HWND view)
    {
        std::vector<std::wstring> scripts;
        for (const std::wstring& call : web::testing::CallsOf(view))
            if (call.rfind(L"StartScript ", 0) == 0) scripts.push_back(call.substr(12));
        return scripts;
    }

    CWnd m_parent;
    int m_views { 0 };
};

}  // namespace browsertest
