// The library's dialog templates, the message lines of its boxes and the registries of the
// modeless windows it owns.
#include "dialog_fixture.h"
#include "dialogs/DialogResources.h"
#include "dialogs/MessageText.h"
#include "dialogs/OpenDialogs.h"
#include "platform/afx/afxres.h"
#include "platform/winuser_controls.h"
#include "sdk/util/DelimitedFields.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dialog_resources_test {

TEST(DialogResources, TheLibraryTemplatesAreRegisteredWithTheirSizesAndFrames)
{
    const struct {
        UINT id;
        short cx, cy;
        DWORD has, hasNot;
        const wchar_t* caption;
        size_t controls;
    } cases[] = {
        { 9005, 313, 86, WS_POPUP | WS_SYSMENU, WS_CAPTION | WS_CHILD, L"", 6 },
        { 9006, 286, 88, WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_CHILD, L"", 70 },
        { 9007, 589, 258, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_CHILD, L" 消息通知", 9 },
        { 9008, 309, 177, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_CHILD, L"Dialog", 8 },
        { 9009, 379, 195, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_CHILD, L"弹出窗口", 0 },
        { 9010, 655, 224, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_CHILD, L"弹出窗口", 0 },
        { 9012, 307, 92, WS_POPUP, WS_CAPTION, L"", 0 },
        { 9013, 655, 224, WS_POPUP, WS_CAPTION | WS_THICKFRAME, L"弹出窗口", 0 },
        { 9014, 200, 100, WS_CHILD, WS_CAPTION | WS_BORDER | WS_THICKFRAME, L"", 0 },
        { 9011, 309, 177, WS_CHILD, WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_VISIBLE, L"", 0 },
        { 9061, 309, 177, WS_CHILD, WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_VISIBLE, L"", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const platform::DialogTemplate* t = zrctrls::LibraryDialogTemplate(c.id);
        ASSERT_TRUE(t);
        EXPECT_EQ(t, AfxFindResource<platform::DialogTemplate>(AfxResourceKind::Dialog, MAKEINTRESOURCEW(c.id)))
            << "in the library's resources";
        EXPECT_EQ(t->cx, c.cx);
        EXPECT_EQ(t->cy, c.cy);
        EXPECT_EQ(t->style & c.has, c.has);
        EXPECT_EQ(t->style & c.hasNot, 0u);
        EXPECT_EQ(t->caption, c.caption);
        EXPECT_EQ(t->fontFace, L"宋体");
        EXPECT_EQ(t->fontPointSize, 9);
        EXPECT_EQ(t->items.size(), c.controls);
    }
    EXPECT_FALSE(zrctrls::LibraryDialogTemplate(9099));

    // The notice dialog's controls all start hidden; its dialog shows those of its mode.
    for (const auto& item : zrctrls::LibraryDialogTemplate(9007)->items) EXPECT_EQ(item.style & WS_VISIBLE, 0u) << item.id;

    // The second-generation box: 9008's controls and size in a frameless pop-up.
    const platform::DialogTemplate* box = zrctrls::LibraryDialogTemplate(9008);
    const platform::DialogTemplate* frameless = zrctrls::FramelessMessageBoxTemplate();
    EXPECT_EQ(frameless->style & WS_CAPTION, 0u);
    EXPECT_EQ(frameless->cx, box->cx);
    ASSERT_EQ(frameless->items.size(), box->items.size());
    const int ids[] = { 9015, 9016, 9017, 9018, 9019, 9020, 9021, 9023 };
    for (size_t i = 0; i < frameless->items.size(); ++i) EXPECT_EQ(frameless->items[i].id, ids[i]);
}

TEST(MessageLines, LinesCountAndCutAsTheFieldFunctionsDo)
{
    const wchar_t* cases[] = { L"", L"a", L"a\nb", L"a\n", L"\na", L"\n", L"\n\n", L"a\n\nb", L"a\nb\n\n", L"行一\n行二" };
    for (const wchar_t* text : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        const std::vector<std::wstring> lines = zrctrls::MessageLines(text);
        ASSERT_EQ(static_cast<int>(lines.size()), CountDelimitedFields(text, L'\n'));
        for (size_t i = 0; i < lines.size(); ++i) {
            wchar_t field[300] {};
            GetDelimitedField(text, field, 300, static_cast<int>(i) + 1, L'\n');
            EXPECT_EQ(lines[i], field) << i;
        }
    }
    const std::wstring longLine = std::wstring(300, L'长') + L"\n短";
    const std::vector<std::wstring> cut = zrctrls::MessageLines(longLine);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), 260u);
    EXPECT_EQ(cut[1], L"短");
}

TEST(TextRuns, MissingAndIllTypedMembersReadAsZeroOrEmpty)
{
    Json::Value runs(Json::arrayValue);
    Json::Value good;
    good[L"text"] = L"甲\n乙";
    good[L"Size"] = 18;
    good[L"Weight"] = 700;
    good[L"Fonts"] = L"Arial";
    good[L"Color"] = 255;
    runs.append(good);
    Json::Value bad;
    bad[L"text"] = 5;
    bad[L"Size"] = L"18";
    bad[L"Weight"] = true;
    bad[L"Fonts"] = Json::Value(Json::arrayValue);
    runs.append(bad);
    runs.append(Json::Value(L"plain"));
    const auto read = zrctrls::ReadTextRuns(runs);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].lines, (std::vector<std::wstring> { L"甲", L"乙" }));
    EXPECT_EQ(read[0].size, 18);
    EXPECT_EQ(read[0].weight, 700);
    EXPECT_EQ(read[0].face, L"Arial");
    EXPECT_EQ(read[0].color, 255u);
    for (size_t i : { 1u, 2u }) {
        EXPECT_TRUE(read[i].lines.empty());
        EXPECT_EQ(read[i].size, 0);
        EXPECT_EQ(read[i].weight, 0);
        EXPECT_EQ(read[i].face, L"");
        EXPECT_EQ(read[i].color, 0u);
    }
    EXPECT_TRUE(zrctrls::ReadTextRuns(Json::Value(L"not a list")).empty());
}

TEST(OpenDialogRegistry, OnlyAHeldDialogIsDestroyedAndDeletedAndOnlyOnce)
{
    struct Counted : CDialogEx {
        explicit Counted(int& deleted) : CDialogEx(0u, nullptr), m_deleted(deleted) {}
        ~Counted() override { ++m_deleted; }
        int& m_deleted;
    };
    int deleted = 0;
    zrctrls::OpenDialogRegistry registry;
    auto* held = new Counted(deleted);
    ASSERT_TRUE(held->CreateIndirect(&dlgtest::Template(WS_POPUP), nullptr));
    const HWND window = *held;
    Counted stray(deleted);
    registry.Add(held);
    registry.Add(nullptr);
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_TRUE(registry.Holds(held));
    EXPECT_FALSE(registry.Holds(&stray));
    EXPECT_FALSE(registry.Close(&stray));
    EXPECT_FALSE(registry.Close(nullptr));
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(registry.Close(held));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(registry.Count(), 0u);
    EXPECT_FALSE(registry.Close(held)) << "a second hand-over finds nothing";
    EXPECT_EQ(deleted, 1);
}

}  // namespace dialog_resources_test
