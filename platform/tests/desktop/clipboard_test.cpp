// The clipboard between us and another X client (a small GTK program of the tests): our text
// and bitmaps are offered on the CLIPBOARD selection, and its offers are read on demand.
#include <cstdio>
#include <future>
#include <string>

#include "desktop_fixture.h"
#include "platform/wingdi.h"
#include "platform/winuser_controls.h"

namespace {

using namespace desktoptest;

// Runs the peer to its end on a thread of its own while this thread serves the clipboard.
std::string RunPeer(const std::string& args)
{
    auto output = std::async(std::launch::async, [args] {
        std::string out;
        if (FILE* f = popen((std::string(CLIPBOARD_PEER) + " " + args).c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, f)) out += buf;
            pclose(f);
        }
        return out;
    });
    PumpUntil([&] { return output.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    return output.get();
}

// A peer that offers something and holds it until another owner takes the clipboard.
class HoldingPeer {
public:
    explicit HoldingPeer(const std::string& args) : m_file(popen((std::string(CLIPBOARD_PEER) + " " + args).c_str(), "r"))
    {
        char buf[64] {};
        m_ready = m_file && std::fgets(buf, sizeof buf, m_file) && std::string(buf) == "ready\n";
    }
    ~HoldingPeer()
    {
        if (!m_file) return;
        platform::SetClipboardText(HWND(), L"done");  // takes the clipboard over: the peer ends
        platform::desktop::Flush();
        pclose(m_file);
    }
    bool ready() const { return m_ready; }

private:
    FILE* m_file { nullptr };
    bool m_ready { false };
};

class DesktopClipboardTest : public DesktopEditTest {
protected:
    void SetUp() override
    {
        DesktopEditTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        MakeEdit(100, 100);
    }
};

TEST_F(DesktopClipboardTest, TextCopiedInAnEditIsReadByAnotherClient)
{
    SetWindowTextW(m_edit, L"买入 600000");
    SendMessageW(m_edit, EM_SETSEL, 0, -1);
    SendMessageW(m_edit, WM_COPY, 0, 0);
    EXPECT_EQ(RunPeer("get-text"), "买入 600000\n");
}

TEST_F(DesktopClipboardTest, TextAnotherClientOffersIsPasted)
{
    HoldingPeer peer("set-text '卖出 42'");
    ASSERT_TRUE(peer.ready());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    SendMessageW(m_edit, WM_PASTE, 0, 0);
    EXPECT_EQ(EditText(), L"卖出 42");
    EXPECT_EQ(platform::ClipboardText(), L"卖出 42");
}

TEST_F(DesktopClipboardTest, BitmapArrivesAsAnImage)
{
    HDC screen = GetDC(HWND());
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
    ReleaseDC(HWND(), screen);
    ASSERT_TRUE(OpenClipboard(m_top));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, HANDLE(bitmap.value));
    CloseClipboard();
    EXPECT_EQ(RunPeer("get-image"), "20x10\n");
}

TEST_F(DesktopClipboardTest, UnreadableOfferGivesNoBitmapAndNoCrash)
{
    HoldingPeer peer("set-garbage");
    ASSERT_TRUE(peer.ready());
    ASSERT_TRUE(OpenClipboard(m_top));
    EXPECT_FALSE(GetClipboardData(CF_BITMAP));
    EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
    SendMessageW(m_edit, WM_PASTE, 0, 0);
    EXPECT_EQ(EditText(), L"");
}

}  // namespace
