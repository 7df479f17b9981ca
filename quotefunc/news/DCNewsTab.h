// CDCNewsTab: the display of the "NewsTab" content window. A row of category tabs painted at
// the top of the page window, below it the list of the selected category's news titles;
// selecting a title fetches its article into the one news pop-up. The flash category "024"
// shows each title after its time of day and is listed again every 60 seconds.
//
// Answers come from its CURLTask as window message 11025 through the page window to the
// owner's OnMsg, the owner's timer ticks (10000003 on the normal centre) as 11026 with code 10
// and the tick's number in tickPool.
//
// Threads: everything on the user-interface thread, except OnVekoNotify (a worker of the
// normal centre), which only stores the tick in tickPool (which locks itself) and posts.
// Cleanup detaches the handler, waiting for a running delivery, before the owner handle that
// a delivery reads goes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "news/CURLTask.h"
#include "news/DlgNewsPop.h"
#include "news/NewsInfoListBox.h"
#include "news/NewsService.h"
#include "news/NewsTabHeader.h"
#include "platform/afx/afxwin.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/PostPool.h"

namespace zrfunc {

class CDCNewsTab : public Veko::Kernel::MsgReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    static constexpr int ListId = 2006;
    static constexpr DWORD ListStyle = 0x50200051;
    static constexpr int ListRowHeight = 22;
    static constexpr int HeaderHeight = 20;
    static constexpr int RefreshMs = 60000;

    // Without a page window (`page` null) nothing is made to show: Start makes no list box.
    CDCNewsTab(const OwnerHandle& owner, HWND page);
    ~CDCNewsTab() override;
    CDCNewsTab(const CDCNewsTab&) = delete;
    CDCNewsTab& operator=(const CDCNewsTab&) = delete;

    // Starts the task towards the page window and makes the list box; 1.
    int Start();
    // The header's selected tab becomes current: its timer, then its list.
    void SelectTab();
    void RequestList();
    // The selected row's article; its id joins the opened news.
    void RequestDetail();
    // The answer record of that number from the task; 0 when it is not there.
    int HandleAnswer(std::int32_t number);
    void HandleAnswer(const CURLRequest& record);
    // The tick of that number from tickPool.
    void HandleTimerTick(std::int32_t number);
    void HandleTimerTick(const Json::Value& tick);
    int ReloadColours();
    // Always 0: the message goes on.
    int HandleMouse(const MSG& msg);
    void Move(int x, int y, int width, int height);
    // The tick registration and the pop-up go; twice is harmless.
    void Cleanup();
    // Cleanup, then the task's transfers end, its worker stops and its guard goes.
    void Destroy();

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    bool ListReady() const { return listBox.GetSafeHwnd() != HWND(); }

    OwnerHandle ownerHandle;
    CWnd* pageWnd { nullptr };
    HWND pageHwnd {};
    RECT rect {};
    CNewsTabHeader header;
    CNewsInfoListBox listBox;
    std::map<int, Json::Value> rows;
    Json::Value currentTab;
    std::wstring brokerId;
    bool flashType { false };
    Json::Value timerId;
    bool firstDetail { true };
    // Set: the next mouse move asks for a leave notice.
    bool trackMouse { false };
    std::unique_ptr<CDlgNewsPop> pop;
    NewsAddresses addresses;
    std::wstring templateText;
    CURLTask task;
    CPostPool<Json::Value> tickPool;

private:
    static void OnListSelection(void* self, int code, int row);
    void DeleteTimer();
    void ShowArticle(const CURLRequest& record);

    bool m_cleanedUp { false };
    bool m_destroyed { false };
};

}  // namespace zrfunc
