// The rich-edit library loads by its Windows name and makes a rich edit in the given colours.
#include <gtest/gtest.h>

#include <string>

#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/module.h"
#include "platform/richedit.h"

namespace {

using CreateFn = HWND (*)(HWND, RECT, int, COLORREF, COLORREF);
using DestroyFn = void (*)(HWND);

TEST(RichEditLibrary, CreateRichEditGivesARichEditInTheGivenColours)
{
    const std::wstring path = platform::Utf8ToWide(RICHEDIT_DIR) + L"/RichEdit.dll";
    HMODULE library = LoadLibraryW(path.c_str());
    ASSERT_TRUE(library);
    auto create = reinterpret_cast<CreateFn>(GetProcAddress(library, "CreateRichEdit"));
    auto destroy = reinterpret_cast<DestroyFn>(GetProcAddress(library, "DestroyRichEdit"));
    ASSERT_TRUE(create);
    ASSERT_TRUE(destroy);

    HWND parent = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND edit = create(parent, RECT { 5, 5, 295, 195 }, 30, RGB(200, 10, 10), RGB(0, 0, 40));
    ASSERT_TRUE(edit);
    wchar_t cls[32] {};
    GetClassNameW(edit, cls, 32);
    EXPECT_EQ(std::wstring(cls), L"RichEdit20W");
    EXPECT_EQ(GetDlgCtrlID(edit), 30);
    CHARFORMAT2W format;
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.crTextColor, RGB(200, 10, 10));
    EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(edit, EM_SETBKGNDCOLOR, 0, RGB(0, 0, 40))), RGB(0, 0, 40));
    destroy(edit);
    EXPECT_FALSE(IsWindow(edit));
    destroy(edit);  // twice: nothing happens
    EXPECT_FALSE(create(HWND(0x1234u), RECT { 0, 0, 10, 10 }, 1, 0, 0)) << "no such parent";
    DestroyWindow(parent);
    FreeLibrary(library);
}

}  // namespace
