// The about box: its size by the texts present, the rows it draws, centring over the main
// frame, the pictures of its buttons, and its links: the e-mail link opens "mailto:", other
// points drag the window, and only web addresses are ever opened.
#include <filesystem>

#include "dialogs/DialogFixture.h"
#include "frame/panels/DlgAbout.h"
#include "frame/theme/FrameTheme.h"
#include "platform/codec.h"
#include "platform/process.h"
#include "ui/FakeTheme.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace about_test {

namespace {

using namespace frametest;
using About = Stepped<CDlgAbout>;

// The box exists only inside Show, between DoModal starting and returning, so a test puts its fake
// services and product entries in place before that call and does its checks in the step it passes
// in.
class AboutBox : public DialogTest {
protected:
    AboutBox()
    {
        // The frame theme outlives a single test, so what an earlier one loaded is dropped first.
        // Tests that add a FakeThemeSvc do so after this load and don't reload, so the button
        // pictures they expect have to be looked up when the box is built.
        ResetFrameThemeForTesting();
        LoadFrameTheme();
        platform::RecordDocumentOpens(true);
        // Empties the record, so that the opens counted in a test come from its own clicks.
        platform::TakeRecordedOpens();
    }
    ~AboutBox() override
    {
        // Recording is a process-wide switch, and other tests run in the same process, so it is
        // turned off again here.
        platform::RecordDocumentOpens(false);
        ResetFrameThemeForTesting();
    }

