// The frame's dialog templates: one per dialog, registered in the library's resources and
// handed out directly, with the captions, sizes, font and controls the dialogs rely on.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/dialogs/FrameDialogTemplates.h"
#include "platform/afx/afxres.h"
#include "platform/windlg.h"

namespace {

// Compares the dialog templates with a table of expected values, looking each one up both by the
// direct function and through the resource lookup. A second test checks which controls start
// without WS_VISIBLE.
struct Expected {
    UINT id;
    std::wstring caption;
    short cx, cy;
    std::vector<int> controls;
};

TEST(FrameDialogTemplates, EachDialogHasItsTemplateInTheLibrarysResources)
{
    const Expected expected[] = {
        { 6005, L"周期管理", 158, 150, { 6006, 6007, 1, 2 } },
        { 2008, L"对话框", 320, 200, {} },
        { 20021, L"用户信息", 184, 138, { 2008, 2018, 2014, 2015, 2017, 2016, 2021, 2013, 2012, 1 } },
        { 9007, L" 公告通知", 589, 258, { 1174, 1, 1173, 9006, 1178, 9005, 9010, 9009, 9008, 9007 } },
        { 3003, L"添加品种到全景图页签", 272, 231, { 3004, 3010, 3006, 3007, 3008, 3009, 1, 2 } },
        { 20018, L"", 96, 75, { 2002 } },
        { 102, L"", 145, 60, { 1000, 1, 2 } },
    };
    for (const Expected& e : expected) {
        const platform::DialogTemplate* t = FrameDialogTemplate(e.id);
        // Stops the test at a missing template, since the pointer is read right below.
        ASSERT_TRUE(t) << e.id;
        EXPECT_EQ(t->caption, e.caption) << e.id;
        EXPECT_EQ(t->cx, e.cx) << e.id;
        EXPECT_EQ(t->cy, e.cy) << e.id;
        EXPECT_EQ(t->fontFace, L"宋体") << e.id;
        EXPECT_EQ(t->fontPointSize, 11) << e.id;
        std::vector<int> ids;
        // Items with the id -1 are left out, since no code can look them up by a number of their
        // own. The others are compared in template order, so swapping two controls fails as well.
        for (const platform::DialogItem& item : t->items)
            if (item.id != -1) ids.push_back(item.id);
        EXPECT_EQ(ids, e.controls) << e.id;
        EXPECT_EQ(AfxFindResource<platform::DialogTemplate>(AfxResourceKind::Dialog, MAKEINTRESOURCEW(e.id))->caption,
                  e.caption)
            << "registered under " << e.id;
    }
    // 9008 is a control inside template 9007 and not a template, so the lookup gives null.
    EXPECT_FALSE(FrameDialogTemplate(9008));
}

TEST(FrameDialogTemplates, TheNoticeControlsAndTheCompanyLabelStartHidden)
{
    const platform::DialogTemplate* t = FrameDialogTemplate(9007);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->style & WS_THICKFRAME);
    // Each item is checked, so a control added as visible fails here with its id.
    for (const platform::DialogItem& item : t->items) EXPECT_FALSE(item.style & WS_VISIBLE) << item.id;
    const platform::DialogTemplate* userInfo = FrameDialogTemplate(20021);
    const auto label = std::find_if(userInfo->items.begin(), userInfo->items.end(),
                                    [](const platform::DialogItem& item) { return item.id == 2021; });
    // Must come before the style is read, as the end iterator can't be dereferenced.
    ASSERT_NE(label, userInfo->items.end());
    EXPECT_FALSE(label->style & WS_VISIBLE) << "the company label shows only with a company";
}

}  // namespace
