// CDCNewsInfo: the display of the "NewsInfo" content window, one news category in two halves:
// the list of its titles above, the selected title's article in a web window below. The
// category is the owner's persistent data {"infoTypeName", "infoTypeId", "brokerId"}, as the
// function tree's news records give it.
//
// Answers come from its CURLTask as window message 11025 through the answer window (the page
// window) to the owner's OnMsg.
//
// Threads: the user-interface thread; the network work runs on the task's worker.
#pragma once

#include <map>
#include <string>

#include "news/CURLTask.h"
#include "news/ExplorerWeb.h"
#include "news/NewsInfoListBox.h"
#include "news/NewsService.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"

namespace zrfunc {

class CDCNewsInfo : public Veko::Kernel::MsgReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    static constexpr int ListId = 2006;
    static constexpr int WebId = 2007;
    static constexpr DWORD ListStyle = 0x50200051;
    static constexpr wchar_t PageFile[] = L"newsdetail.html";

    // `answerWindow` is the page window: the parent of both windows and the target of answers.
    CDCNewsInfo(const OwnerHandle& owner, HWND answerWindow);
    ~CDCNewsInfo() override;
    CDCNewsInfo(const CDCNewsInfo&) = delete;
    CDCNewsInfo& operator=(const CDCNewsInfo&) = delete;

    // Starts the task and, with an answer window, makes the list and the web window; 1.
    int Start();
    // The owner's category's list.
    void RequestList();
    void RequestDetail();
    // The answer record of that number from the task; 0 when it is not there.
    int HandleAnswer(std::int32_t number);
    void HandleAnswer(const CURLRequest& record);
    int ReloadColours();
    void Move(int x, int y, int width, int height);
    // The task's transfers end, its worker stops and its guard goes; the windows go.
    void Destroy();

    bool ListReady() const { return listBox.GetSafeHwnd() != HWND(); }

    OwnerHandle ownerHandle;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> dataUnit;
    NewsAddresses addresses;
    std::wstring brokerId;
    std::wstring templateText;
    // Empty without a user data folder: the article is then shown from no file.
    std::wstring pagePath;
    CNewsInfoListBox listBox;
    CExplorer_web web;
    std::map<int, Json::Value> rows;
    CURLTask task;
    RECT rect {};
    HWND answerWindow {};

private:
    static void OnListSelection(void* self, int code, int row);
    void ShowArticle(const CURLRequest& record);

    bool m_destroyed { false };
};

}  // namespace zrfunc