    // Runs the box with one step and closes it.
    void Show(const std::function<void(About&)>& step)
    {
        About dialog;
        // DoModal doesn't return until the box closes, so the checks are queued beforehand as
        // steps. Holding step by reference works because DoModal ends before Show does.
        dialog.steps.push_back([&](About& d) {
            // The box paints and the message queue runs empty before the test's step asks for rows
            // or link rectangles.
            d.UpdateWindow();
            hl::PumpUntilIdle();
            step(d);
        });
        // Closing through the confirm button makes every Show also check that the button ends the
        // box with IDOK.
        dialog.steps.push_back([](About& d) { PressButton(d, CDlgAbout::IdConfirm); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    static SIZE SizeOf(CWnd& window)
    {
        RECT rect;
        window.GetWindowRect(&rect);
        return { rect.right - rect.left, rect.bottom - rect.top };
    }
    // Takes client coordinates, as LinkRect gives them, and turns its own copy into the screen
    // coordinates the simulated mouse works in. The queue is pumped at the end, so the caller can
    // read the effects of the click at once.
    static void ClickAt(CWnd& d, POINT client)
    {
        ::ClientToScreen(d.m_hWnd, &client);
        hl::MouseMove(client.x, client.y);
        hl::Click(client.x, client.y);
        hl::PumpUntilIdle();
    }
    static POINT Centre(const RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

    Handle<FakeSysMgrSvc> system { stage.Add<FakeSysMgrSvc>() };
};

// No product entry is set here. The version and address rows appear all the same, while the brand
// and e-mail rows are left out.
TEST_F(AboutBox, WithoutOptionalTextsItIs360By240AndShowsVersionAndAddress)
{
    Show([](About& d) {
        const SIZE size = SizeOf(d);
        EXPECT_EQ(size.cx, 360);
        EXPECT_EQ(size.cy, 240);
        EXPECT_EQ(d.RowLabels(), (std::vector<std::wstring> { L"版本：", L"网址：" }));
        RECT rect;
        d.GetWindowRect(&rect);
        EXPECT_EQ(rect.left, 0) << "no main frame: the screen's corner";
        EXPECT_EQ(rect.top, 0);
        EXPECT_FALSE(d.GetDlgItem(CDlgAbout::IdClose)->IsWindowVisible()) << "the theme has no close picture";
    });
}

TEST_F(AboutBox, BrandAndEmailMakeItFiftyTallerInTheirRowOrder)
{
    // The entries are set as brand, e-mail, version, yet the rows come out as brand, version,
    // address, e-mail: the box fixes the order.
    system->product[L"Brand"] = L"汀澜";
    system->product[L"Email"] = L"help@example.com";
    system->product[L"Version"] = L"1.2.3";
    Show([](About& d) {
        // 240 for the plain box plus 50 with both optional texts present makes 290.
        EXPECT_EQ(SizeOf(d).cy, 290);
        EXPECT_EQ(d.RowLabels(), (std::vector<std::wstring> { L"品牌：", L"版本：", L"网址：", L"邮箱：" }));
        RECT confirm, client;
        d.GetDlgItem(CDlgAbout::IdConfirm)->GetWindowRect(&confirm);
        // Brings both corners of the button into the box's client coordinates, so they can be
        // compared with the client rectangle below.
        d.ScreenToClient(&confirm);
        d.GetClientRect(&client);
        EXPECT_EQ(client.bottom - confirm.bottom, 5);
        // One pixel of tolerance, because both halves are rounded down to whole pixels.
        EXPECT_NEAR((confirm.left + confirm.right) / 2, client.right / 2, 1);
        // A copy for a look.
        hl::CaptureWindowToPng(d.m_hWnd, (std::filesystem::temp_directory_path() / "about_box.png").string());
    });
}

TEST_F(AboutBox, TheEmailLinkOpensAMessageAndItsLabelStartsADrag)
{
    system->product[L"Email"] = L"help@example.com";
    Show([](About& d) {
        // The recorder has to exist before the first click, or the messages of that click would be
        // missed.
        hl::MessageRecorder recorder;
        const RECT link = d.LinkRect(CDlgAbout::Link::Email);
        // An empty rectangle would mean that no link was laid out, and the click below would then
        // prove nothing.
        ASSERT_GT(link.right, link.left);
        ClickAt(d, Centre(link));
        EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { L"mailto:help@example.com" }));

        bool dragged = false;
        for (const auto& record : recorder.Records())
            dragged |= record.hwnd == d.m_hWnd && record.message == WM_SYSCOMMAND;
        EXPECT_FALSE(dragged) << "a press on the link drags nothing";

        // x = 25 lies left of the link on the same row, so the press lands on the label and not on
        // the address.
        ClickAt(d, POINT { 25, Centre(link).y });  // on the label "邮箱："
        // SC_MOVE with HTCAPTION (0xF010 | 2 = 0xF012) is the system command that starts moving a
        // window by the mouse. This loop reads the first click's records again too, which is
        // harmless because the check above found no system command among them.
        for (const auto& record : recorder.Records())
            dragged |= record.hwnd == d.m_hWnd && record.message == WM_SYSCOMMAND && record.wParam == (SC_MOVE | HTCAPTION);
        EXPECT_TRUE(dragged);
        EXPECT_TRUE(platform::TakeRecordedOpens().empty());
    });
}

TEST_F(AboutBox, OnlyWebAddressesAreOpened)
{
    struct Case {
        const wchar_t* address;
        bool opened;
    };
    const Case cases[] = {
        { L"https://www.example.com/", true }, { L"HTTP://example.com", true }, { L"", false },
        { L"/usr/bin/xterm", false },          { L"file:///bin/sh", false },    { L"https://", false },
        { L"-x https://a", false },            { L"mailto:a@b", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.address));
        system->product[L"Contact"] = c.address;
        Show([&](About& d) {
            const RECT link = d.LinkRect(CDlgAbout::Link::WebAddress);
            // An address that is refused may have no link area at all. Then nothing is clicked,
            // and the expected count is still 0.
            if (link.right > link.left) ClickAt(d, Centre(link));
            const auto opened = platform::TakeRecordedOpens();
            EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
            if (c.opened && !opened.empty()) {
                EXPECT_EQ(opened[0], c.address);
            }
        });
    }
    // With true as the second argument the rule turns round: "mailto:" passes and a web address is
    // refused.
    EXPECT_TRUE(IsOpenableAboutAddress(L"mailto:a@b", true));
    EXPECT_FALSE(IsOpenableAboutAddress(L"https://a", true));
}

TEST_F(AboutBox, TheVersionLinkOpensTheHistoryAddressOnlyWhenItIsAWebAddress)
{
    auto options = stage.Add<OptionTreeSvc>();
    for (const auto& [history, opened] : std::vector<std::pair<Json::Value, bool>> {
             { Json::Value(L"https://example.com/history"), true },
             { Json::Value(L"C:\\Program Files\\setup.exe"), false },
             { Json::Value(12), false } }) {
        SCOPED_TRACE(platform::WideToUtf8(history.toFastString()));
        // Answers just the one option name the version link needs, and a null value for other
        // names.
        struct HistoryOptions : OptionTreeSvc {
            Json::Value history;
            Json::Value GetQuoteOption(const std::wstring& name) override
            {
                return name == L"版本升级记录地址" ? history : Json::Value();
            }
        };
        auto service = stage.Add<HistoryOptions>();
        service->history = history;
        // A structured binding can't be captured directly in C++17, so the lambda takes a copy
        // under the same name.
        Show([&, opened = opened](About& d) {
            ClickAt(d, Centre(d.LinkRect(CDlgAbout::Link::Version)));
            EXPECT_EQ(platform::TakeRecordedOpens().size(), opened ? 1u : 0u);
        });
        // The service leaves the stage before the next pass adds one with its own address.
        stage.Remove(service);
    }
    stage.Remove(options);
}

TEST_F(AboutBox, ItCentresOverTheMainFrameAndShowsItsButtonPictures)
{
    auto theme = stage.Add<uitest::FakeThemeSvc>();
    // The picture is found in two steps: the skin entry gives a file name, and that name picks the
    // bitmap.
    theme->skins[L"框架图片资源"][L"关于窗口关闭按钮"] = L"close.png";
    theme->bitmaps[L"close.png"] = std::make_unique<Gdiplus::Bitmap>(60, 20);
    auto frame = stage.Add<FakeUIFrame>();
    frame->mainWnd = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 100, 50, 1000, 800, HWND(), HMENU(),
                                       HINSTANCE(), nullptr);
    Show([](About& d) {
        RECT rect;
        d.GetWindowRect(&rect);
        // The main frame starts at (100, 50) and measures 1000 by 800, so its centre is (100 +
        // 500, 50 + 400) = (600, 450). A box of 360 by 240 then stands at (420, 330).
        EXPECT_EQ((rect.left + rect.right) / 2, 600);
        EXPECT_EQ((rect.top + rect.bottom) / 2, 450);
        CWnd* close = d.GetDlgItem(CDlgAbout::IdClose);
        EXPECT_TRUE(close->IsWindowVisible());
        RECT button;
        close->GetWindowRect(&button);
        EXPECT_EQ(button.left - rect.left, 360 - 21);
        EXPECT_EQ(button.top - rect.top, 1);
    });
    ::DestroyWindow(frame->mainWnd);
}

// The confirm button writes its caption from the left over its picture: the box puts 确定 in
// the button's middle, as its other dialogs' buttons have theirs.
TEST_F(AboutBox, TheConfirmCaptionStandsInTheMiddleOfItsPicture)
{
    auto theme = stage.Add<uitest::FakeThemeSvc>();
    theme->skins[L"框架图片资源"][L"关于窗口确认按钮"] = L"confirm.png";
    // A plain light picture: 230 + 236 + 246 = 712 is far above the limit of 384 used below, so
    // the background can't be mistaken for the caption.
    auto picture = std::make_unique<Gdiplus::Bitmap>(150, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 150; ++x) picture->SetPixel(x, y, Gdiplus::Color(255, 230, 236, 246));
    theme->bitmaps[L"confirm.png"] = std::move(picture);
    Show([](About& d) {
        CWnd* confirm = d.GetDlgItem(CDlgAbout::IdConfirm);
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(confirm->m_hWnd);
        // The range starts reversed. If no dark pixel is found, right stays below left and the
        // assertion after the loop reports it.
        int left = shot.width, right = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const std::uint32_t p = shot.at(x, y);
                // Adds red, green and blue and skips pixels of 384 (3 × 128) or more, which leaves
                // the dark ones of the caption.
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 384) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ASSERT_GE(right, left) << "no caption drawn";
        // left + right + 1 is twice the caption's middle, so the difference from the width equals
        // the left margin minus the right one. With a width of 50 and a caption from 12 to 35 it
        // is 48 - 50 = -2. A limit of 4 allows two pixels off centre.
        EXPECT_LE(std::abs((left + right + 1) - shot.width), 4) << "caption from " << left << " to " << right
                                                                << " on a button " << shot.width << " wide";
    });
}

}  // namespace

}  // namespace about_test
