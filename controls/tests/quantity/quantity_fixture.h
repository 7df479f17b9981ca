// A container with the stand-in's trade configuration and a recording normal message centre,
// unattended message boxes, a host window at the screen's origin that records what it is posted,
// and a way to script a modal dialog: a step runs once the dialog's window took its first
// posted marker, after its initialisation.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeTheme.h"
#include "TradeConfig.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace quantitytest {

namespace hl = platform::headless;
using Veko::Utility::Handle;

// The scale comes from the build and goes into picture names, so runs at different scales write
// different files.
constexpr int TestDpi = QUANTITY_TEST_DPI;
constexpr UINT ModalStepMarker = WM_APP + 27;

// A host window that notes each message from WM_USER up to 0xBFFF, whether sent or posted, before
// the base class handles it. System messages below and registered ones from 0xC000 up are left
// out.
class Owner : public CWnd {
public:
    Owner() { CreateEx(0, AfxDefaultWndClass(), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, HWND(), HMENU()); }
    ~Owner() override
    {
        // Destroying the window here, while the override and the list still exist, lets messages
        // sent during destruction be recorded.
        if (m_hWnd) DestroyWindow();
        hl::PumpUntilIdle();
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (UINT m : received) n += m == message;
        return n;
    }
    std::vector<UINT> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < 0xC000) received.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs `step` on the first dialog captioned `caption` once it is initialised.
class ModalScript {
public:
    // Must be built before the modal call, which blocks until the dialog ends. The spy holds a
    // pointer to this object, so the object has to stay in place until its destructor removes the
    // spy.
    ModalScript(std::wstring caption, std::function<void(HWND)> step) : m_caption(std::move(caption)), m_step(std::move(step))
    {
        m_spy = hl::AddMessageSpy([this](const hl::SpyRecord& r) { OnMessage(r); });
    }
    ~ModalScript() { hl::RemoveMessageSpy(m_spy); }
    bool Ran() const { return m_ran; }

private:
    // Works in two stages: WM_INITDIALOG picks the dialog and posts a marker, and the marker,
    // taken from the queue after initialisation, runs the step.
    void OnMessage(const hl::SpyRecord& r)
    {
        if (m_ran) return;
        if (r.message == WM_INITDIALOG && !m_dialog) {
            wchar_t text[64] {};
            ::GetWindowTextW(r.hwnd, text, 64);
            // An empty caption takes the first dialog that initialises.
            if (m_caption == text || m_caption.empty()) {
                m_dialog = r.hwnd;
                ::PostMessageW(r.hwnd, ModalStepMarker, 0, 0);
            }
            return;
        }
        if (r.message == ModalStepMarker && r.hwnd == m_dialog && !r.sent) {
            // Set before the step runs, because the step sends messages that come back through
            // this spy.
            m_ran = true;
            m_step(m_dialog);
        }
    }
    std::wstring m_caption;
    std::function<void(HWND)> m_step;
    HWND m_dialog {};
    bool m_ran { false };
    int m_spy { 0 };
};

inline std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[128] {};
    ::GetDlgItemTextW(dialog, id, text, 128);
    return text;
}

inline std::vector<std::wstring> ItemTexts(HWND dialog, int first, int count)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < count; ++i) texts.push_back(ItemText(dialog, first + i));
    return texts;
}

// Sends the click notice straight to the dialog, so a radio or check box keeps its state, and
// returns once the handler is done.
inline void Press(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(::GetDlgItem(dialog, id).value));
}

class QuantityTest : public testing::Test {
protected:
    QuantityTest()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.AddNormalCentre();
        stage.registry->RegisterAPI(config);
        hl::SetUnattended(true);
        platform::ClearDialogAnswers();
    }
    ~QuantityTest() override
    {
        // The queue is emptied here because the stage and the clock are destroyed only after this
        // body.
        hl::PumpUntilIdle();
        platform::ClearDialogAnswers();
    }
    // A failed capture marks the test as failed but returns from this helper alone, so the caller
    // goes on.
    static void SavePicture(HWND window, const std::string& name)
    {
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        ::RedrawWindow(window, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        hl::PumpUntilIdle();
        ASSERT_TRUE(hl::CaptureWindowToPng(window, std::string(QUANTITY_PICTURES_DIR) + "/" + name + "_" +
                                                       std::to_string(TestDpi) + ".png"));
    }

    hl::HeldClock clock;
    uitest::ContainerStage stage;
    Handle<Veko::TradeStandIn::TradeConfig> config { new Veko::TradeStandIn::TradeConfig(Json::Value(Json::objectValue)) };
};

}  // namespace quantitytest
