// The file, colour and folder dialogs, answered by scripts and by input.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "dialog_fixture.h"
#include "platform/codec.h"
#include "platform/commdlg.h"

namespace hl = platform::headless;
namespace fs = std::filesystem;
using namespace dlgtest;

namespace {

// A folder with two files and a sub-folder: a.zrf, b.txt, 子目录/.
class CommonDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The process id and the test's name go into the folder name, so test processes running
        // side by side and tests of one run do not share files.
        m_root = fs::temp_directory_path() / ("commdlg_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the root as well as the sub-folder, so it has to come before the two files are
        // written.
        fs::create_directories(m_root / "子目录");
        std::ofstream(m_root / "a.zrf") << "a";
        std::ofstream(m_root / "b.txt") << "b";
        m_folder = platform::Utf8ToWide(m_root.string());
    }
    void TearDown() override
    {
        // The base class destroys the kept windows and pumps what is queued before the folder
        // goes.
        DialogTest::TearDown();
        // With an error code remove_all reports a failure here instead of throwing out of the
        // tear-down.
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    // An open or save record on the test folder with the screen-file filter.
    OPENFILENAMEW Record(DWORD flags, const wchar_t* defExt = nullptr)
    {
        OPENFILENAMEW ofn;
        ofn.lpstrFilter = kFilter;
        // The record points into the fixture's own buffers. They outlive the call, but two records
        // share them, so a result has to be read before the next Record().
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrFileTitle = m_title;
        ofn.nMaxFileTitle = MAX_PATH;
        ofn.lpstrInitialDir = m_folder.c_str();
        ofn.lpstrDefExt = defExt;
        ofn.Flags = flags;
        // The buffer is input as well as output: text left in it by an earlier case would be taken
        // as the initial file name.
        m_file[0] = 0;
        return ofn;
    }

    // Pairs of label and pattern, each ended by a null; the literal's own terminator adds the
    // second null that closes the list. Filter indexes count from 1, so 1 is *.zrf and 2 is *.*.
    static constexpr const wchar_t* kFilter = L"汀澜屏幕文件 (*.zrf)\0*.zrf\0All Files (*.*)\0*.*\0";
    fs::path m_root;
    std::wstring m_folder;
    wchar_t m_file[MAX_PATH] {};
    wchar_t m_title[MAX_PATH] {};
};

// Runs `act` once from inside the next dialog's loop.
void InNextLoop(std::function<void()> act)
{
    // Static because the timer callback captures nothing and can reach only such a variable. There
    // is one slot: a second call before the first action ran replaces it.
    static std::function<void()> pending;
    pending = std::move(act);
    SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        // A timer repeats until it is killed. It goes before the action runs, since the action may
        // pump messages and would otherwise be entered again.
        KillTimer(HWND(), id);
        pending();
    });
    // The clock is virtual, so no time passes by itself: advancing 20 ms makes the 10 ms timer
    // due, and the dialog's loop finds it when it starts.
    hl::AdvanceClock(20);
}

std::vector<std::wstring> ListItems(HWND list)
{
    std::vector<std::wstring> out;
    // A window that is not there or is no list box gives zero or a negative count, and the result
    // is then empty.
    int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

}  // namespace

