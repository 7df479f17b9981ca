// A drawing's parameter set: items kept in order and replaced by "Id", and each one published to
// the drawing manager's tables under the owner's public id as a pen (with its dash pattern), a
// brush, a font with its text brush, or a picture from the skin's LineKit folder; malformed
// items publish nothing.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "FrameFakes.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "ui/FakeTheme.h"

namespace {

using namespace entitytest;

// The kind is also the name of the member that holds the settings, so one helper builds pen,
// brush, font and picture items. A test that needs another top-level member, such as "Option",
// adds it to the result.
Json::Value Item(const wchar_t* id, const wchar_t* kind, Json::Value members)
{
    Json::Value item(Json::objectValue);
    item[L"Id"] = id;
    item[kind] = std::move(members);
    return item;
}

// An empty list gives an empty object and not a null value, which the "no path" case relies on. A
// name listed twice keeps its last value.
Json::Value Members(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : members) object[name] = value;
    return object;
}

// The width is a Json::Value so that a test can pass an integer such as 2 or a double such as 1e9.
// The cast keeps a colour like 0x80FF0000 an unsigned number; as a signed 32-bit integer it would
// be negative.
Json::Value Pen(unsigned color, Json::Value width, int style)
{
    return Members({ { L"Color", Json::Value(static_cast<Json::UInt>(color)) }, { L"LineWidth", width },
                     { L"LineStyle", style } });
}

// A null handle is not dereferenced: the result is then the value of a default-constructed colour,
// so a missing pen shows up as a mismatch and not as a crash.
DWORD ColorOf(const PenHandle& pen)
{
    Gdiplus::Color color;
    if (pen) pen->GetColor(&color);
    return color.GetValue();
}

class ParameterSetTest : public EntityTest {
protected:
    // The entity needs its owner before the first Add, because publishing happens under the
    // owner's public id. A set whose entity was never owned keeps its items but publishes none.
    ParameterSetTest() { Own(line); }

    std::shared_ptr<ParameterSetI> Set() { return line.GetParameterSet(); }

    Segments line;
};

TEST_F(ParameterSetTest, APenItemPublishesAnOpaqueDashedPenUnderThePublicId)
{
    Set()->Add(Item(L"Line", L"Pen", Pen(255, 2, 1)));
    const PenHandle pen = manager->FindPen(L"角度线_3.Line");
    ASSERT_TRUE(pen);
    // 255 is 0x000000FF, blue with a zero alpha byte. Zero alpha is published as FF, which gives
    // 0xFF0000FF.
    EXPECT_EQ(ColorOf(pen), 0xFF0000FFu);
    EXPECT_EQ(pen->GetWidth(), 2.0f);
    EXPECT_EQ(pen->GetUnit(), Gdiplus::UnitWorld);
    EXPECT_EQ(pen->DashPattern(), (std::vector<Gdiplus::REAL> { 5, 4 }));
    EXPECT_EQ(Set()->GetCount(), 1u);
    // The item was added without an Option, and the stored copy reads -1, so an absent Option gets
    // a default.
    EXPECT_EQ(Set()->Find(L"Line")[L"Option"].asInt(), -1);
    EXPECT_FALSE(manager->FindPen(L"Line")) << "published only under the public id";

    // A second Add of the "Id" replaces; an Option given stays.
    Json::Value again = Item(L"Line", L"Pen", Pen(0x80FF0000, 3, 0));
    again[L"Option"] = 1;
    Set()->Add(again);
    EXPECT_EQ(Set()->GetCount(), 1u);
    EXPECT_EQ(Set()->Find(L"Line")[L"Option"].asInt(), 1);
    // The replacement reaches the manager's table as well as the set: the same key now yields the
    // new colour, with its non-zero alpha 80 kept, and a solid line in place of the dashes.
    EXPECT_EQ(ColorOf(manager->FindPen(L"角度线_3.Line")), 0x80FF0000u);
    EXPECT_EQ(manager->FindPen(L"角度线_3.Line")->GetDashStyle(), Gdiplus::DashStyleSolid);

    // Update of an unknown "Id" changes nothing, not even the tables.
    Set()->Update(Item(L"Other", L"Pen", Pen(255, 2, 1)));
    EXPECT_EQ(Set()->GetCount(), 1u);
    // A lookup that misses returns a null value. The same holds for GetAt(1), one past the only
    // item.
    EXPECT_TRUE(Set()->Find(L"Other").isNull());
    EXPECT_FALSE(manager->FindPen(L"角度线_3.Other"));
    EXPECT_TRUE(Set()->GetAt(1).isNull());
    EXPECT_EQ(Set()->GetAt(0)[L"Id"].asString(), L"Line");
}

