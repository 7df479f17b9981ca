// MessageBoxW: a real dialog answered by input or by a script.
#include "dialog_fixture.h"

namespace hl = platform::headless;
using namespace dlgtest;

TEST_F(DialogTest, ScriptedAnswersEndMessageBoxesWithoutInput)
{
    // Answers are used up in order: the first box takes IDYES, the second IDCANCEL. Each value has
    // to be one the box could really return.
    platform::ScriptDialogAnswers({ { IDYES }, { IDCANCEL } });
    EXPECT_EQ(MessageBoxW(HWND(), L"保存修改?", L"提示", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(MessageBoxW(HWND(), L"再试?", nullptr, MB_RETRYCANCEL | MB_ICONHAND), IDCANCEL);
    // Boxes are listed in the order they were shown, so index 0 is the yes/no/cancel box.
    auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, L"提示");
    EXPECT_EQ(shown[1].caption, L"Error");  // a null caption
    EXPECT_EQ(shown[1].text, L"再试?");
    EXPECT_EQ(shown[0].color, platform::ShownMessageBox::NoColour) << "in the system's colours";
}

TEST_F(DialogTest, MessageBoxKeysFollowTheDefaultButtonFlag)
{
    struct Case {
        UINT type;
        int key;
        int result;
    };
    // A timer due inside the box's loop presses the key once the default button has focus.
    for (Case c : { Case { MB_OK, VK_RETURN, IDOK }, Case { MB_OK, VK_ESCAPE, IDOK }, Case { MB_OKCANCEL, VK_ESCAPE, IDCANCEL },
                    Case { MB_YESNO, VK_RETURN, IDYES }, Case { MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO },
                    Case { MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL },
                    Case { MB_RETRYCANCEL | MB_ICONWARNING, VK_RETURN, IDRETRY } }) {
        // SetTimer takes a plain function pointer, so the lambda cannot capture c. The key travels
        // through a function-local static instead, because a local class may not have static data
        // members.
        struct Key {
            static int& Value()
            {
                static int k = 0;
                return k;
            }
        };
        Key::Value() = c.key;
        // With a null window the system picks the timer id, which is why the callback kills the id
        // it is handed. Left running, the timer would press the key again.
        SetTimer(HWND(), 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(HWND(), id);
            hl::PressKey(Key::Value());
        });
        // Moving the clock 20 ms passes the 1 ms period, so the timer is already due when the box
        // starts its loop.
        hl::AdvanceClock(20);
        EXPECT_EQ(MessageBoxW(HWND(), L"text", L"caption", c.type), c.result) << c.type << " " << c.key;
    }
}