TEST_F(CommonDialogTest, ScriptedFileNamesAreCheckedAsTypedNames)
{
    struct Case {
        const char* name;
        bool save;
        DWORD flags;
        const wchar_t* defExt;
        std::vector<platform::DialogAnswer> answers;  // the dialog's, then its message boxes'
        BOOL result;
        std::wstring path;  // relative to the folder
        // How many message boxes the call must have shown, such as the refusal or the overwrite
        // question.
        size_t boxes;
    };
    const Case cases[] = {
        { "open an existing file", false, OFN_FILEMUSTEXIST, nullptr, { { IDOK, L"a.zrf" } }, TRUE, L"/a.zrf", 0 },
        { "open a missing file is refused", false, OFN_FILEMUSTEXIST, nullptr, { { IDOK, L"c.zrf" }, { IDOK } }, FALSE, L"", 1 },
        { "cancel", false, 0, nullptr, { { IDCANCEL } }, FALSE, L"", 0 },
        { "save gets the default extension", true, OFN_OVERWRITEPROMPT, L"zrf", { { IDOK, L"新屏幕" } }, TRUE, L"/新屏幕.zrf", 0 },
        { "save over a file: no", true, OFN_OVERWRITEPROMPT, L"zrf", { { IDOK, L"a" }, { IDNO } }, FALSE, L"", 1 },
        { "save over a file: yes", true, OFN_OVERWRITEPROMPT, L"zrf", { { IDOK, L"a" }, { IDYES } }, TRUE, L"/a.zrf", 1 },
        { "save without the prompt", true, 0, L"*.zrf", { { IDOK, L"a.zrf" } }, TRUE, L"/a.zrf", 0 },
        { "a name in a sub-folder", true, 0, nullptr, { { IDOK, L"子目录/x.txt" } }, TRUE, L"/子目录/x.txt", 0 },
        { "a missing folder is refused", true, 0, nullptr, { { IDOK, L"无此目录/x.txt" }, { IDOK } }, FALSE, L"", 1 },
    };
    for (const Case& c : cases) {
        // Answers a previous case did not use would be taken by this one, and the number of boxes
        // is compared for one case at a time.
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers(c.answers);
        OPENFILENAMEW ofn = Record(c.flags, c.defExt);
        BOOL ok = c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
        EXPECT_EQ(ok, c.result) << c.name;
        // A cancelled or refused choice returns FALSE like an error does; the extended error of 0
        // is what tells them apart.
        EXPECT_EQ(CommDlgExtendedError(), 0u) << c.name;
        EXPECT_EQ(platform::ShownMessageBoxes().size(), c.boxes) << c.name;
        // The path, the title and the offsets are compared only after a success.
        if (!c.result) continue;
        std::wstring path = m_file;
        EXPECT_EQ(path, m_folder + c.path) << c.name;
        // The offset is the index of the name within the path. For "/子目录/x.txt" it is the folder's
        // length + 5, and the text from there is "x.txt", the same as the title.
        EXPECT_EQ(std::wstring(m_file + ofn.nFileOffset), std::wstring(m_title)) << c.name;
        // Works because the expected path of each successful case has an extension; for "x.txt"
        // both sides are "txt", without the dot.
        EXPECT_EQ(std::wstring(m_file + ofn.nFileExtension), path.substr(path.rfind(L'.') + 1)) << c.name;
        EXPECT_EQ(ofn.nFilterIndex, 1u) << c.name;
    }
}

TEST_F(CommonDialogTest, TooSmallBufferFailsWithTheSizeNeeded)
{
    platform::ScriptDialogAnswers({ { IDOK, L"a.zrf" } });
    OPENFILENAMEW ofn = Record(0);
    // Four characters cannot hold the path, although the buffer itself is larger.
    ofn.nMaxFile = 4;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // On this failure the first element carries the needed size in characters instead of text: the
    // folder, the 6 of "/a.zrf" and the terminator, hence + 7.
    EXPECT_EQ(static_cast<size_t>(m_file[0]), m_folder.size() + 7);
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
}