// Patterns alternate dash and gap, in multiples of the pen's width. Style 3 reads as a dash of 4,
// a gap of 4, a dot of 1 and a gap of 4. The unknown style 9 gives an empty pattern, as style 0
// does. All cases share one "Id", so each Add must also replace the pattern left by the case
// before it.
TEST_F(ParameterSetTest, LineStylesBecomeDashPatternsInPenWidths)
{
    struct Case {
        int style;
        std::vector<Gdiplus::REAL> pattern;
    };
    const Case cases[] = { { 0, {} },
                           { 1, { 5, 4 } },
                           { 2, { 1, 4 } },
                           { 3, { 4, 4, 1, 4 } },
                           { 4, { 4, 4, 1, 4, 1, 4 } },
                           { 9, {} } };
    for (const Case& c : cases) {
        Set()->Add(Item(L"Line", L"Pen", Pen(0, 1, c.style)));
        EXPECT_EQ(manager->FindPen(L"角度线_3.Line")->DashPattern(), c.pattern) << c.style;
    }
}

TEST_F(ParameterSetTest, AlphaIsKeptExceptZeroWhichIsOpaque)
{
    struct Case {
        unsigned written;
        DWORD published;
    };
    // Only an alpha of exactly zero is changed: 00FF0000 becomes FFFF0000, while 0100FF00 keeps
    // its nearly transparent 01.
    const Case cases[] = { { 0x80FF0000, 0x80FF0000 }, { 0x00FF0000, 0xFFFF0000 }, { 0x0100FF00, 0x0100FF00 } };
    for (const Case& c : cases) {
        Set()->Add(Item(L"Line", L"Pen", Pen(c.written, 1, 0)));
        // The same colour goes through a brush item too, so pens and brushes are held to one alpha
        // rule.
        Set()->Add(Item(L"Back", L"Brush", Members({ { L"Color", Json::Value(static_cast<Json::UInt>(c.written)) } })));
        EXPECT_EQ(ColorOf(manager->FindPen(L"角度线_3.Line")), c.published) << std::hex << c.written;
        Gdiplus::Color brush;
        manager->GetBrush(L"角度线_3.Back")->GetColor(&brush);
        EXPECT_EQ(brush.GetValue(), c.published) << std::hex << c.written;
    }
}

// SetAllPens rewrites the stored items and publishes them again, so both the set and the manager's
// table are checked. Each pen takes the new colour but keeps its own alpha: 0x80FF0000 recoloured
// with 0x0000FF becomes 0x800000FF.
TEST_F(ParameterSetTest, SetAllPensKeepsAlphaAndConstantStyles)
{
    Set()->Add(Item(L"Line", L"Pen", Pen(0x80FF0000, 1, 0)));
    Json::Value constant = Pen(0xFF00FF00, 1, 0);
    // The key is matched in exactly this spelling and sits inside the "Pen" member, beside
    // "LineStyle".
    constant[L"ConstantStytle"] = 2;
    Set()->Add(Item(L"Guide", L"Pen", constant));
    Set()->Add(Item(L"Back", L"Brush", Members({ { L"Color", 0x123456 } })));

    Set()->SetAllPens(0x0000FF, 3, 1);
    EXPECT_EQ(ColorOf(manager->FindPen(L"角度线_3.Line")), 0x800000FFu);
    EXPECT_EQ(manager->FindPen(L"角度线_3.Line")->GetWidth(), 3.0f);
    EXPECT_EQ(Set()->Find(L"Line")[L"Pen"][L"LineStyle"].asInt(), 1);
    // The constant style 2 wins over both the item's own 0 and the 1 passed to SetAllPens, and it
    // is written back as the stored "LineStyle". The colour of such a pen still changes.
    EXPECT_EQ(Set()->Find(L"Guide")[L"Pen"][L"LineStyle"].asInt(), 2);
    EXPECT_EQ(manager->FindPen(L"角度线_3.Guide")->DashPattern(), (std::vector<Gdiplus::REAL> { 1, 4 }));
    EXPECT_EQ(ColorOf(manager->FindPen(L"角度线_3.Guide")), 0xFF0000FFu);
    EXPECT_EQ(Set()->Find(L"Back")[L"Brush"][L"Color"].asInt(), 0x123456) << "brushes are no pens";
}

