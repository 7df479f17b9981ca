// The notice dialog run modally with scripted steps: the single message, the notice list with
// its expiry text, stepping that wraps around, list selection, the window text, the text box
// placed again on resizing, notices it must survive, and a golden of the list.
#include "caption_fixture.h"
#include "controls/DlgNotice.h"
#include "dialog_fixture.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace notice_dialog_test {

using namespace captiontest;

namespace {

// Makes the dialog's controls reachable for the scripted steps, which run while the dialog is
// modal.
class NoticeProbe : public Scripted<CDlgNotice> {
public:
    using CDlgNotice::m_edit;
    using CDlgNotice::m_list;
    using CDlgNotice::m_stExpiry;
    using CDlgNotice::m_stSource;
};

Json::Value Notice(const std::wstring& caption, const std::wstring& source, const Json::Value& deadline,
                   const std::wstring& content)
{
    Json::Value notice(Json::objectValue);
    notice[L"Caption"] = caption;
    notice[L"Source"] = source;
    // A null deadline leaves the member out altogether, which is a different case from a deadline
    // that is present but empty or "0".
    if (!deadline.isNull()) notice[L"DeadLine"] = deadline;
    notice[L"Content"] = content;
    return notice;
}

// The stepping test depends on these differences: the first notice has a real deadline, the second
// an empty caption and the deadline "0", the third no deadline at all.
Json::Value Three()
{
    Json::Value notices(Json::arrayValue);
    notices.append(Notice(L"系统升级", L"运维中心", L"20240305", L"周六凌晨升级。"));
    notices.append(Notice(L"", L"风控部", L"0", L"保证金比例调整。"));
    notices.append(Notice(L"交割提醒", L"交易部", Json::Value(), L"合约临近交割。"));
    return notices;
}

CString TextOf(HWND hwnd)
{
    // Holds 511 characters and the terminator; a longer text would be cut without notice.
    wchar_t text[512] {};
    ::GetWindowTextW(hwnd, text, 512);
    return text;
}

class NoticeDialogTest : public testing::Test {
protected:
    // An unattended dialog would not wait for the scripted steps, so the switch is off during each
    // test and on again afterwards.
    NoticeDialogTest() { hl::SetUnattended(false); }
    ~NoticeDialogTest() override { hl::SetUnattended(true); }
    // Runs the dialog with `look` as its one step, then ends it with Escape.
    static void Run(NoticeProbe& dialog, std::function<void(NoticeProbe&)> look)
    {
        dialog.steps.push_back([look](Scripted<CDlgNotice>& d) {
            // The cast is valid because this helper accepts only a NoticeProbe, so the object
            // behind the reference is one.
            look(static_cast<NoticeProbe&>(d));
            hl::PressKey(VK_ESCAPE);
        });
        dialog.DoModal();
    }
    // Sends the command a button would send, without moving the mouse or the focus. SendMessage
    // returns after the dialog has handled it, so the state can be checked on the next line.
    static void Press(HWND dialog, UINT id) { ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

}  // namespace

TEST_F(NoticeDialogTest, OneMessageFillsTheWidthAboveItsOkButton)
{
    NoticeProbe dialog;
    dialog.m_nMode = 1;
    dialog.m_strCaption = L"公告";
    dialog.m_strContent = L"今日休市。";
    Run(dialog, [](NoticeProbe& d) {
        EXPECT_EQ(TextOf(d), L"公告");
        EXPECT_EQ(TextOf(d.m_edit), L"今日休市。");
        for (const UINT id : { 1174u, 9010u }) EXPECT_TRUE(::IsWindowVisible(d.GetDlgItem(id)->m_hWnd)) << id;
        for (const UINT id : { 1u, 1173u, 9006u, 9005u, 9007u, 9008u, 9009u })
            EXPECT_FALSE(::IsWindowVisible(d.GetDlgItem(id)->m_hWnd)) << id;
        RECT client {};
        d.GetClientRect(&client);
        const RECT edit = WindowRectIn(d, d.m_edit), list = WindowRectIn(d, d.m_list);
        // The list is hidden in this mode, yet its rectangle still sets the lower edge of the text
        // box, so moving the list in the layout changes the single message too.
        EXPECT_EQ(edit, (RECT { 0, 0, client.right, list.bottom }));
    });
    // Its OK button ends the dialog.
    NoticeProbe ok;
    ok.m_nMode = 1;
    // No Escape follows, so IDOK can only come from the button.
    ok.steps.push_back([](Scripted<CDlgNotice>& d) { ClickMiddle(d.GetDlgItem(CDlgNotice::IdSingleOk)->m_hWnd); });
    EXPECT_EQ(ok.DoModal(), IDOK);
}

TEST_F(NoticeDialogTest, TheListShowsTheFirstNoticeAndItsExpiryUnlessTheDeadlineIsNone)
{
    // The deadline is a string or a number whose digits are split, with the last two as the day,
    // the two before as the month and the rest as the year. There is no calendar check: 19991
    // becomes year 1, month 99, day 91. Zero, negative, huge, non-numeric and missing values hide
    // the line.
    const struct {
        Json::Value deadline;
        const wchar_t* expiry;  // null: hidden
    } cases[] = {
        { Json::Value(L"20240305"), L"本公告将于2024年03月05日后无效" },
        { Json::Value(20251231), L"本公告将于2025年12月31日后无效" },
        { Json::Value(L"19991"), L"本公告将于1年99月91日后无效" },
        { Json::Value(L"0"), nullptr },
        { Json::Value(), nullptr },
        { Json::Value(L""), nullptr },
        { Json::Value(L"明天"), nullptr },
        { Json::Value(L"-20240305"), nullptr },
        { Json::Value(2.5e12), nullptr },
        { Json::Value(Json::objectValue), nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expiry ? std::wstring(c.expiry) : std::wstring(L"none")));
        NoticeProbe dialog;
        dialog.m_nMode = 2;
        dialog.m_notices = Json::Value(Json::arrayValue);
        dialog.m_notices.append(Notice(L"标题", L"来源", c.deadline, L"正文"));
        Run(dialog, [&](NoticeProbe& d) {
            EXPECT_EQ(d.m_list.GetCount(), 1);
            EXPECT_EQ(d.m_list.GetCurSel(), 0);
            EXPECT_EQ(d.m_stSource.GetText(), L"来源");
            EXPECT_EQ(TextOf(d.m_edit), L"正文");
            EXPECT_EQ(TextOf(d), L"标题");
            // IsWindowVisible returns a BOOL, so it is turned into a real bool before being
            // compared.
            EXPECT_EQ(::IsWindowVisible(d.m_stExpiry) != FALSE, c.expiry != nullptr);
            if (c.expiry) {
                EXPECT_EQ(d.m_stExpiry.GetText(), c.expiry);
            }
            for (const UINT id : { 1u, 1173u, 9006u, 9005u, 9008u, 9009u, 9010u })
                EXPECT_TRUE(::IsWindowVisible(d.GetDlgItem(id)->m_hWnd)) << id;
            EXPECT_FALSE(::IsWindowVisible(d.GetDlgItem(CDlgNotice::IdSingleOk)->m_hWnd));
        });
    }
}

TEST_F(NoticeDialogTest, SteppingWrapsAroundAndAnEmptyCaptionKeepsTheWindowText)
{
    NoticeProbe dialog;
    dialog.m_nMode = 2;
    dialog.m_notices = Three();
    Run(dialog, [](NoticeProbe& d) {
        // From index 0 a step back wraps to 2, the last of three, and a step forward from 2 wraps
        // to 0.
        Press(d, CDlgNotice::IdPrevious);
        EXPECT_EQ(d.m_nCurIndex, 2) << "previous on the first shows the third";
        EXPECT_EQ(d.m_list.GetCurSel(), 2);
        EXPECT_EQ(TextOf(d.m_edit), L"合约临近交割。");
        EXPECT_EQ(TextOf(d), L"交割提醒");
        Press(d, CDlgNotice::IdNext);
        EXPECT_EQ(d.m_nCurIndex, 0) << "next on the third shows the first";
        EXPECT_EQ(d.m_stSource.GetText(), L"运维中心");
        Press(d, CDlgNotice::IdNext);
        EXPECT_EQ(d.m_nCurIndex, 1);
        EXPECT_EQ(TextOf(d.m_edit), L"保证金比例调整。");
        // The notice at index 1 has no caption, so the title still comes from index 0, which was
        // shown just before it.
        EXPECT_EQ(TextOf(d), L"系统升级") << "an empty caption leaves the window text";
        EXPECT_FALSE(::IsWindowVisible(d.m_stExpiry)) << "deadline \"0\"";
        // The buttons themselves, clicked.
        ClickMiddle(d.GetDlgItem(CDlgNotice::IdNext)->m_hWnd);
        // Press skips the mouse, so this real click checks that the button is visible, enabled and
        // wired to the same command.
        EXPECT_EQ(d.m_nCurIndex, 2);
    });
}

TEST_F(NoticeDialogTest, ChoosingAListEntryShowsIt)
{
    NoticeProbe dialog;
    dialog.m_nMode = 2;
    dialog.m_notices = Three();
    Run(dialog, [](NoticeProbe& d) {
        RECT item {};
        d.m_list.GetItemRect(2, &item);
        // GetItemRect answers in the list's client coordinates, while the simulated click needs
        // screen coordinates.
        POINT p { (item.left + item.right) / 2, (item.top + item.bottom) / 2 };
        ::ClientToScreen(d.m_list, &p);
        hl::Click(p.x, p.y);
        // The click arrives through the message queue; without pumping, the checks could run
        // before the dialog has handled the selection.
        hl::PumpUntilIdle();
        EXPECT_EQ(d.m_list.GetCurSel(), 2);
        EXPECT_EQ(d.m_nCurIndex, 2);
        EXPECT_EQ(TextOf(d.m_edit), L"合约临近交割。");
    });
}

TEST_F(NoticeDialogTest, ResizingKeepsTheTextBoxBesideTheList)
{
    for (const int mode : { 1, 2 }) {
        SCOPED_TRACE(mode);
        NoticeProbe dialog;
        dialog.m_nMode = mode;
        dialog.m_notices = Three();
        Run(dialog, [&](NoticeProbe& d) {
            RECT start {};
            d.GetClientRect(&start);
            // The distances to the right edge are taken before the resize and compared afterwards,
            // so the test does not depend on the layout's actual numbers.
            const LONG expiryGap = start.right - WindowRectIn(d, d.m_stExpiry).right;
            const LONG okGap = start.right - WindowRectIn(d, d.GetDlgItem(IDOK)->m_hWnd).right;
            const RECT before = dlgtest::WindowRect(d);
            // SetWindowPos takes outer sizes, so the growth is added to the window rectangle and
            // not to the client area.
            d.SetWindowPos(nullptr, 0, 0, before.right - before.left + 160, before.bottom - before.top + 90,
                           SWP_NOMOVE | SWP_NOZORDER);
            hl::PumpUntilIdle();
            RECT client {};
            d.GetClientRect(&client);
            const RECT list = WindowRectIn(d, d.m_list), edit = WindowRectIn(d, d.m_edit);
            if (mode == 2) {
                // The text box starts 2 pixels right of the list and must reach the new right
                // edge. If it were not placed again, it would end 160 pixels short.
                EXPECT_EQ(edit, (RECT { list.right + 2, list.top, client.right, list.bottom }));
            } else {
                EXPECT_EQ(edit, (RECT { 0, 0, client.right, list.bottom }));
            }
            EXPECT_EQ(client.right - WindowRectIn(d, d.m_stExpiry).right, expiryGap) << "anchored at the top right";
            EXPECT_EQ(client.right - WindowRectIn(d, d.GetDlgItem(IDOK)->m_hWnd).right, okGap);
        });
    }
}

TEST_F(NoticeDialogTest, NoticesThatAreNoListOrNoObjectsLeaveADialogThatStillCloses)
{
    // An object, a string, null and an empty array all count as no notices.
    const Json::Value cases[] = { Json::Value(Json::objectValue), Json::Value(L"notices"), Json::Value(), Json::Value(Json::arrayValue) };
    for (const Json::Value& notices : cases) {
        NoticeProbe dialog;
        dialog.m_nMode = 2;
        dialog.m_notices = notices;
        Run(dialog, [](NoticeProbe& d) {
            EXPECT_EQ(d.m_list.GetCount(), 0);
            Press(d, CDlgNotice::IdPrevious);
            Press(d, CDlgNotice::IdNext);
            // With no entries the wrap-around has no count to work with, so both buttons must
            // leave the index at 0.
            EXPECT_EQ(d.m_nCurIndex, 0) << "nothing to step through";
            EXPECT_TRUE(::IsWindowVisible(d.m_edit));
        });
    }
    NoticeProbe odd;
    odd.m_nMode = 2;
    odd.m_notices = Json::Value(Json::arrayValue);
    // Neither the bare number nor the object with wrongly typed members is dropped: each still
    // takes a place in the list, so the indexes stay in step with the array.
    odd.m_notices.append(Json::Value(7));
    Json::Value typed(Json::objectValue);
    typed[L"Caption"] = 12;
    typed[L"Content"] = Json::Value(Json::arrayValue);
    typed[L"DeadLine"] = true;
    odd.m_notices.append(typed);
    Run(odd, [](NoticeProbe& d) {
        EXPECT_EQ(d.m_list.GetCount(), 2);
        Press(d, CDlgNotice::IdNext);
        // The content is an array and the deadline a boolean, so the text stays empty and the
        // expiry line stays hidden.
        EXPECT_EQ(TextOf(d.m_edit), L"");
        EXPECT_FALSE(::IsWindowVisible(d.m_stExpiry));
    });
    // Another mode shows nothing; the close box still ends it.
    NoticeProbe none;
    none.m_nMode = 3;
    // Ends the dialog with WM_CLOSE inside the step, since no control is visible in this mode. The
    // title keeps its default, including the leading space, because no notice has replaced it.
    none.steps.push_back([](Scripted<CDlgNotice>& d) {
        for (const UINT id : { 1u, 1174u, 1173u, 9006u, 9005u, 9007u, 9008u, 9009u, 9010u })
            EXPECT_FALSE(::IsWindowVisible(d.GetDlgItem(id)->m_hWnd)) << id;
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, L" 消息通知");
        d.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(none.DoModal(), IDCANCEL);
}

TEST_F(NoticeDialogTest, GoldenOfTheList)
{
    NoticeProbe dialog;
    dialog.m_nMode = 2;
    dialog.m_notices = Three();
    Run(dialog, [](NoticeProbe& d) {
        // Moves the dialog to a fixed place but keeps its own size, so the golden also covers the
        // default layout, with the first notice and its expiry line showing.
        d.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ctltest::ExpectGoldenIn(DIALOGS_GOLDEN_DIR, d, "notice_list");
    });
}

}  // namespace notice_dialog_test