TEST_F(CommonDialogTest, FileListFollowsTheFilterAndTheFolder)
{
    std::vector<std::wstring> first, all, inSub;
    // The action runs while GetOpenFileNameW below is still waiting, so it only collects lists;
    // they are compared after the call has returned.
    InNextLoop([&] {
        HWND dlg = hl::FindWindowByText(L"导入", L"#32770");
        HWND list = GetDlgItem(dlg, kFileDialogListId);
        first = ListItems(list);
        // CB_SETCURSEL changes the selection without notifying the dialog, so the CBN_SELCHANGE a
        // user's choice would cause is sent by hand. Index 1 is the second filter.
        SendDlgItemMessageW(dlg, kFileDialogTypeId, CB_SETCURSEL, 1, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(kFileDialogTypeId, CBN_SELCHANGE),
                     static_cast<LPARAM>(GetDlgItem(dlg, kFileDialogTypeId).value));
        all = ListItems(list);
        // A double click on the folder opens it; then a typed name and Enter choose.
        SendMessageW(list, LB_SETCURSEL, 1, 0);
        // Row 1 is the sub-folder, after "[..]". Selecting it by message sends no notification
        // either, so the double click is sent as a command.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(kFileDialogListId, LBN_DBLCLK), static_cast<LPARAM>(list.value));
        inSub = ListItems(list);
        // Typed while the sub-folder is open, so ".." leads back to the test folder; the path
        // returned has that step resolved.
        hl::TypeText(L"../b.txt");
        hl::PressKey(VK_RETURN);
    });
    OPENFILENAMEW ofn = Record(OFN_FILEMUSTEXIST);
    ofn.lpstrTitle = L"导入";
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    // The filter hides b.txt but not the folders, which come before the files.
    EXPECT_EQ(first, (std::vector<std::wstring> { L"[..]", L"[子目录]", L"a.zrf" }));
    EXPECT_EQ(all, (std::vector<std::wstring> { L"[..]", L"[子目录]", L"a.zrf", L"b.txt" }));
    EXPECT_EQ(inSub, (std::vector<std::wstring> { L"[..]" }));
    EXPECT_EQ(std::wstring(m_file), m_folder + L"/b.txt");
    // The index returned follows the type chosen in the dialog, not the one the record started
    // with.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(CommonDialogTest, ColourComesFromTheFieldsASwatchOrTheScript)
{
    // Two answers for two calls, used in order: the first accepts a colour, the second cancels.
    platform::ScriptDialogAnswers({ { IDOK, L"", RGB(1, 2, 3) }, { IDCANCEL } });
    CHOOSECOLORW cc;
    COLORREF custom[16] {};
    // ChooseColorW expects room for 16 custom colours here.
    cc.lpCustColors = custom;
    ASSERT_TRUE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    // A value other than the scripted one, so the check after the cancel shows that the record was
    // left as it was.
    cc.rgbResult = RGB(9, 9, 9);
    EXPECT_FALSE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(9, 9, 9));

    // The initial colour shows in the fields; typing a field changes the colour.
    std::vector<UINT> fields;
    InNextLoop([&] {
        HWND dlg = hl::FindWindowByText(L"颜色", L"#32770");
        for (int id : { kColorDialogRedId, kColorDialogGreenId, kColorDialogBlueId }) fields.push_back(GetDlgItemInt(dlg, id, nullptr, FALSE));
        // Only green is replaced; red and blue keep their start values, so 10, 20, 30 becomes 10,
        // 200, 30.
        SetDlgItemTextW(dlg, kColorDialogGreenId, L"200");
        hl::PressKey(VK_RETURN);
    });
    // Without this flag the dialog would not start from rgbResult, and the fields would not read
    // 10, 20, 30.
    cc.Flags = CC_RGBINIT;
    cc.rgbResult = RGB(10, 20, 30);
    ASSERT_TRUE(ChooseColorW(&cc));
    EXPECT_EQ(fields, (std::vector<UINT> { 10, 20, 30 }));
    EXPECT_EQ(cc.rgbResult, RGB(10, 200, 30));

    // A click on the first swatch of the second row of basic colours: pure red.
    InNextLoop([] {
        HWND dlg = hl::FindWindowByText(L"颜色", L"#32770");
        // The basic colours start at (7, 16) in cells of 12 x 12 dialog units.
        RECT first { 7, 16, 19, 28 };
        // Turns dialog units into pixels with the dialog's own font, so the test does not depend
        // on the font's size.
        MapDialogRect(dlg, &first);
        const int cell = first.bottom - first.top;
        // The middle of the cell below the first one. With base units of 6 x 12 a cell is 18
        // pixels, so the point lies 9 to the right of the corner and 27 below it.
        POINT p { first.left + cell / 2, first.top + cell + cell / 2 };
        // Injected clicks take screen coordinates.
        ClientToScreen(dlg, &p);
        hl::Click(p.x, p.y);
        hl::PressKey(VK_RETURN);
    });
    ASSERT_TRUE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(255, 0, 0));
}

