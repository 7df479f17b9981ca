// The frame's notice window over a notice folder of the test's own: which stored notices it
// lists and in which order, stepping, deleting them all, web addresses in the web window (or
// as text without one), pushed notices, hiding and placement.
#include <fstream>

#include "DialogFixture.h"
#include "frame/dialogs/DlgNotice.h"
#include "platform/codec.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace notice_window_test {

namespace {

using namespace frametest;
namespace fs = std::filesystem;
using zrframe::CDlgNotice;

// Tests the notice window with real files in a scratch folder and a recording window in place of
// the web page. The fixture points the user service at the folder and puts a content window
// service on the stage that hands out the recorder. A test writes its files, opens the window, has
// it load the notices, and then reads the list, edit and caption back from the controls. Calls
// meant for the web page are read from the recorder. Files must be written before LoadNotices, and
// services removed before Open.
class WebWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    std::vector<Json::Value> calls;
    std::vector<bool> shows;
    std::vector<RECT> moves;
    HWND parent;

    Json::Value Do(const Json::Value& input) override
    {
        calls.push_back(input);
        return {};
    }
    void Show(bool show) override
    {
        shows.push_back(show);
        // Passed on to the base class, unlike Move and SetParent, which are only recorded.
        ContentWindow::Show(show);
    }
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override
    {
        // Width and height become edges so that a test can compare with a rectangle: a move to
        // (10, 20) with size 30 by 40 is kept as { 10, 20, 40, 60 }.
        moves.push_back({ x, y, x + width, y + height });
    }
    void SetParent(HWND window) override { parent = window; }
};

class WebWindowSvc : public FakeContentWindowSvc {
public:
    // The same window is handed out on each request, so a test can look at exactly the one the
    // dialog uses.
    Handle<WebWindow> web { new WebWindow };
    std::vector<std::wstring> asked;
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring& type,
                                                                Veko::Interface::ContentWindowParams& params) override
    {
        asked.push_back(type);
        EXPECT_TRUE(params.empty());
        // Types other than VekoWeb get an empty handle.
        return type == L"VekoWeb" ? Handle<Veko::Interface::ContentWindowI>(web) : Handle<Veko::Interface::ContentWindowI>();
    }
};

// Puts the values in without escaping, so they must not contain a quote or a backslash.
std::string Notice(const std::string& id, const std::string& title, const std::string& content)
{
    return "{\"id\": \"" + id + "\", \"title\": \"" + title + "\", \"content\": \"" + content + "\"}";
}

class NoticeWindow : public DialogTest {
protected:
    // The members are already built when this body runs, so the folder's path is there to be
    // handed to the user service.
    NoticeWindow() { users->dataFolder = folder.Path().wstring(); }
    // The fixture owns the window: closing it only hides it, so it has to be destroyed and deleted
    // here. The services and the stage are members or belong to the base class, and both are still
    // alive at this point.
    ~NoticeWindow() override
    {
        if (window) {
            window->DestroyWindow();
            delete window;
        }
    }

    void WriteNotice(const std::string& file, const std::string& text) const { folder.Write(fs::path("Notice") / file, text); }
    void Open()
    {
        window = zrframe::CreateNoticeWindow(nullptr);
        ASSERT_TRUE(window);
    }
    // Reads the titles from the list box itself, in display order, so the tests see sorting and
    // removal as the user would.
    std::vector<std::wstring> Titles()
    {
        std::vector<std::wstring> titles;
        CListBox* list = static_cast<CListBox*>(window->GetDlgItem(CDlgNotice::IdList));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            titles.push_back(text.GetString());
        }
        return titles;
    }
    int Selected() { return static_cast<int>(window->SendDlgItemMessage(CDlgNotice::IdList, LB_GETCURSEL, 0, 0)); }
    std::wstring Content() { return TextOf(window->GetDlgItem(CDlgNotice::IdContent)->GetSafeHwnd()); }
    std::wstring Caption() { return TextOf(window->GetSafeHwnd()); }

    ScratchFolder folder { "frame_notices" };
    Handle<FakeUserMgrSvc> users { stage.Add<FakeUserMgrSvc>() };
    Handle<WebWindowSvc> windows { stage.Add<WebWindowSvc>() };
    // Null until Open is called; a test that never opens it leaves the destructor nothing to do.
    CDlgNotice* window { nullptr };
};

