// A headless screen at 96 DPI, mouse messages, a host window that can answer as a panel host, leaf windows,
// split cursor pictures served by a fake theme service, and a check that a panel tree is whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../dialogs/dialog_fixture.h"
#include "../input_fixture.h"
#include "FakeTheme.h"
#include "controls/VkPanel.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/windlg.h"
#include "veko_scratch_folder.h"

namespace paneltest {

namespace hl = platform::headless;

// A mouse message at a client point of `hwnd`, as a host hands it on before dispatch.
inline MSG Mouse(HWND hwnd, UINT message, int x, int y)
{
    MSG msg {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    return msg;
}

// A frameless pop-up without controls: its client is its window.
inline const platform::DialogTemplate& HostTemplate()
{
    static const platform::DialogTemplate t = [] {
        platform::DialogTemplate made(0, 100, 80, WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT);
        made.Font(L"宋体", 9);
        return made;
    }();
    return t;
}

// A host of `width` x `height` at (0, 0); it answers 5145 when told to and records 5144.
class Host : public CDialogEx {
public:
    bool panelHost { false };
    LRESULT cursorAnswer { 0 };
    std::vector<std::pair<WPARAM, LPARAM>> cursorAsks;

    void Open(int width, int height, CWnd* owner = nullptr)
    {
        CreateIndirect(&HostTemplate(), owner);
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
        hl::PumpUntilIdle();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CVkPanel::IsPanelWndMsg && panelHost) return 1;
        if (message == CVkPanel::SetPanelCursorMsg && panelHost) {
            cursorAsks.emplace_back(wParam, lParam);
            return cursorAnswer;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
};

// A child window standing for a leaf's business window.
inline std::unique_ptr<CStatic> Leaf(CWnd& host, UINT id)
{
    auto leaf = std::make_unique<CStatic>();
    leaf->Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, id);
    return leaf;
}

inline void Place(CVkPanel& panel, RECT rect) { panel.MovePanel(&rect); }

inline RECT RectOf(const CVkPanel* panel)
{
    RECT r {};
    if (panel) panel->GetRect(&r);
    return r;
}

inline RECT WindowIn(HWND parent, HWND child)
{
    RECT r {};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Every split has two sub-panels whose parent it is, every other node none.
inline bool IsWhole(const CVkPanel* node)
{
    if (!node) return false;
    const int kind = node->GetType() & CVkPanel::KindMask;
    if (kind < CVkPanel::KindFixed) return !node->GetPanel1() && !node->GetPanel2();
    const CVkPanel* first = node->GetPanel1();
    const CVkPanel* second = node->GetPanel2();
    return first && second && first->GetParentPanel() == node && second->GetParentPanel() == node && IsWhole(first) &&
           IsWhole(second);
}

// The split cursors as pictures in a temporary skin folder, served by a fake theme service in
// a kernel container that is the library's container meanwhile.
struct CursorTheme {
    CursorTheme()
    {
        stage.AddRegistry();
        stage.AddTheme();
        const std::filesystem::path& folder = skins.Path();
        EXPECT_FALSE(folder.empty());
        stage.theme->skinPath = folder.wstring() + L"/";
        platform::PixelBuffer picture { 16, 16, std::vector<std::uint32_t>(256, 0xFF203040u) };
        for (const auto& [name, file] : { std::pair { L"交易分割条东西向光标", L"split_we.png" },
                                          std::pair { L"交易分割条南北向光标", L"split_ns.png" } }) {
            platform::SaveImageFile(picture, platform::ImageFormat::Png, (folder / file).string());
            stage.theme->skins[L"交易"][name] = file;
        }
    }
    // Skins whose files are not there.
    void Lose() { stage.theme->skins[L"交易"] = { { L"交易分割条东西向光标", L"gone.png" } }; }

    // A folder of its own: another run of these tests at once would write the same pictures.
    vekotest::ScratchFolder skins { std::filesystem::temp_directory_path(), "panel_skins" };
    uitest::ContainerStage stage;
};

}  // namespace paneltest
