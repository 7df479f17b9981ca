// What the tests of both generations of fading notice share: a probe that can lose its system
// library, the layered alpha of a window, and a light backdrop on which notices open as the
// notice functions open them, on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "dialog_fixture.h"
#include "dialogs/OpenDialogs.h"
#include "platform/module.h"
#include "platform/winuser_dc.h"

namespace dlgtest {

template <class Notice>
class ProbeNoticeOf : public Notice {
public:
    using Notice::Notice;
    void ForgetUser32()
    {
        ::FreeLibrary(this->m_hUser32);
        this->m_hUser32 = HMODULE();
    }
};

inline BYTE AlphaOf(HWND hwnd)
{
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 1;
    ::GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
    return alpha;
}

template <class Notice>
class NoticeFixture : public testing::Test {
protected:
    using ProbeNotice = ProbeNoticeOf<Notice>;

    explicit NoticeFixture(zrctrls::OpenDialogs<Notice>& registry) : m_registry(registry)
    {
        // A light backdrop, so that what the notice lets through shows.
        backdrop.CreateIndirect(&Template(WS_POPUP), nullptr);
        backdrop.GetDlgItem(100)->ShowWindow(SW_HIDE);
        backdrop.SetBackgroundColor(RGB(214, 222, 232));
        backdrop.SetWindowPos(nullptr, 0, 0, 1200, 900, SWP_NOZORDER | SWP_SHOWWINDOW);
        hl::PumpUntilIdle();
    }
    ~NoticeFixture() override
    {
        backdrop.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // Made, registered when asked, shown and centred on the backdrop, as the notice function does.
    template <class... Args>
    ProbeNotice* Open(bool registered, Args&&... args)
    {
        auto* box = new ProbeNotice(&backdrop, std::forward<Args>(args)...);
        if (!before(*box) || !box->Create(Notice::TemplateId, &backdrop)) {
            delete box;
            return nullptr;
        }
        if (registered) m_registry.Add(box);
        box->ShowWindow(SW_SHOW);
        box->CenterWindow(&backdrop);
        hl::PumpUntilIdle();
        return box;
    }
    void Advance(std::uint64_t ms)
    {
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }
    std::size_t OpenCount() const { return m_registry.Count(); }

    std::function<bool(ProbeNotice&)> before = [](ProbeNotice&) { return true; };
    CDialogEx backdrop;

private:
    zrctrls::OpenDialogs<Notice>& m_registry;
};

}  // namespace dlgtest