TEST_F(NoticeWindow, IsMadeHiddenForTheListWithItsWebWindow)
{
    Open();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(window->GetDisplayMode(), 2);
    EXPECT_EQ(Caption(), L" 公告通知");
    EXPECT_EQ(windows->asked, (std::vector<std::wstring> { L"VekoWeb" }));
    EXPECT_EQ(windows->web->parent, window->GetSafeHwnd());
    // The style bit is read because IsWindowVisible is false for any child of a hidden window, and
    // this one starts hidden.
    for (const int id : { int(CDlgNotice::IdList), int(CDlgNotice::IdContent), int(CDlgNotice::IdPrevious),
                          int(CDlgNotice::IdNext), IDOK })
        EXPECT_TRUE(window->GetDlgItem(id)->GetStyle() & WS_VISIBLE) << id;
    EXPECT_FALSE(window->GetDlgItem(CDlgNotice::IdDelete)->GetStyle() & WS_VISIBLE);
    for (const int id : { 1174, 9009, 9008, 9007 }) EXPECT_FALSE(window->GetDlgItem(id)->GetStyle() & WS_VISIBLE) << id;
}

TEST_F(NoticeWindow, MoreThanFiftyNoticesListTheFiftyGreatestIdsGreatestFirst)
{
    for (int i = 1; i <= 60; ++i) WriteNotice(std::to_string(i) + ".json", Notice(std::to_string(i), "T" + std::to_string(i), "C" + std::to_string(i)));
    Open();
    window->LoadNotices();
    const auto titles = Titles();
    ASSERT_EQ(titles.size(), 50u);
    EXPECT_EQ(std::vector<std::wstring>(titles.begin(), titles.begin() + 7),
              (std::vector<std::wstring> { L"T9", L"T8", L"T7", L"T60", L"T6", L"T59", L"T58" }));
    // In descending text order the ids run 9, 8, 7, then 60 and 6, then eleven each beginning with
    // 5, 4, 3 and 2. That makes 49, and 19 is the fiftieth. The ids 18 down to 10, and 1, are left
    // out.
    EXPECT_EQ(titles.back(), L"T19") << "ids compare as text";
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Content(), L"C9");
    EXPECT_EQ(Caption(), L"T9");
    EXPECT_TRUE(window->GetDlgItem(CDlgNotice::IdDelete)->GetStyle() & WS_VISIBLE);
}

TEST_F(NoticeWindow, FewNoticesListAscendingAndOneIdCountsOnce)
{
    WriteNotice("3.json", Notice("3", "三", "c3"));
    WriteNotice("1.json", Notice("1", "一", "c1"));
    WriteNotice("2.json", Notice("2", "二", "c2"));
    // The same id under another file name: the notice must be listed once, so it is the id inside
    // the file that counts.
    WriteNotice("copy.json", Notice("2", "二", "c2"));
    WriteNotice("keep.txt", Notice("0", "不是公告", ""));
    Open();
    window->LoadNotices();
    EXPECT_EQ(Titles(), (std::vector<std::wstring> { L"一", L"二", L"三" }));
}

TEST_F(NoticeWindow, PreviousAndNextWrapAroundAndTheListSelects)
{
    for (int i = 1; i <= 4; ++i) WriteNotice(std::to_string(i) + ".json", Notice(std::to_string(i), "t" + std::to_string(i), "c" + std::to_string(i)));
    Open();
    window->LoadNotices();
    // From index 0, one step back lands on 3, the last of four; the next step forward returns to
    // 0.
    PressButton(*window, CDlgNotice::IdPrevious);
    EXPECT_EQ(window->CurrentIndex(), 3);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(Content(), L"c4");
    EXPECT_EQ(Caption(), L"t4");
    PressButton(*window, CDlgNotice::IdNext);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Content(), L"c1");
    PressButton(*window, CDlgNotice::IdNext);
    EXPECT_EQ(Content(), L"c2");

    // The window has to be shown first, as a hidden one gets no mouse input.
    window->ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    CRect item;
    window->GetDlgItem(CDlgNotice::IdList)->SendMessage(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    ClickIn(window->GetDlgItem(CDlgNotice::IdList)->GetSafeHwnd(), item);
    hl::PumpUntilIdle();
    EXPECT_EQ(window->CurrentIndex(), 2);
    EXPECT_EQ(Content(), L"c3");
}