TEST_F(ParameterSetTest, AFontPublishesItsTextBrushAndAScaledFontUnderOneId)
{
    Set()->Add(Item(L"Text", L"Font",
                    Members({ { L"Color", 0xFF00FF }, { L"Name", L"宋体" }, { L"Size", 12 }, { L"Style", 3 } })));
    const FontHandle font = manager->GetFont(L"角度线_3.Text");
    ASSERT_TRUE(font);
    // The scaled size is cut to a whole number, not rounded: at a scale of 1.25 the size 12
    // becomes 15, at 1.3 it is 15.6 and also becomes 15.
    EXPECT_EQ(font->GetSize(), static_cast<Gdiplus::REAL>(static_cast<int>(12 * GetDpiScaleX())));
    // Style 3 combines the GDI+ bits for bold (1) and italic (2).
    EXPECT_EQ(font->GetStyle(), 3);
    EXPECT_EQ(font->GetUnit(), Gdiplus::UnitPoint);
    Gdiplus::Color color;
    manager->GetBrush(L"角度线_3.Text")->GetColor(&color);
    EXPECT_EQ(color.GetValue(), 0xFFFF00FFu);
}

TEST_F(ParameterSetTest, BareImageNamesComeFromTheSkinsLineKitFolder)
{
    frametest::InstallRoot root("draw2-parameter-images");
    const auto theme = stage.Add<uitest::FakeThemeSvc>();
    // The theme's path names the Default skin, yet the picture is expected from
    // Skins/White/LineKits, so the folder is not simply this path with LineKits appended.
    theme->skinPath = L"Skins\\Default\\";
    const auto folder = root.Root() / "bin" / "Skins" / "White" / "LineKits";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(root.Root() / "bin" / "a");
    // The two pictures differ in size, 12 by 7 and 5 by 3, so the width alone tells which file was
    // loaded.
    Gdiplus::Bitmap picture(12, 7);
    ASSERT_EQ(picture.Save((folder / "arrow.png").wstring().c_str(), &Gdiplus::ImageFormatPNG), Gdiplus::Ok);
    const auto other = root.Root() / "bin" / "a" / "b.png";
    Gdiplus::Bitmap(5, 3).Save(other.wstring().c_str(), &Gdiplus::ImageFormatPNG);

    Set()->Add(Item(L"Arrow", L"Image", Members({ { L"Path", L"arrow.png" } })));
    ASSERT_TRUE(manager->GetImage(L"角度线_3.Arrow"));
    EXPECT_EQ(manager->GetImage(L"角度线_3.Arrow")->GetWidth(), 12u);

    // A path with a folder is taken as it stands.
    Set()->Add(Item(L"Other", L"Image", Members({ { L"Path", other.wstring() } })));
    ASSERT_TRUE(manager->GetImage(L"角度线_3.Other"));
    EXPECT_EQ(manager->GetImage(L"角度线_3.Other")->GetWidth(), 5u);
    // Nor is a relative one completed from the skin, where a picture of that name waits.
    std::filesystem::create_directories(folder / "a");
    Gdiplus::Bitmap(5, 3).Save((folder / "a" / "b.png").wstring().c_str(), &Gdiplus::ImageFormatPNG);
    // A file a/b.png now exists under both bin and the skin's folder, and neither may be picked up
    // for this path.
    Set()->Add(Item(L"Relative", L"Image", Members({ { L"Path", L"a/b.png" } })));
    EXPECT_FALSE(manager->GetImage(L"角度线_3.Relative"));
}