TEST_F(CommonDialogTest, FolderDialogTalksToItsCallbackAndAnswersAnItemList)
{
    struct Seen {
        std::wstring start;
        std::vector<std::wstring> changes;
        HWND dialog;
    } seen;
    seen.start = m_folder;
    BROWSEINFOW bi;
    wchar_t display[MAX_PATH] {};
    bi.pszDisplayName = display;
    bi.lpszTitle = L"选择路径";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_NEWDIALOGSTYLE | BIF_STATUSTEXT;
    // The callback is a plain function without captures, so it gets its state through this value.
    // `seen` has to live until the dialog has closed.
    bi.lParam = reinterpret_cast<LPARAM>(&seen);
    bi.lpfn = [](HWND hwnd, UINT msg, LPARAM lp, LPARAM data) -> int {
        auto* s = reinterpret_cast<Seen*>(data);
        // Kept so that the action in the loop can reach the dialog without searching for it by
        // title.
        s->dialog = hwnd;
        // TRUE says that the last argument is a path string; FALSE would mean an item list.
        if (msg == BFFM_INITIALIZED) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(s->start.c_str()));
        if (msg == BFFM_SELCHANGED) {
            wchar_t path[MAX_PATH] {};
            // On a selection change the message value is an item list, which has to be turned into
            // a path before it can be compared or shown.
            SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lp), path);
            s->changes.push_back(path);
            SendMessageW(hwnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
        }
        return 0;
    };
    std::vector<std::wstring> listed;
    std::wstring status;
    InNextLoop([&] {
        HWND list = GetDlgItem(seen.dialog, kFolderDialogListId);
        listed = ListItems(list);
        wchar_t text[MAX_PATH] {};
        GetDlgItemTextW(seen.dialog, kFolderDialogStatusId, text, MAX_PATH);
        status = text;
        SendMessageW(list, LB_SETCURSEL, 1, 0);
        // Opens row 1, the sub-folder after "..", and so causes another selection change before
        // Enter accepts.
        SendMessageW(seen.dialog, WM_COMMAND, MAKEWPARAM(kFolderDialogListId, LBN_DBLCLK), static_cast<LPARAM>(list.value));
        hl::PressKey(VK_RETURN);
    });
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&bi);
    ASSERT_TRUE(item);
    wchar_t path[MAX_PATH] {};
    ASSERT_TRUE(SHGetPathFromIDListW(item, path));
    // The item list belongs to the caller and is freed once its path has been read.
    CoTaskMemFree(item);
    EXPECT_EQ(std::wstring(path), m_folder + L"/子目录");
    // The display name is the last part of the path only.
    EXPECT_STREQ(display, L"子目录");
    EXPECT_EQ(listed, (std::vector<std::wstring> { L"..", L"子目录" }));
    // The status line was filled by the callback, so this shows that the start folder was reported
    // back to it.
    EXPECT_EQ(status, m_folder);
    // The start folder and the sub-folder make at least two changes; more are accepted, as only
    // the last one is compared.
    ASSERT_GE(seen.changes.size(), 2u);
    EXPECT_EQ(seen.changes.back(), m_folder + L"/子目录");

    // Scripted: the folder given, or nothing for a folder that does not exist.
    platform::ScriptDialogAnswers({ { IDOK, m_folder }, { IDOK, m_folder + L"/无此目录" } });
    // The scripted runs need no callback, and `seen` stays as the first run left it.
    bi.lpfn = nullptr;
    item = SHBrowseForFolderW(&bi);
    ASSERT_TRUE(item);
    SHGetPathFromIDListW(item, path);
    CoTaskMemFree(item);
    EXPECT_EQ(std::wstring(path), m_folder);
    EXPECT_FALSE(SHBrowseForFolderW(&bi));
}
