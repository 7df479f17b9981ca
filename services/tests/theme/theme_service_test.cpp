/*
 * Writes manager and theme JSON into an install folder and a user folder, starts a theme service
 * on them, and checks what it answers, posts and saves. The files have to be written before Start,
 * because the tests expect a new manager to be seen by a new service. A second Start stands for a
 * restart: it sees only what the first service left on disk. The tests cover how shipped and user
 * entries are merged, how items, paths and bitmaps are looked up, which edits reach the disk, and
 * how broken input is answered.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../options/InstallFixture.h"
#include "platform/gdiplus.h"
#include "platform/image.h"
#include "sdk/json/writer.h"
#include "ServiceTable.h"
#include "theme/ThemeService.h"

using Veko::Interface::MsgThemeChanged;
using Veko::Interface::ThemeSvcI;
using Veko::Platform::ThemeService;
using Veko::Utility::Handle;
using TextMap = ThemeSvcI::TextMap;

namespace fs = std::filesystem;

namespace {

constexpr const char* ShippedManager = R"({
    "CurrentTheme": "black",
    "Include": [
        {"Identity": "black", "Name": "黑", "File": "black.json", "ThemeSkinPath": "Skins\\Black\\"},
        {"Identity": "white", "Name": "白", "File": "white.json", "ThemeSkinPath": "Skins\\White\\"}
    ],
    "Public": ["public.json"]
})";

// The values under 背景色 have mixed types on purpose, to show which of them turn into text. Replace
// holds a different colour from the item itself, so a test can tell from the colour alone whether
// Replace was applied.
constexpr const char* BlackTheme = R"({
    "LatestVersion": "1.10",
    "Replace": {"Color": {"背景色": {"Color": "0x000000"}}},
    "Color": {"背景色": {"Color": "0x101010", "粗": true, "宽": 1.5, "n": 3, "列": [1], "空": null}, "单": "0x0"},
    "Skin": {"按钮": {"路径": "btn\\", "Normal": "a.png", "Gone": "none.png", "Bad": "bad.png"}}
})";

class Themes : public servicetest::InstallFixture {
protected:
    Themes()
    {
        Write(Cfg("UICfg/themeMgr.json"), ShippedManager);
        Write(Cfg("UICfg/black.json"), BlackTheme);
        Write(Cfg("UICfg/white.json"), R"({"Color": {"背景色": {"Color": "0xFFFFFF"}}})");
        Write(Cfg("UICfg/public.json"),
              R"({"Font": {"标题": {"大小": 12, "字体": "宋体"}}, "Skin": {"图标": {"路径": "ico\\", "Normal": "i.png"}}})");
        // The user folder exists but is empty at the start of each test. The test without a user
        // folder relies on this, since fs::is_empty raises an error on a missing path.
        fs::create_directories(User("UICfg"));
    }

    // Builds an independent service on each call, so nothing held in memory passes from one call
    // to the next. Passing false makes the folder callback return an empty path.
    Handle<ThemeService> Start(bool withUserFolder = true)
    {
        const std::wstring folder = withUserFolder ? UserFolder() : std::wstring();
        // Captured by value, so the callback stays valid after this function's local string is
        // gone.
        Handle<ThemeService> service(new ThemeService([folder] { return folder; }));
        service->LoadThemeManager();
        return service;
    }

    static std::vector<std::wstring> List(ThemeSvcI& service) { return *service.GetThemeList(); }

    static void WritePng(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        // The pixel vector needs width times height entries, here 2 x 2 = 4.
        platform::PixelBuffer image { 2, 2, std::vector<std::uint32_t>(4, 0xFF336699u) };
        // A failed ASSERT leaves only this helper. The test is marked as failed, but its body runs
        // on.
        ASSERT_TRUE(platform::SaveImageFile(image, platform::ImageFormat::Png, path.string()));
    }
};

}  // namespace

// The manager JSON has no System key. The service adds it with the text 1 to entries that come
// from the shipped manager.
TEST_F(Themes, WithoutAUserManagerEveryShippedThemeIsListedAsSystem)
{
    const auto service = Start();
    EXPECT_EQ(service->GetProperties().at(L"Name"), L"主题管理服务");
    EXPECT_EQ(List(*service), (std::vector<std::wstring> { L"black", L"white" }));
    for (const wchar_t* identity : { L"black", L"white" }) {
        const auto info = service->GetThemeInfo(identity);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->at(L"System"), L"1");
        EXPECT_EQ(info->at(L"Identity"), identity);
    }
    // An unknown identity gives a null result, so callers must test it before reading from it.
    EXPECT_FALSE(service->GetThemeInfo(L"nope"));
    EXPECT_EQ(*service->GetCurrentThemeId(), L"black");
    EXPECT_EQ(*service->GetCurrentSkinPath(), L"Skins\\Black\\");
}

TEST_F(Themes, TheUsersEntriesComeFirstAndTheShippedOnesFollow)
{
    // This entry has no ThemeSkinPath, so the skin path below is an empty text and not null. Its
    // CurrentTheme wins over the shipped one.
    Write(User("UICfg/themeMgr.json"), R"({"CurrentTheme": "mine", "Include": [{"Identity": "mine", "File": "mine.json"}]})");
    const auto service = Start();
    EXPECT_EQ(List(*service), (std::vector<std::wstring> { L"mine", L"black", L"white" }));
    // A user entry has no System key at all, so test for the key and not for a value such as 0.
    EXPECT_EQ(service->GetThemeInfo(L"mine")->count(L"System"), 0u);
    EXPECT_EQ(service->GetThemeInfo(L"white")->at(L"System"), L"1");
    EXPECT_EQ(*service->GetCurrentThemeId(), L"mine");
    EXPECT_EQ(*service->GetCurrentSkinPath(), L"");
}

TEST_F(Themes, SwitchingPostsTheCountAndSavesOnlyTheUsersManager)
{
    const auto service = Start();
    service->SetCurrentTheme(L"white", 0);
    service->SetCurrentTheme(L"black", 0);
    const auto posted = Posted(MsgThemeChanged);
    ASSERT_EQ(posted.size(), 2u);
    // The payload is a running count of switches, 1 and then 2. It does not name the theme, so a
    // receiver has to ask for the current id.
    EXPECT_EQ(posted[0], Json::Value(1));
    EXPECT_EQ(posted[1], Json::Value(2));
    // Only the current theme is saved. The shipped entries in the merged list must not leak into
    // the user's file.
    EXPECT_EQ(ReadJson(User("UICfg/themeMgr.json")), Parse(R"({"CurrentTheme": "black"})"));

    // This manager names no current theme, so the shipped choice, black, applies. The later switch
    // adds the missing key and must keep the Include list that was already there.
    Write(User("UICfg/themeMgr.json"), R"({"Include": [{"Identity": "mine", "File": "mine.json"}]})");
    const auto second = Start();
    EXPECT_EQ(*second->GetCurrentThemeId(), L"black");
    second->SetCurrentTheme(L"white", 0);
    EXPECT_EQ(*second->GetCurrentThemeId(), L"white");
    EXPECT_EQ(ReadJson(User("UICfg/themeMgr.json")),
              Parse(R"({"CurrentTheme": "white", "Include": [{"Identity": "mine", "File": "mine.json"}]})"));
}

TEST_F(Themes, AFreshUserFolderKeepsTheSwitchedTheme)
{
    // Saving has to create the missing folder itself, or the switch would be lost at the next
    // start.
    fs::remove_all(User("UICfg"));
    const auto service = Start();
    service->SetCurrentTheme(L"white", 0);
    EXPECT_EQ(ReadJson(User("UICfg/themeMgr.json")), Parse(R"({"CurrentTheme": "white"})"));
    EXPECT_EQ(*Start()->GetCurrentThemeId(), L"white");
}

// Versions are compared part by part as numbers. 1.9 is older than the shipped 1.10 because 9 is
// less than 10, so Replace sets 0x000000. 1.11 is newer and keeps its own 0x202020. A plain text
// comparison would put 1.9 after 1.10 and miss the update.
TEST_F(Themes, AnOlderUserDocumentTakesTheShippedReplace)
{
    struct Case {
        const char* userVersion;
        const wchar_t* colour;
    };
    for (const Case& c : { Case { "1.9", L"0x000000" }, Case { "1.11", L"0x202020" } }) {
        Write(User("UICfg/black.json"), std::string(R"({"LatestVersion": ")") + c.userVersion +
                                            R"(", "Color": {"背景色": {"Color": "0x202020", "x": "1"}}})");
        const auto item = Start()->GetThemeItem(L"Color", L"背景色", {});
        EXPECT_EQ(item->at(L"Color"), c.colour) << c.userVersion;
        // The x value exists only in the user's file, so it shows that this file is read in place
        // of the shipped one, and that Replace overwrites single keys and not the whole item.
        EXPECT_EQ(item->at(L"x"), L"1") << c.userVersion;
    }
}

TEST_F(Themes, ItemsComeBackAsTexts)
{
    const auto service = Start();
    // Numbers and booleans become text, 1.5 as "1.5" and true as "true". The array and the null
    // are left out.
    EXPECT_EQ(*service->GetThemeItem(L"Color", L"背景色", {}),
              (TextMap { { L"Color", L"0x101010" }, { L"n", L"3" }, { L"宽", L"1.5" }, { L"粗", L"true" } }));
    // An item that is a bare value and not an object comes back as one entry under the section
    // name.
    EXPECT_EQ(*service->GetThemeItem(L"Color", L"单", {}), (TextMap { { L"Color", L"0x0" } }));

    // An empty item name asks for the whole section, returned as JSON text in a single entry. The
    // expected text is made with the same writer, so that spacing and line ends agree.
    const auto whole = service->GetThemeItem(L"Skin", L"", {});
    ASSERT_EQ(whole->size(), 1u);
    EXPECT_EQ(whole->at(L"Skin"), Json::FastWriter().write(Parse(BlackTheme)[L"Skin"]));

    // ThemeID picks a theme for this one call and leaves the current theme as it is.
    EXPECT_EQ(service->GetThemeItem(L"Color", L"背景色", { { L"ThemeID", L"white" } })->at(L"Color"), L"0xFFFFFF");
    // Black has no Font section, so this answer comes from public.json.
    EXPECT_EQ(*service->GetThemeItem(L"Font", L"标题", {}), (TextMap { { L"大小", L"12" }, { L"字体", L"宋体" } }));
    // An unknown item or theme gives an empty map, not null, so the result can be read without a
    // null test.
    EXPECT_TRUE(service->GetThemeItem(L"Font", L"正文", {})->empty());
    EXPECT_TRUE(service->GetThemeItem(L"Color", L"背景色", { { L"ThemeID", L"nope" } })->empty());
}

TEST_F(Themes, ItemPathsJoinThePrefixAndTheValue)
{
    const auto service = Start();
    const auto path = service->GetThemeItemPath(L"Skin", L"按钮", L"Normal");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, L"btn\\a.png");
    EXPECT_EQ(*service->GetThemeItemPath(L"Skin", L"图标", L"Normal"), L"ico\\i.png");
    // Unlike GetThemeItem, a missing key or item gives null here.
    EXPECT_FALSE(service->GetThemeItemPath(L"Skin", L"按钮", L"Hover"));
    EXPECT_FALSE(service->GetThemeItemPath(L"Skin", L"没有", L"Normal"));
}

TEST_F(Themes, BitmapsLoadFromTheSkinFolderOnceAndFailuresAreNotKept)
{
    const auto service = Start();
    WritePng(m_root / "bin" / "Skins" / "Black" / "btn" / "a.png");
    Gdiplus::Bitmap* first = service->LoadBitmap(*service->GetThemeItemPath(L"Skin", L"按钮", L"Normal"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 2u);
    // The same pointer comes back, so the bitmap is cached and belongs to the service. Callers
    // must not delete it.
    EXPECT_EQ(service->LoadBitmap(L"btn\\a.png"), first);

    const std::wstring missing = *service->GetThemeItemPath(L"Skin", L"按钮", L"Gone");
    EXPECT_EQ(service->LoadBitmap(missing), nullptr);
    // The file appears after a failed load, and the same service must then find it. Remembering
    // the failure would hide an image added later.
    WritePng(m_root / "bin" / "Skins" / "Black" / "btn" / "none.png");
    EXPECT_NE(service->LoadBitmap(missing), nullptr);

    // The bytes start with a valid PNG signature and then turn to junk, so the load has to fail
    // while decoding and not on a missing file or a wrong signature.
    Write(m_root / "bin" / "Skins" / "Black" / "btn" / "bad.png", "\x89PNG\r\n\x1a\nnot really");
    EXPECT_EQ(service->LoadBitmap(L"btn\\bad.png"), nullptr);
}

TEST_F(Themes, SkinPathsWithBackslashesStartAtTheProgramFolder)
{
    WritePng(m_root / "bin" / "Skins" / "Black" / "btn" / "a.png");
    WritePng(m_root / "abs" / "btn" / "a.png");
    const std::string absolute = (m_root / "abs").string() + "/";
    // These texts are pasted into JSON, so each pair of backslashes is one escaped separator.
    for (const std::string& skin : std::vector<std::string> { R"(Skins\\Black\\)", R"(.\\Skins\\Black\\)", R"(\\Skins\\Black\\)",
                                    R"(skins\\black\\)", absolute }) {
        Write(User("UICfg/themeMgr.json"), R"({"CurrentTheme": "s", "Include": [{"Identity": "s", "File": "black.json",
                                            "ThemeSkinPath": ")" + skin + R"("}]})");
        EXPECT_NE(Start()->LoadBitmap(L"btn\\a.png"), nullptr) << skin;
    }
}

TEST_F(Themes, CallsFromSeveralThreadsShareTheCaches)
{
    WritePng(m_root / "bin" / "Skins" / "Black" / "btn" / "a.png");
    const auto service = Start();
    std::vector<std::thread> threads;
    std::vector<Gdiplus::Bitmap*> seen(4, nullptr);
    // Odd and even threads ask for different themes, so both documents are loaded and read at the
    // same time.
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // only its own slot of seen, so the vector needs no lock, and it is read after the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                service->GetThemeItem(L"Color", L"背景色", { { L"ThemeID", t % 2 ? L"white" : L"black" } });
                service->GetThemeItemPath(L"Skin", L"按钮", L"Normal");
                seen[t] = service->LoadBitmap(L"btn\\a.png");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Equal pointers mean that the threads share one cached bitmap. A thread that loaded its own
    // copy would show up here.
    for (Gdiplus::Bitmap* bitmap : seen) EXPECT_EQ(bitmap, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

TEST_F(Themes, AddingNeedsABareFileAndANewIdentity)
{
    const auto service = Start();
    // Refused because no File is given. The next call is refused because the identity black is
    // already listed.
    service->AddTheme(L"new", { { L"Identity", L"new" }, { L"Name", L"新" } }, 0);
    service->AddTheme(L"black", { { L"Identity", L"black" }, { L"File", L"other.json" } }, 0);
    // Each name holds a separator or is the parent folder itself, so it could lead out of the
    // theme folder. Backslashes count as separators too.
    for (const wchar_t* file : { L"../up.json", L"sub/x.json", L"..", L"/abs.json", L"a\\b.json" }) {
        service->AddTheme(L"new", { { L"Identity", L"new" }, { L"File", file } }, 0);
    }
    EXPECT_EQ(List(*service), (std::vector<std::wstring> { L"black", L"white" }));
    EXPECT_FALSE(fs::exists(User("UICfg/themeMgr.json")));

    Write(User("UICfg/new.json"), R"({"Color": {"背景色": {"Color": "0x123456"}}})");
    service->AddTheme(L"new", { { L"Identity", L"new" }, { L"File", L"new.json" } }, 0);
    EXPECT_EQ(List(*service), (std::vector<std::wstring> { L"black", L"white", L"new" }));
    // Only the new entry is saved. There is no CurrentTheme key, because adding a theme does not
    // switch to it.
    EXPECT_EQ(ReadJson(User("UICfg/themeMgr.json")), Parse(R"({"Include": [{"Identity": "new", "File": "new.json"}]})"));
    EXPECT_EQ(service->GetThemeItem(L"Color", L"背景色", { { L"ThemeID", L"new" } })->at(L"Color"), L"0x123456");
}

TEST_F(Themes, RemovingDeletesOnlyTheUsersFile)
{
    Write(User("UICfg/themeMgr.json"), R"({"Include": [{"Identity": "mine", "File": "mine.json"}]})");
    Write(User("UICfg/mine.json"), R"({"Color": {}})");
    const auto service = Start();
    service->RemoveTheme(L"mine", 0);
    // A shipped theme leaves this service's list, but its file stays on disk and the user's
    // manager records nothing about the removal.
    service->RemoveTheme(L"white", 0);
    EXPECT_EQ(List(*service), (std::vector<std::wstring> { L"black" }));
    EXPECT_FALSE(fs::exists(User("UICfg/mine.json")));
    EXPECT_TRUE(fs::exists(Cfg("UICfg/white.json")));
    EXPECT_EQ(ReadJson(User("UICfg/themeMgr.json")), Parse(R"({"Include": []})"));
}

TEST_F(Themes, CopiesBecomeUserThemesThatCanBeChangedAndSaved)
{
    const auto service = Start();
    // An unknown source still gives a 36-character id, although nothing is added. A returned id is
    // therefore no proof that the copy was made; look for it in the list.
    const std::wstring unlisted = *service->CopyTheme(L"nope", L"无");
    EXPECT_EQ(unlisted.size(), 36u);
    EXPECT_EQ(List(*service).size(), 2u);

    const std::wstring copy = *service->CopyTheme(L"black", L"我的黑");
    EXPECT_NE(copy, unlisted);
    EXPECT_EQ(List(*service).back(), copy);
    // The file is named after the new id and holds the source byte for byte, with no parsing and
    // rewriting in between.
    EXPECT_EQ(ReadBytes(User("UICfg/" + platform::WideToUtf8(copy) + ".json")), BlackTheme);
    const auto info = service->GetThemeInfo(copy);
    EXPECT_EQ(info->at(L"Name"), L"我的黑");
    // The copy keeps the skin path of its source, so both themes take their images from the same
    // folder.
    EXPECT_EQ(info->at(L"ThemeSkinPath"), L"Skins\\Black\\");
    EXPECT_EQ(info->count(L"System"), 0u);

    const TextMap inCopy { { L"ThemeID", copy } };
    service->SetThemeItemValues(L"Color", L"背景色", { { L"Color", L"0x0000FF" } }, inCopy);
    // With an empty item name the values go straight into the section, next to its items.
    service->SetThemeItemValues(L"Skin", L"", { { L"flat", L"1" } }, inCopy);
    service->SetThemeItemJson(L"Color", L"新色", Json::Value(7), inCopy);
    // An empty item name must not let a plain number replace the whole section. The Color values
    // read back below would be gone if it did.
    service->SetThemeItemJson(L"Color", L"", Json::Value(7), inCopy);
    EXPECT_EQ(service->GetThemeItem(L"Color", L"背景色", inCopy)->at(L"Color"), L"0x0000FF");
    service->SaveTheme(copy);
    const Json::Value saved = ReadJson(User("UICfg/" + platform::WideToUtf8(copy) + ".json"));
    EXPECT_EQ(saved[L"Color"][L"背景色"][L"Color"], Json::Value(L"0x0000FF"));
    EXPECT_EQ(saved[L"Color"][L"新色"], Json::Value(7));
    EXPECT_EQ(saved[L"Skin"][L"flat"], Json::Value(L"1"));

    // Shipped themes change in memory only.
    service->SetThemeItemValues(L"Color", L"背景色", { { L"Color", L"0x00FF00" } }, {});
    // Copying did not switch themes, so the edit above, which names no theme, was aimed at black.
    // Saving it must neither touch the shipped file nor create a user file.
    service->SaveTheme(L"black");
    EXPECT_EQ(ReadBytes(Cfg("UICfg/black.json")), BlackTheme);
    EXPECT_FALSE(fs::exists(User("UICfg/black.json")));
}

TEST_F(Themes, WithoutAUserFolderNothingIsWrittenOrCopied)
{
    const auto service = Start(false);
    // The switch still takes effect in memory and is still posted; it is just not kept on disk.
    service->SetCurrentTheme(L"white", 0);
    EXPECT_EQ(*service->GetCurrentThemeId(), L"white");
    EXPECT_EQ(Posted(MsgThemeChanged).size(), 1u);
    service->CopyTheme(L"black", L"x");
    EXPECT_EQ(List(*service).size(), 2u);
    EXPECT_TRUE(fs::is_empty(User("UICfg")));
}

TEST_F(Themes, BadManagersAndFileNamesGiveEmptyAnswers)
{
    Write(Cfg("evil.json"), R"({"Color": {"背景色": {"Color": "0x666666"}}})");
    // The entry is listed, but its file lies outside the theme folder and is not read, so the
    // colour it holds never appears. The number 3 in Include is not an object and is skipped.
    Write(Cfg("UICfg/themeMgr.json"), R"({"CurrentTheme": "evil", "Include": [{"Identity": "evil", "File": "../evil.json"}, 3]})");
    auto service = Start();
    EXPECT_EQ(List(*service), std::vector<std::wstring> { L"evil" });
    EXPECT_TRUE(service->GetThemeItem(L"Color", L"背景色", {})->empty());

    // An array, a bare text, an Include of the wrong type and malformed JSON, placed in both
    // folders, must all act like an empty manager.
    for (const char* manager : { R"([1])", R"("text")", R"({"Include": "x"})", "{ broken" }) {
        Write(Cfg("UICfg/themeMgr.json"), manager);
        Write(User("UICfg/themeMgr.json"), manager);
        service = Start();
        EXPECT_TRUE(List(*service).empty()) << manager;
        EXPECT_TRUE(service->GetThemeItem(L"Color", L"背景色", {})->empty());
        EXPECT_FALSE(service->GetThemeItemPath(L"Skin", L"按钮", L"Normal"));
        EXPECT_EQ(service->LoadBitmap(L"x.png"), nullptr);
        service->AddTheme(L"a", { { L"File", L"a.json" } }, 0);
        service->RemoveTheme(L"a", 0);
        // The identity need not be listed to become current.
        service->SetCurrentTheme(L"a", 0);
        EXPECT_EQ(*service->GetCurrentThemeId(), L"a");
    }
    // A user manager that is not an object is never written over.
    for (const char* manager : { R"([1])", R"("text")" }) {
        Write(User("UICfg/themeMgr.json"), manager);
        Start()->SetCurrentTheme(L"a", 0);
        EXPECT_EQ(ReadBytes(User("UICfg/themeMgr.json")), manager);
    }
}

// The table row supplies its own create and start functions. Calling start alone must load the
// manager, since neither OnStart nor LoadThemeManager is called here.
TEST_F(Themes, TheComponentsRowLoadsTheThemesInPlaceOfOnStart)
{
    const Veko::Platform::ServiceRow& row = Veko::Platform::PlatformServiceTable()[Veko::Platform::ServiceRowId::Theme];
    ASSERT_TRUE(row.create && row.start);
    const auto service = row.create();
    row.start(*service);
    // The row hands out a general service handle, so the theme interface has to be asked for and
    // checked.
    const auto themes = Handle<ThemeSvcI>::DynamicCast(service);
    ASSERT_TRUE(themes);
    EXPECT_EQ(List(*themes), (std::vector<std::wstring> { L"black", L"white" }));
    EXPECT_EQ(themes->GetThemeItem(L"Color", L"背景色", {})->at(L"Color"), L"0x101010");
}
