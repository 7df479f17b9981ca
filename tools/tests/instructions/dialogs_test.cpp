// The tools' own dialogs as their instructions open them: the cycle-report period, the
// disclaimer gate and the passing notice, played through headless input and the virtual clock.
#include "DispatchStage.h"

#include "platform/afx/afxdlgs.h"
#include "platform/image.h"
#include "support/base_data_service.h"
#include "tools/dialogs/DlgCycleReportTimeSet.h"
#include "tools/dialogs/DlgDataDownload.h"
#include "tools/dialogs/DlgDisclaimer.h"
#include "tools/dialogs/DlgFlushMsgBox.h"

namespace dispatchtest {

namespace {

using logintest::ModalStep;

const wchar_t* const OnKey = zrtools::CycleReportOnKey;
const wchar_t* const PeriodKey = zrtools::CycleReportPeriodKey;

// Plays the steps on the first modal dialog with that caption.
int PlayOn(const std::wstring& caption, std::deque<ModalStep> steps)
{
    // Returns the spy's number; the caller removes it with RemoveMessageSpy after the instruction
    // has run. The caption is captured by value because the test for the window is used long after
    // this function has returned.
    return logintest::PlayModalScript(
        [caption](HWND window) {
            wchar_t text[128] {};
            ::GetWindowTextW(window, text, 128);
            return caption == text;
        },
        std::move(steps), std::chrono::seconds(30));
}

// Finds the dialog by its caption at the moment of the call, so it works only inside a script
// step, while the dialog is open.
HWND Item(const wchar_t* caption, int id) { return ::GetDlgItem(platform::headless::FindWindowByText(caption), id); }

// Adds a view of the stored quote options to the stage, since these dialogs are judged mostly by
// what they leave there.
class Dialogs : public DispatchStage {
protected:
    // Returned const, so looking at a key that was never stored gives null and does not create it.
    // Tests use that to tell "not stored" from "stored as false".
    const Json::Value& Quote() { return options->tree[L"行情配置"]; }
};

// Each round opens the dialog over a stored period of 12 with the cycle on, clears the edit,
// types, and ends with the start button or a key. The button stores the typed number and turns the
// cycle on if it is above zero; Enter and Esc drop the typed number and turn the cycle off.
TEST_F(Dialogs, TheCycleDialogStoresWhatItsButtonSays)
{
    struct Case {
        const char* name;
        const wchar_t* typed;  // null: nothing typed
        int key;               // 0: click 开始循环
        bool on;
        int period;
    };
    // Traced: "007" stores 7 and on, "0" stores 0 and off. With Enter the typed 30 is lost and 12
    // remains. 99999999999 does not fit an int and is stored as 2147483647.
    const Case cases[] = {
        { "a zero stops", L"0", 0, false, 0 },
        { "leading zeros", L"007", 0, true, 7 },
        { "Enter stops and keeps the old period", L"30", VK_RETURN, false, 12 },
        { "Esc stops too", L"30", VK_ESCAPE, false, 12 },
        { "too long a period saturates", L"99999999999", 0, true, 2147483647 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, because the round before has overwritten both values. Starting
        // with the cycle on makes a stop visible.
        options->SetQuoteOption(PeriodKey, 12);
        options->SetQuoteOption(OnKey, true);
        // Emptied after the options are set, so only calls made from here on can satisfy the
        // announcement check.
        centre->calls.clear();
        std::deque<ModalStep> steps;
        // The edit opens with the stored period in it. Selecting everything and clearing it keeps
        // the typed digits from being added to the 12.
        steps.push_back(logintest::Do([] {
            HWND edit = Item(L"循环报价时间设定", zrtools::CDlgCycleReportTimeSet::PeriodEditId);
            ::SetFocus(edit);
            ::SendMessageW(edit, EM_SETSEL, 0, -1);
            ::SendMessageW(edit, WM_CLEAR, 0, 0);
        }));
        steps.push_back(logintest::Type(c.typed));
        // A case has either a key or a click as its last step, never both, since either one closes
        // the dialog.
        if (c.key) steps.push_back(logintest::Press(c.key));
        else steps.push_back(logintest::ClickOn([] { return Item(L"循环报价时间设定", IDOK); }));
        // Must come before Execute, which stays inside the dialog until the last step has closed
        // it.
        const int spy = PlayOn(L"循环报价时间设定", steps);
        Execute(L"CycleReport");
        platform::headless::RemoveMessageSpy(spy);
        EXPECT_EQ(Quote()[OnKey], Json::Value(c.on));
        EXPECT_EQ(Quote()[PeriodKey], Json::Value(c.period));
        // One announcement among the calls is enough; neither its place nor the number of calls is
        // checked.
        bool announced = false;
        for (const auto& call : centre->calls) announced |= call.msgId == Veko::Interface::MsgGlobalOptionChanged;
        EXPECT_TRUE(announced);
    }
    // The parentheses build a list with one 223 for each case, five here. So each opening is
    // recorded once, however the dialog was closed.
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t>(std::size(cases), 223));
}

// Nothing is stored beforehand, so the 5 is the dialog's own default. Closing by the close box
// then writes that 5 to the options and turns the cycle off.
TEST_F(Dialogs, WithoutAStoredPeriodTheEditShowsFive)
{
    std::wstring shown;
    const int spy = PlayOn(L"循环报价时间设定", { logintest::Do([&] {
                                 wchar_t text[32] {};
                                 ::GetWindowTextW(Item(L"循环报价时间设定", zrtools::CDlgCycleReportTimeSet::PeriodEditId), text, 32);
                                 // Copied out while the dialog is open; after the close message
                                 // has been handled there is no edit left to read.
                                 shown = text;
                                 ::PostMessageW(platform::headless::FindWindowByText(L"循环报价时间设定"), WM_CLOSE, 0, 0);
                             }) });
    Execute(L"CycleReport");
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_EQ(shown, L"5");
    EXPECT_EQ(Quote()[PeriodKey], Json::Value(5)) << "the close box stops with the period as loaded";
    EXPECT_EQ(Quote()[OnKey], Json::Value(false));
}

TEST(LeadingNumber, TakesTheLeadingDigitsAndSaturates)
{
    EXPECT_EQ(zrtools::LeadingNumber(L"007"), 7);
    // Reading stops at the first character that is not a digit. Text without leading digits gives
    // 0, the same as empty text.
    EXPECT_EQ(zrtools::LeadingNumber(L"12abc"), 12);
    EXPECT_EQ(zrtools::LeadingNumber(L"abc"), 0);
    EXPECT_EQ(zrtools::LeadingNumber(L""), 0);
    // The largest int is returned exactly; one more, on the next line, is held at the same value
    // and does not wrap to a negative number.
    EXPECT_EQ(zrtools::LeadingNumber(L"2147483647"), 2147483647);
    EXPECT_EQ(zrtools::LeadingNumber(L"2147483648"), 2147483647);
    // Five hundred digits would overflow a 64-bit sum as well, so the limit has to be applied
    // while reading and not at the end.
    EXPECT_EQ(zrtools::LeadingNumber(std::wstring(500, L'9')), 2147483647);
}

// Installs a three-line notice and offers looks at the open dialog. The helpers find the window by
// caption each time, so they belong inside script steps; Closes wraps the whole instruction.
class Disclaimer : public Dialogs {
protected:
    // Written with CR LF line ends, while the dialog's text is later expected with LF alone.
    Disclaimer() { root.Write("Cfg/help/Notice.ini", "免责条款\r\n第一条。\r\n第二条。"); }
    static HWND Dialog(const wchar_t* caption = L"免责条款") { return platform::headless::FindWindowByText(caption); }
    static bool Enabled(int id, const wchar_t* caption = L"免责条款")
    {
        // A control that cannot be found counts as disabled, since IsWindowEnabled answers FALSE
        // for a null window.
        return ::IsWindowEnabled(::GetDlgItem(Dialog(caption), id)) != FALSE;
    }
    static bool Ticked(const wchar_t* caption)
    {
        return ::SendMessageW(::GetDlgItem(Dialog(caption), zrtools::CDlgDisclaimer::AgreeId), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static std::wstring Notice()
    {
        wchar_t text[256] {};
        ::GetWindowTextW(::GetDlgItem(Dialog(), zrtools::CDlgDisclaimer::NoticeId), text, 256);
        return text;
    }
    // WM_CLOSE messages the main window received while the spy ran.
    int Closes(const std::function<void()>& run)
    {
        int closes = 0;
        const HWND target = main.GetSafeHwnd();
        // Counts only messages to the main window, so closing the dialog itself adds nothing. The
        // spy refers to locals here and is removed before the function returns.
        const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
            if (r.hwnd == target && r.message == WM_CLOSE) ++closes;
        });
        run();
        platform::headless::RemoveMessageSpy(spy);
        return closes;
    }
};

// The steps check that OK is disabled, press Enter with the focus on the notice, tick the box and
// click OK. The dialog has to outlive the Enter, and agreeing has to store the flag with one save
// and leave the main window open.
TEST_F(Disclaimer, TheFirstRunNeedsTheBoxTickedAndStoresTheAgreement)
{
    bool disabledAtFirst = false, enabledWhenTicked = false, enterDidNothing = false;
    std::wstring notice;
    const int spy = PlayOn(L"免责条款", {
        logintest::Do([&] {
            // The flags are only noted inside the script and checked after Execute, when the
            // dialog is gone.
            disabledAtFirst = !Enabled(IDOK);
            notice = Notice();
            ::SetFocus(::GetDlgItem(Dialog(), zrtools::CDlgDisclaimer::NoticeId));
        }),
        logintest::Press(VK_RETURN),
        logintest::Do([&] { enterDidNothing = ::IsWindow(Dialog()) != FALSE; }),
        logintest::ClickOn([] { return ::GetDlgItem(Dialog(), zrtools::CDlgDisclaimer::AgreeId); }),
        logintest::Do([&] { enabledWhenTicked = Enabled(IDOK); }),
        logintest::ClickOn([] { return ::GetDlgItem(Dialog(), IDOK); }),
    });
    EXPECT_EQ(Closes([&] { Execute(L"TipDlg"); }), 0);
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_TRUE(disabledAtFirst);
    EXPECT_TRUE(enterDidNothing);
    EXPECT_TRUE(enabledWhenTicked);
    // The heading stays part of the text, and each CR LF has become a single LF.
    EXPECT_EQ(notice, L"免责条款\n第一条。\n第二条。");
    EXPECT_EQ(Quote()[zrtools::DisclaimerAgreedKey], Json::Value(true));
    EXPECT_EQ(options->saves, 1);

    // Agreed, and no "Opt": nothing opens.
    const int silent = PlayOn(L"免责条款", { logintest::Do([] { ADD_FAILURE() << "the dialog opened again"; }) });
    // The script in place fails the test if a dialog with this caption appears, so this call
    // passes only by opening none.
    Execute(L"TipDlg");
    platform::headless::RemoveMessageSpy(silent);
}

// Refusing the gate sends one WM_CLOSE to the main window. When the parameter Opt is present the
// same key only closes the dialog; its presence counts, not its value, as the empty string shows.
TEST_F(Disclaimer, EscapeOnTheGateClosesTheMainWindowButNotWithOpt)
{
    int spy = PlayOn(L"免责条款", { logintest::Press(VK_ESCAPE) });
    EXPECT_EQ(Closes([&] { Execute(L"TipDlg"); }), 1);
    platform::headless::RemoveMessageSpy(spy);
    spy = PlayOn(L"免责条款", { logintest::Press(VK_ESCAPE) });
    EXPECT_EQ(Closes([&] { Execute(L"TipDlg", { { L"Opt", L"" } }); }), 0) << "with Opt, even empty";
    platform::headless::RemoveMessageSpy(spy);
    // Null and not false: neither refusal wrote the key.
    EXPECT_TRUE(Quote()[zrtools::DisclaimerAgreedKey].isNull()) << "nothing stored";
}

TEST_F(Disclaimer, WithOptTheBoxCannotChange)
{
    // The agreement is stored first, so the box is expected to open ticked, and disabled because
    // of Opt.
    options->SetQuoteOption(zrtools::DisclaimerAgreedKey, true);
    bool ticked = false, boxEnabled = true;
    std::wstring caption;
    // The dialog is looked up as 免责, which is the Title passed below and not the default caption.
    const int spy = PlayOn(L"免责", { logintest::Do([&] {
                                                ticked = Ticked(L"免责");
                                                boxEnabled = Enabled(zrtools::CDlgDisclaimer::AgreeId, L"免责");
                                            }),
                                            logintest::ClickOn([] { return ::GetDlgItem(platform::headless::FindWindowByText(L"免责"), IDOK); }) });
    Execute(L"TipDlg", { { L"Opt", L"1" }, { L"Title", L"免责" } });
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(boxEnabled);
    // OK was clicked on an agreement that was already stored, so there is no reason to save.
    EXPECT_EQ(options->saves, 0) << "nothing changed, nothing saved";
}

TEST_F(Disclaimer, UnattendedTheGateTakesItsDefaultAndStoresNothing)
{
    // No script is installed here; the dialog has to end by itself. The flag is put back right
    // after the call, ahead of the checks that follow.
    platform::headless::SetUnattended(true);
    EXPECT_EQ(Closes([&] { Execute(L"TipDlg"); }), 0);
    platform::headless::SetUnattended(false);
    // The unattended run must not pass for a user's consent: the key stays absent and nothing is
    // saved.
    EXPECT_TRUE(Quote()[zrtools::DisclaimerAgreedKey].isNull());
    EXPECT_EQ(options->saves, 0);
}

// Covers a missing file, bytes that are no proper text, a folder with a file's name, and a file
// above the limit. None of them may throw.
TEST(NoticeFile, BadFilesShowNothingOrWhatDecodes)
{
    frametest::InstallRoot root("tools_notice");
    EXPECT_EQ(zrtools::CDlgDisclaimer::ReadNotice(L"..//cfg//Help//Missing.ini"), L"");
    // The length is given because the bytes contain a zero; without it the string would end after
    // two bytes.
    root.Write("Cfg/help/Binary.ini", std::string("\xFF\xFE\x00\x01\x80", 5));
    // Only the absence of an exception is required; what such bytes decode to is left open.
    EXPECT_NO_THROW(zrtools::CDlgDisclaimer::ReadNotice(L"..//cfg//Help//Binary.ini"));
    std::filesystem::create_directories(root.Root() / "Cfg" / "help" / "Folder.ini");
    EXPECT_EQ(zrtools::CDlgDisclaimer::ReadNotice(L"..//cfg//Help//Folder.ini"), L"");
    // 20 << 20 is 20,971,520 characters, so the result must be cut to fit NoticeLimit.
    root.Write("Cfg/help/Big.ini", std::string(20 << 20, 'a'));
    EXPECT_LE(zrtools::CDlgDisclaimer::ReadNotice(L"..//cfg//Help//Big.ini").size(), zrtools::NoticeLimit);
}

class FlushBox : public Dialogs {
protected:
    // Time stands still until a test calls AdvanceClock, so the fade can be checked at exact
    // moments however slow the machine is.
    platform::headless::HeldClock clock;
};

// Opens the box over an active content window and checks its colour, size, place, opacity and that
// focus went back. Then the clock goes to 2.9 seconds, where the box is nearly faded out, and to 3
// seconds, where it must be gone.
TEST_F(FlushBox, TheBoxIsRedTranslucentFadesAndGoesAtThreeSeconds)
{
    // Two spellings of red. The hexadecimal form has red in its highest byte, the decimal 255 has
    // it in the lowest, as in a COLORREF; both must give RGB(255, 0, 0).
    for (const wchar_t* colour : { L"0xFF0000", L"255" }) {
        SCOPED_TRACE(platform::WideToUtf8(colour));
        const Handle<frametest::HandleWindow> window(new frametest::HandleWindow);
        CWnd content;
        content.CreateEx(0, AfxDefaultWndClass(), L"content", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, HWND(), HMENU());
        window->handle = content.GetSafeHwnd();
        windows->active = window;
        ::SetFocus(content.GetSafeHwnd());
        // Cleared after the content window was made active, so the one entry expected below comes
        // from the box giving activation back.
        windows->activeSet.clear();

        Execute(L"FlushMSGBox", { { L"颜色", colour }, { L"内容", L"回到最后一个品种！" }, { L"标题", L"t" },
                                  { L"窗口句柄", std::to_wstring(static_cast<std::uint32_t>(main.GetSafeHwnd())) } });
        const auto open = zrtools::OpenFlushBoxes();
        ASSERT_EQ(open.size(), 1u);
        // Good only while the box is open, so later uses come after a check that it still is.
        zrtools::CDlgFlushMsgBox* box = open[0];
        EXPECT_EQ(box->Colour(), RGB(255, 0, 0));
        CRect rect;
        box->GetWindowRect(&rect);
        EXPECT_EQ(rect.Width(), 290);
        // The measured text height plus 40; an empty text therefore gives a box 40 high, as the
        // next test checks.
        EXPECT_EQ(rect.Height(), box->MeasureText().cy + 40);
        // Centred over its owner.
        CRect owner;
        main.GetWindowRect(&owner);
        // One pixel of difference is allowed, because halving an odd size rounds.
        EXPECT_LE(std::abs(rect.CenterPoint().x - owner.CenterPoint().x), 1);
        const platform::PixelBuffer shot = platform::headless::CaptureWindow(box->GetSafeHwnd());
        int red = 0;
        // The mask drops the top byte, so that only the colour is compared.
        for (const std::uint32_t p : shot.pixels) red += (p & 0xFFFFFF) == 0xFF0000;
        EXPECT_GT(red, 10) << "the text is drawn in red";
        BYTE alpha = 0;
        ::GetLayeredWindowAttributes(box->GetSafeHwnd(), nullptr, &alpha, nullptr);
        EXPECT_EQ(alpha, 200);
        EXPECT_EQ(windows->activeSet.size(), 1u) << "the content window active before is active again";
        EXPECT_EQ(::GetFocus(), content.GetSafeHwnd());

        // 2900 ms: still open, with the opacity down from 200 to 55.
        platform::headless::AdvanceClock(2900);
        platform::headless::PumpUntilIdle();
        ASSERT_EQ(zrtools::OpenFlushBoxes().size(), 1u);
        EXPECT_EQ(box->Alpha(), 55);
        // Kept now, because after the next step the box object can no longer be asked for its
        // handle.
        const HWND boxWindow = box->GetSafeHwnd();
        platform::headless::AdvanceClock(100);
        platform::headless::PumpUntilIdle();
        EXPECT_TRUE(zrtools::OpenFlushBoxes().empty());
        EXPECT_FALSE(::IsWindow(boxWindow));
        content.DestroyWindow();
        // The next round makes its own window, so the destroyed one must not stay behind as the
        // active one.
        windows->active = {};
    }
}

TEST_F(FlushBox, OwnersThatAreNoWindowsMakeNoBoxAndBadColoursAreBlack)
{
    CWnd gone;
    gone.CreateEx(0, AfxDefaultWndClass(), L"gone", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    // The number is taken while the window lives; it is destroyed next, which leaves a handle that
    // was once valid.
    const std::wstring destroyed = std::to_wstring(static_cast<std::uint32_t>(gone.GetSafeHwnd()));
    gone.DestroyWindow();
    // Minus one, a number beyond 32 bits, and the handle of a destroyed window. Each names an
    // owner that does not exist, so no box may open.
    for (const std::wstring& owner : { std::wstring(L"-1"), std::wstring(L"99999999999999"), destroyed }) {
        Execute(L"FlushMSGBox", { { L"内容", L"x" }, { L"窗口句柄", owner } });
        EXPECT_TRUE(zrtools::OpenFlushBoxes().empty()) << platform::WideToUtf8(owner);
    }
    for (const wchar_t* colour : { L"0x", L"0xZZZZZZ", L"" }) {
        // Owner 0 means no owner and does give a box, unlike an owner that is named but does not
        // exist. Colours without readable digits fall back to black.
        Execute(L"FlushMSGBox", { { L"颜色", colour }, { L"内容", L"x" }, { L"窗口句柄", L"0" } });
        ASSERT_EQ(zrtools::OpenFlushBoxes().size(), 1u) << "no owner is fine";
        EXPECT_EQ(zrtools::OpenFlushBoxes()[0]->Colour(), RGB(0, 0, 0));
        // Released at once, so that the next round again finds exactly one box.
        zrtools::ReleaseFlushBox(zrtools::OpenFlushBoxes()[0]);
    }
    // An empty text: 290 x 40; releasing one that is not open does nothing.
    Execute(L"FlushMSGBox", { { L"窗口句柄", L"0" } });
    ASSERT_EQ(zrtools::OpenFlushBoxes().size(), 1u);
    CRect rect;
    zrtools::OpenFlushBoxes()[0]->GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(290, 40));
    // This box was never opened. Releasing it must leave the list, and the one open box in it, as
    // they were.
    zrtools::CDlgFlushMsgBox stray(nullptr, L"x", L"", 0);
    zrtools::ReleaseFlushBox(&stray);
    EXPECT_EQ(zrtools::OpenFlushBoxes().size(), 1u);
    zrtools::ReleaseFlushBox(zrtools::OpenFlushBoxes()[0]);
}

// A user market tree of 100,000 blocks that name no block the tables hold, beside a branch.
class HugeMarketTree : public quotetest::NullBaseQuoteDataSvc {
public:
    void SetUserMarketListener(Handle<Veko::Utility::Shared> listener) override
    {
        // The listener arrives under its general base type and is asked for the interface that
        // takes the calls; if it has none, nothing is sent.
        auto* visitor = dynamic_cast<Veko::Interface::DoI*>(listener.get());
        if (!visitor) return;
        Json::Value ignored;
        visitor->Do(ignored, { { L"Function", L"OnBranchNode" }, { L"JsonData", LR"({"Name": "国内期货"})" } });
        // Down and up enclose the branch's children. After the up, the leaves that follow stand
        // beside the branch and not inside it.
        visitor->Do(ignored, { { L"Function", L"OnDownLevel" } });
        visitor->Do(ignored, { { L"Function", L"OnSplitterNode" } });
        visitor->Do(ignored, { { L"Function", L"OnLeafNode" }, { L"JsonData", LR"({"Name": "--"})" } });
        visitor->Do(ignored, { { L"Function", L"OnUpLevel" } });
        // The names run from B0 to B99999, and they share the block id X.
        for (int i = 0; i < 100000; ++i)
            visitor->Do(ignored, { { L"Function", L"OnLeafNode" },
                                   { L"JsonData", L"{\"Name\": \"B" + std::to_wstring(i) + L"\", \"BlockID\": \"X\"}" } });
    }
};

TEST_F(Dialogs, AHundredThousandNodeTreeFillsAndRequestsNothingForMissingBlocks)
{
    // Has to be in place before the dialog is created, as the dialog gets its tree from this
    // service.
    Add<HugeMarketTree>();
    zrtools::CDlgDataDownload dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&zrtools::CDlgDataDownload::Template(), nullptr));
    // One branch plus 100,000 leaves. Neither the splitter node nor the leaf named "--" becomes an
    // item.
    EXPECT_EQ(dialog.StockTree().GetCount(), 100001u) << "the branch, and no item for its separators";
    // The leaves are shown although their block is unknown, but none of them may lead to a
    // download request.
    EXPECT_EQ(dialog.CountRequests(), 0);
    dialog.DestroyWindow();
}

}  // namespace

}  // namespace dispatchtest