TEST_F(NoticeWindow, DeleteAllAskedYesRemovesTheNoticeFilesOnly)
{
    WriteNotice("1.json", Notice("1", "一", "c1"));
    WriteNotice("2.json", Notice("2", "二", "c2"));
    WriteNotice("keep.txt", "kept");
    // A directory whose name ends like a notice file: it must be neither listed nor removed.
    fs::create_directories(folder.Path() / "Notice" / "folder.json");
    Open();
    window->LoadNotices();

    platform::ScriptDialogAnswers({ { IDNO } });
    PressButton(*window, CDlgNotice::IdDelete);
    // Answering No leaves the list as well as the files.
    EXPECT_EQ(Titles().size(), 2u);
    EXPECT_TRUE(fs::exists(folder.Path() / "Notice" / "1.json"));

    platform::ScriptDialogAnswers({ { IDYES } });
    PressButton(*window, CDlgNotice::IdDelete);
    const auto shown = platform::ShownMessageBoxes();
    // The prompt answered No is counted too, so index 1 is the one answered Yes.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, L"确认是否要删除全部公告？");
    EXPECT_EQ(shown[1].caption, L"提示");
    // The masks pick the buttons and the icon out of the type, so other flags in it do not matter.
    EXPECT_EQ(shown[1].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(shown[1].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_TRUE(Titles().empty());
    EXPECT_TRUE(window->Notices().empty());
    EXPECT_EQ(Content(), L"");
    EXPECT_EQ(Caption(), L"公告通知");
    EXPECT_FALSE(fs::exists(folder.Path() / "Notice" / "1.json"));
    EXPECT_FALSE(fs::exists(folder.Path() / "Notice" / "2.json"));
    EXPECT_TRUE(fs::exists(folder.Path() / "Notice" / "keep.txt"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "Notice" / "folder.json"));
}

TEST_F(NoticeWindow, FilesThatAreNoNoticesGiveOneEmptyNoticeOrNone)
{
    WriteNotice("bad.json", "this is no JSON");
    WriteNotice("worse.json", "{");
    WriteNotice("typed.json", R"j({"id": 5, "title": 7, "content": {"x": 1}})j");
    WriteNotice("list.json", "[1, 2]");
    WriteNotice("readme.txt", Notice("9", "说明", ""));
    fs::create_directories(folder.Path() / "Notice" / "dir.json");
    folder.Write("elsewhere/target.json", Notice("8", "链接", ""));
    // A link to a valid notice: if it were followed, id 8 would make a third entry.
    fs::create_symlink(folder.Path() / "elsewhere" / "target.json", folder.Path() / "Notice" / "link.json");
    Open();
    window->LoadNotices();
    // The files that yield no id share the empty one and so make a single entry. It sorts before
    // 5, which is why it is at index 0. The title of id 5 is a number and not text, so it is
    // listed as empty too.
    ASSERT_EQ(window->Notices().size(), 2u) << "the empty id once, and id 5";
    EXPECT_TRUE(window->Notices()[0].empty());
    EXPECT_EQ(Titles(), (std::vector<std::wstring> { L"", L"" }));
    PressButton(*window, CDlgNotice::IdNext);
    EXPECT_EQ(Content(), L"");
}

TEST_F(NoticeWindow, AWebAddressGoesToTheWebWindowAndOtherTextToTheEdit)
{
    // The address stands in the middle of the text, and the whole content is passed on as the URL,
    // leading words included.
    WriteNotice("1.json", Notice("1", "网页", "请看 www.example.com/a"));
    WriteNotice("2.json", Notice("2", "文字", "停牌通知"));
    WriteNotice("3.json", Notice("3", "大写", "HTTP://WWW.EXAMPLE.COM"));
    Open();
    window->LoadNotices();
    const Handle<WebWindow>& web = windows->web;
    // Loading shows only the first notice, so the other two have sent nothing yet.
    ASSERT_EQ(web->calls.size(), 1u);
    EXPECT_EQ(web->calls[0][L"Function"], Json::Value(L"ChangeURL"));
    EXPECT_EQ(web->calls[0][L"URL"], Json::Value(L"请看 www.example.com/a"));
    EXPECT_EQ(web->shows.back(), true);
    EXPECT_FALSE(window->GetDlgItem(CDlgNotice::IdContent)->GetStyle() & WS_VISIBLE);

    PressButton(*window, CDlgNotice::IdNext);
    // The web window and the edit take turns in the same place: showing one hides the other.
    EXPECT_EQ(web->shows.back(), false);
    EXPECT_TRUE(window->GetDlgItem(CDlgNotice::IdContent)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(Content(), L"停牌通知");
    PressButton(*window, CDlgNotice::IdNext);
    EXPECT_EQ(Content(), L"HTTP://WWW.EXAMPLE.COM") << "upper case is no address";
    EXPECT_EQ(web->calls.size(), 1u);
}

TEST_F(NoticeWindow, WithoutAWebWindowAnAddressIsShownAsText)
{
    // Removed before Open, so the window is created without a web window.
    stage.Remove(windows);
    WriteNotice("1.json", Notice("1", "文字", "停牌通知"));
    WriteNotice("2.json", Notice("2", "网页", "http://example.com/notice"));
    Open();
    window->LoadNotices();
    EXPECT_EQ(Content(), L"停牌通知");
    PressButton(*window, CDlgNotice::IdNext);
    EXPECT_EQ(Content(), L"http://example.com/notice");
    EXPECT_TRUE(window->GetDlgItem(CDlgNotice::IdContent)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(Caption(), L"网页");
}

TEST_F(NoticeWindow, OkAndCloseHideTheWindowAndDropTheNoticesButNotTheFiles)
{
    WriteNotice("1.json", Notice("1", "一", "c1"));
    Open();
    // Both rounds use one window. The second loads the notices again, which shows that the window
    // can be used after hiding and that the file is still there.
    for (const bool close : { false, true }) {
        window->LoadNotices();
        window->ShowWindow(SW_SHOW);
        EXPECT_TRUE(window->GetDlgItem(CDlgNotice::IdDelete)->GetStyle() & WS_VISIBLE);
        if (close) window->SendMessage(WM_CLOSE);
        else PressButton(*window, IDOK);
        EXPECT_FALSE(window->IsWindowVisible());
        // Hiding must not destroy the window, as the next round goes on using it.
        EXPECT_TRUE(::IsWindow(window->GetSafeHwnd())) << "kept for the process";
        EXPECT_TRUE(window->Notices().empty());
        EXPECT_FALSE(window->GetDlgItem(CDlgNotice::IdDelete)->GetStyle() & WS_VISIBLE);
        EXPECT_TRUE(fs::exists(folder.Path() / "Notice" / "1.json"));
    }
}

TEST_F(NoticeWindow, PushedNoticesAreAppendedAndShownFromTheFirst)
{
    Open();
    window->ResetList();
    Json::Value first(Json::objectValue);
    first[L"id"] = L"100";
    first[L"title"] = L"推送一";
    first[L"content"] = L"内容一";
    // The copy keeps the id 100, yet both notices are listed: one id counting once holds for
    // loaded files and not for appended notices.
    Json::Value second = first;
    second[L"title"] = L"推送二";
    window->AppendNotice(first);
    window->AppendNotice(second);
    // Appending alone is not relied on to fill the list; the refresh comes last and selects the
    // first notice.
    window->RefreshList();
    EXPECT_EQ(Titles(), (std::vector<std::wstring> { L"推送一", L"推送二" }));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Content(), L"内容一");
    window->ResetList();
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(window->CurrentIndex(), 0);
}

TEST_F(NoticeWindow, TheTextAndTheWebWindowFillTheSpaceRightOfTheList)
{
    Open();
    // The new size makes the window lay out its children again, and the pump lets that finish
    // before the rectangles are read.
    window->SetWindowPos(nullptr, 0, 0, 1000, 500, SWP_NOMOVE | SWP_NOZORDER);
    hl::PumpUntilIdle();
    CRect list, edit, client;
    window->GetDlgItem(CDlgNotice::IdList)->GetWindowRect(&list);
    // GetWindowRect gives screen coordinates, so both rectangles are turned into the client
    // coordinates that the layout and the recorded moves use.
    window->ScreenToClient(&list);
    window->GetDlgItem(CDlgNotice::IdContent)->GetWindowRect(&edit);
    window->ScreenToClient(&edit);
    window->GetClientRect(&client);
    // The text starts two pixels right of the list, runs to the client's right edge and keeps the
    // list's top and bottom.
    const CRect expected(list.right + 2, list.top, client.right, list.bottom);
    EXPECT_EQ(edit, expected);
    ASSERT_FALSE(windows->web->moves.empty());
    // The web window gets the same rectangle as the edit, so switching between them moves nothing.
    EXPECT_EQ(windows->web->moves.back(), static_cast<RECT>(expected));
}

}  // namespace

}  // namespace notice_window_test