// Two different refusals are covered. Without an owner the item is stored and counted but not
// published; an item without a usable "Id" is not stored at all.
TEST_F(ParameterSetTest, ASetWithoutOwnerOrIdPublishesNothing)
{
    Segments alone;
    alone.GetParameterSet()->Add(Item(L"Line", L"Pen", Pen(255, 2, 1)));
    EXPECT_EQ(alone.GetParameterSet()->GetCount(), 1u);
    EXPECT_FALSE(manager->FindPen(L"Line"));
    EXPECT_FALSE(manager->FindPen(L"角度线_3.Line"));

    Set()->Add(Item(L"", L"Pen", Pen(255, 2, 1)));
    Json::Value numberId = Item(L"x", L"Pen", Pen(255, 2, 1));
    // An "Id" must be a non-empty string: the empty one above, this number and the bare 5 below
    // all leave the count at 0.
    numberId[L"Id"] = 7;
    Set()->Add(numberId);
    Set()->Add(Json::Value(5));
    EXPECT_EQ(Set()->GetCount(), 0u);
    // Removing an unknown "Id" from an empty set has no result to check; it only has to return.
    Set()->Remove(L"nothing");
}

// These items carry a valid "Id", so unlike those without one they stay in the set and are
// counted. What fails is the step that turns their settings into a drawing object.
TEST_F(ParameterSetTest, MalformedItemsAreKeptButPublishNothing)
{
    frametest::InstallRoot root("draw2-parameter-bad");
    const auto theme = stage.Add<uitest::FakeThemeSvc>();
    theme->skinPath = L"Skins\\Default\\";
    const auto notImage = root.Root() / "bin" / "Skins" / "White" / "LineKits" / "text.png";
    std::filesystem::create_directories(notImage.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // item that names the file is added.
    std::ofstream(notImage) << "not a picture";

    struct Case {
        const char* what;
        const wchar_t* kind;
        Json::Value members;
    };
    const Case cases[] = {
        { "pen a number", L"Pen", Json::Value(3) },
        { "negative width", L"Pen", Pen(255, -5, 0) },
        { "huge width", L"Pen", Pen(255, 1e9, 0) },
        { "font too large", L"Font", Members({ { L"Size", 1000000 }, { L"Name", L"宋体" } }) },
        { "no path", L"Image", Members({}) },
        { "long path", L"Image", Members({ { L"Path", std::wstring(10000, L'a') } }) },
        { "missing file", L"Image", Members({ { L"Path", L"missing.png" } }) },
        { "not an image", L"Image", Members({ { L"Path", L"text.png" } }) },
    };
    for (const Case& c : cases) {
        // The position in the table makes the ids Bad0 to Bad7. They must differ, or one item
        // would replace another and the final count would fall short. The subtraction needs c to
        // be a reference into the array.
        const std::wstring id = L"Bad" + std::to_wstring(&c - cases);
        Set()->Add(Item(id.c_str(), c.kind, c.members));
        EXPECT_FALSE(manager->FindPen(L"角度线_3." + id)) << c.what;
        // An id with no font of its own gets the same font as "default", so the check compares
        // with that one and does not look for null.
        EXPECT_FALSE(manager->GetFont(L"角度线_3." + id) != manager->GetFont(L"default")) << c.what;
        EXPECT_FALSE(manager->GetImage(L"角度线_3." + id)) << c.what;
    }
    EXPECT_EQ(Set()->GetCount(), std::size(cases));

    // A colour that is text reads as 0, which is opaque black.
    Set()->Add(Item(L"TextColour", L"Pen", Members({ { L"Color", L"red" }, { L"LineWidth", 1 } })));
    EXPECT_EQ(ColorOf(manager->FindPen(L"角度线_3.TextColour")), 0xFF000000u);
    line.AppendAnchor(transform, { 3, 30 });
    line.AppendAnchor(transform, { 6, 60 });
    // The bad items are still in the set here, and drawing the entity must nevertheless reach the
    // canvas.
    line.Draw(transform, canvas, 1);
    EXPECT_FALSE(canvas->calls.empty());
}

}  // namespace
