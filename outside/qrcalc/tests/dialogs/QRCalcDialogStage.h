// The engine's dialogs in a test: the shipped indicators as the system folder, a scratch user
// folder, and the user played through the headless backend on the idle turns of the dialog
// that has a given caption.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "../../../../login/tests/support/ModalScript.h"
#include "EditDialog.h"
#include "FormulaDialogs.h"
#include "FormulaDraft.h"
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace qrcalctest {

using logintest::Do;
using logintest::ModalStep;

inline std::wstring WindowText(HWND window)
{
    wchar_t text[256] {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// The dialog whose steps run now.
inline HWND& PlayedDialog()
{
    static HWND played {};
    return played;
}

// Plays `steps` on the dialog captioned `caption` while it lives; removed with the object.
class ScriptFor {
public:
    ScriptFor(const wchar_t* caption, std::deque<ModalStep> steps)
    {
        const std::wstring wanted = caption;
        m_spy = logintest::PlayModalScript(
            [wanted](HWND window) {
                if (WindowText(window) != wanted) return false;
                PlayedDialog() = window;
                return true;
            },
            std::move(steps));
    }
    ~ScriptFor() { platform::headless::RemoveMessageSpy(m_spy); }
    ScriptFor(const ScriptFor&) = delete;
    ScriptFor& operator=(const ScriptFor&) = delete;

private:
    int m_spy { 0 };
};

inline HWND Dialog() { return PlayedDialog(); }
inline HWND Item(int id) { return ::GetDlgItem(Dialog(), id); }
inline std::wstring ItemText(int id)
{
    const HWND item = Item(id);
    const int length = ::GetWindowTextLengthW(item);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(item, text.data(), length + 1)));
    return text;
}
inline ModalStep SetText(int id, std::wstring text)
{
    return Do([id, text] { ::SetWindowTextW(Item(id), text.c_str()); });
}
// The user's input: a click at a control's centre, typing, keys.
inline ModalStep ClickItem(int id)
{
    return logintest::ClickOn([id] { return Item(id); });
}
inline ModalStep Type(std::wstring text) { return logintest::Type(std::move(text)); }
inline ModalStep Press(int key) { return logintest::Press(key); }
// Clicks into an edit and types its new text over the old.
inline std::deque<ModalStep> Retype(int id, const std::wstring& text)
{
    return { ClickItem(id), Press(VK_END), Do([id] {
                 const int length = ::GetWindowTextLengthW(Item(id));
                 for (int i = 0; i < length; ++i) platform::headless::PressKey(VK_BACK);
             }),
             Type(text) };
}
inline std::deque<ModalStep> Then(std::deque<ModalStep> a, const std::deque<ModalStep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline ModalStep Command(int id)
{
    return Do([id] { ::PostMessageW(Dialog(), WM_COMMAND, static_cast<WPARAM>(id), 0); });
}

class DialogStage : public testing::Test {
protected:
    DialogStage()
    {
        platform::headless::SetUnattended(false);
        platform::ClearDialogAnswers();
    }
    ~DialogStage() override { platform::ClearDialogAnswers(); }

    std::string ParamsIni() const { return ScratchFolder::Read(folder.User() + "/params.ini"); }
    static int Id(const char* name) { return FormulaFolder::Id(name); }

    FormulaFolder folder { 30000, ShippedIndexFolder() };
};

}  // namespace qrcalctest
