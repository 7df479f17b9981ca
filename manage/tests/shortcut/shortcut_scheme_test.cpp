// Loading a scheme's lists from the shortcut file's two copies against the real platform
// services: the fixed Esc entry, key texts, the version merge, the built-in schemes' custom
// cycles, keypad keys and the screen-capture key; then damaged files.
#include <functional>
#include <optional>

#include "ShortcutFixture.h"

namespace managetest {

namespace {

// Initialising this constant is what makes the Register call, so it has happened before the first
// test runs. The pointer itself is not read again in these tests.
const testing::Environment* const installation = ManageInstallation::Register("manage_shortcut");

using Texts = std::vector<std::wstring>;

// A row holds the texts of the two copies, the scheme to load from them and the check to run on
// the result. A new rule of the reading can be covered by adding a row, without touching the loop
// below.
struct SchemeCase {
    const char* what;
    std::string builtIn;
    // A row without a user text is written with an empty one by the loop, so nullopt and "" give
    // the same situation. The optional only makes the row say which of the two it means.
    std::optional<std::string> user;
    const wchar_t* scheme;
    // Runs after one load of the row's scheme. A failing ASSERT inside it leaves just this
    // function, so the rows that follow still run.
    std::function<void(ShortcutStore&, RecordingInstructions&)> check;
};

class ShortcutSchemes : public ShortcutFileTest {};

// The rows share the fixture's two files and its recorder but not a store: a store keeps what an
// earlier load gave it, so a shared one would let one row's lists show up in the next.
TEST_F(ShortcutSchemes, ReadTheSchemesCopyAsTheFileSays)
{
    const SchemeCase cases[] = {
        { "an Esc bound elsewhere ends as UndoCW in that place",
          R"({"shortcut": [{"text": "F2", "instruct": "A"}, {"text": "Esc", "name show": "退出", "instruct": "Other"},
                           {"text": "F3", "instruct": "B"}]})",
          std::nullopt, L"系统方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // The file's entry gives nothing but its place, index 1. Its instruction "Other" and
              // its name are both replaced, and the name that comes instead is the one the menus
              // look Esc up by.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F2 A", L"Esc UndoCW", L"F3 B" }));
              EXPECT_EQ(store.KeyList()[1].NameShow, L"后退");
              EXPECT_EQ(store.KeyList()[1].KeyCode, 0x1B);
          } },
        { "a file without Esc gets it last",
          R"({"shortcut": [{"text": "F2", "instruct": "A"}]})", std::nullopt, L"系统方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // With no place given by the file, the fixed entry is appended, so it follows F2
              // here.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F2 A", L"Esc UndoCW" }));
          } },
        { "key texts read with their modifiers; unreadable ones and those without instruction are dropped",
          R"({"shortcut": [{"text": "ctrl+shift+f5", "instruct": "A"}, {"text": "Win+F5", "instruct": "B"},
                           {"text": "F25", "instruct": "C"}, {"text": "", "instruct": "D"}, {"text": "F6"},
                           {"text": 7, "instruct": "E"}]})",
          std::nullopt, L"系统方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // One of six entries survives. Win is not a modifier the reading knows, function
              // keys end at F24, an empty text and the number 7 name no key, and F6 has no
              // instruction. The surviving text keeps the file's lower case spelling.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"ctrl+shift+f5 A", L"Esc UndoCW" }));
              // The low word is the virtual key, 0x74 for F5, and the high word the modifiers: 2
              // for Ctrl plus 4 for Shift gives 6, hence 0x60074.
              EXPECT_EQ(store.KeyList()[0].KeyCode, 0x60074);
          } },
        { "the later entry of a key replaces the earlier in its place",
          R"({"shortcut": [{"text": "F2", "instruct": "A"}, {"text": "F3", "instruct": "B"}, {"text": "f2", "instruct": "C"}]})",
          std::nullopt, L"系统方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // "F2" and "f2" give one key code, and entries are matched by that code and not by
              // their spelling. The later one brings its own text and instruction but stays at
              // index 0.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"f2 C", L"F3 B", L"Esc UndoCW" }));
          } },
        { "a user's version 10 is older than a built-in 9: the Replace list takes over",
          R"({"LatestVersion": "9", "Replace": {"shortcut": [{"text": "F9", "instruct": "Merged"}]},
              "shortcut": [{"text": "F2", "instruct": "A"}]})",
          R"({"LatestVersion": "10", "shortcut": [{"text": "F8", "instruct": "Own"}],
              "shortcut search": [{"text": "U", "name show": "u", "instruct": "Own"}]})",
          L"自定义方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // Compared as texts "10" comes before "9", because '1' sorts before '9'; a
              // comparison by number would keep F8 and fail here. The user's F8 is gone, so the
              // Replace list takes the place of the whole list and is not added to it.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F9 Merged", L"Esc UndoCW" }));
              EXPECT_EQ(Entries(store.SearchList()), (Texts { L"U Own" })) << "what Replace names only";
          } },
        { "an equal user version keeps the user's lists",
          R"({"LatestVersion": "9", "Replace": {"shortcut": [{"text": "F9", "instruct": "Merged"}]}})",
          R"({"LatestVersion": "9", "shortcut": [{"text": "F8", "instruct": "Own"}]})", L"自定义方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // Replace applies to an older user version, and equal is not older. F9 must
              // therefore stay out although the installation's copy still carries it.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F8 Own", L"Esc UndoCW" }));
          } },
        { "a user without a copy reads the installation's under any other scheme",
          R"({"shortcut": [{"text": "F2", "instruct": "A"}]})", std::nullopt, L"我的方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // The scheme's name is not a built-in one, so the user's copy would be the first
              // choice; with nothing to read there the load goes on to the installation's copy.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"F2 A", L"Esc UndoCW" }));
          } },
        { "a built-in scheme keeps only the user's custom cycles, after the built-in search shortcuts",
          R"({"shortcut search": [{"text": "RX", "name show": "日线", "instruct": "ChangeCycle"}]})",
          R"({"shortcut": [{"text": "F8", "instruct": "Own"}],
              "shortcut search": [{"text": "A1", "name show": "a1", "instruct": "ChangeCycle", "instruct paramEx": {"CustomCycle": "1"}},
                                  {"text": "A2", "name show": "a2", "instruct": "ChangeCycle", "instruct paramEx": {"CustomCycle": 1}},
                                  {"text": "A3", "name show": "a3", "instruct": "ChangeCycle"}]})",
          L"系统方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // Being a custom cycle depends on the text "1": the number 1 of A2 does not count,
              // and A3 has no mark at all. The built-in RX comes first and the user's A1 is
              // appended.
              EXPECT_EQ(Entries(store.SearchList()), (Texts { L"RX ChangeCycle", L"A1 ChangeCycle" }));
              EXPECT_EQ(store.SearchList()[1].InstructParamEx.at(L"CustomCycle"), L"1");
              // The user's F8 must not leak into a built-in scheme, and the installation's copy
              // binds no keys here, which leaves the fixed entry.
              EXPECT_EQ(Entries(store.KeyList()), (Texts { L"Esc UndoCW" }));
          } },
        { "a keypad digit is not the main keyboard's",
          R"({"shortcut": [{"text": "5", "instruct": "Five"}, {"text": "小键盘 5", "instruct": "Pad"}]})", std::nullopt,
          L"系统方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              ShortcutItem item;
              // 0x65 is the virtual key of the keypad's 5 and 0x35 that of the main keyboard's.
              // The search fills `item` on success, so the lookup is asserted before the item is
              // read.
              ASSERT_TRUE(store.FindByKey(0x65, 0, item));
              EXPECT_EQ(item.Instruct, L"Pad");
              ASSERT_TRUE(store.FindByKey(0x35, 0, item));
              EXPECT_EQ(item.Instruct, L"Five");
              // Modifiers are part of the match: 2 is Ctrl, and Ctrl+5 is unbound although 5 alone
              // is bound.
              EXPECT_FALSE(store.FindByKey(0x35, 2, item));
          } },
        { "a key shortcut's parameters never carry \"instruct\"; a search shortcut's do",
          R"({"shortcut": [{"text": "F2", "instruct": "A", "instruct param": {"instruct": "x", "k": "v", "n": 1}}],
              "shortcut search": [{"text": "S", "name show": "s", "instruct": "A", "instruct param": {"instruct": "x"}},
                                  {"text": "T"}, {"name show": "t"}]})",
          std::nullopt, L"系统方案",
          [](ShortcutStore& store, RecordingInstructions&) {
              // "instruct" is left out, while a value that is no text keeps its name and reads as
              // an empty text: n is 1 in the file and "" here.
              EXPECT_EQ(store.KeyList()[0].InstructParam,
                        (std::map<std::wstring, std::wstring> { { L"k", L"v" }, { L"n", L"" } }));
              // T and the nameless entry both lack an instruction and fall together. The size is
              // asserted because index 1 is read below.
              ASSERT_EQ(store.SearchList().size(), 2u) << "two entries without instruction are one";
              EXPECT_EQ(store.SearchList()[0].InstructParam.at(L"instruct"), L"x");
              // Entries joins text and instruction with a space, so a lone space means both are
              // empty. The later entry, which has no text, has thus replaced T.
              EXPECT_EQ(Entries(store.SearchList())[1], L" ");
          } },
        { "ScreenCapture runs SetScreenCapture once per load",
          R"({"shortcut": [{"text": "Ctrl+P", "instruct": "ScreenCapture"}]})", std::nullopt, L"系统方案",
          [](ShortcutStore& store, RecordingInstructions& recorder) {
              // The loop has already loaded the scheme once. This second load on the same store
              // brings the count to two, one call for each load.
              store.LoadSchemeList(ShortcutListKind::Key, L"系统方案");
              const auto calls = recorder.CallsOf(L"SetScreenCapture");
              ASSERT_EQ(calls.size(), 2u);
              // The parameter is the key code in decimal: Ctrl is 2 << 16 = 131072, P is 0x50 =
              // 80, and together they make 131152.
              EXPECT_EQ(calls[1].params, (RecordingInstructions::Params { { L"Key", L"131152" } }));
          } },
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both copies are rewritten for each row, so no text of the row before is left in either
        // of them.
        WriteBuiltIn(c.builtIn);
        WriteUser(c.user.value_or(""));
        // Calls are counted from zero in each row; without this the ScreenCapture row would also
        // count what earlier loads had run.
        recorder->Clear();
        ShortcutStore store;
        Load(store, c.scheme);
        c.check(store, *recorder);
    }
}

TEST_F(ShortcutSchemes, AFileWithoutSearchShortcutsLeavesTheSearchListAndTheMenusFollowTheKeys)
{
    // One store goes through three loads on purpose, since what a load leaves standing from the
    // one before is the thing being tested.
    ShortcutStore store;
    WriteBuiltIn(R"({"shortcut": [{"text": "Alt+Z", "name show": "加入自选", "instruct": "A"}],
                     "shortcut search": [{"text": "RX", "name show": "日线", "instruct": "ChangeCycle"}],
                     "ShortCut Help Notification": "帮助"})");
    Load(store, L"系统方案");
    EXPECT_EQ(store.GetShortcutHelpNotification(), L"帮助");
    // The second argument is the key to show when the name has none bound. The name is bound to
    // Alt+Z here, so Ctrl+Q gives way; the next line shows the default being used.
    EXPECT_EQ(store.FormatMenuText(L"加入自选", L"Ctrl+Q", L"\t\t"), L"加入自选\t\tAlt+Z");
    EXPECT_EQ(store.FormatMenuText(L"删除自选", L"Del", L"\t"), L"删除自选\tDel");
    // The text is found through the name the fixed Esc entry carries, although the file does not
    // mention Esc.
    EXPECT_EQ(store.GetKeyText(L"后退"), L"Esc");
    EXPECT_EQ(store.GetKeyText(L"删除自选"), L"");

    WriteBuiltIn(R"({"shortcut": []})");
    Load(store, L"系统方案");
    // A copy without "shortcut search" leaves the earlier search list in place, whereas the help
    // text, missing from the same file, is emptied.
    EXPECT_EQ(Entries(store.SearchList()), (Texts { L"RX ChangeCycle" }));
    EXPECT_EQ(store.GetShortcutHelpNotification(), L"");
    EXPECT_EQ(store.FormatMenuText(L"加入自选", L"Ctrl+Q", L"\t\t"), L"加入自选\t\tCtrl+Q");

    // Without either copy only Esc is bound.
    WriteBuiltIn("");
    Load(store, L"自定义方案");
    EXPECT_EQ(Entries(store.KeyList()), (Texts { L"Esc UndoCW" }));
    // The search list from the first load outlasts even a change of scheme and a load that finds
    // no copy.
    EXPECT_EQ(Entries(store.SearchList()), (Texts { L"RX ChangeCycle" }));
}

// Two outcomes are told apart. A copy that does not read as an object sends the load to the
// installation's, so F2 appears; an object whose "shortcut" is of the wrong type still counts as
// the user's copy and leaves Esc alone.
TEST_F(ShortcutSchemes, DamagedUserCopiesFallBackAndAreNeverWritten)
{
    const std::string builtInText = R"({"shortcut": [{"text": "F2", "instruct": "A"}]})";
    std::string big = R"({"shortcut": [)";
    std::string bigSearch;
    // An entry takes about 40 bytes, so the loop makes roughly half a million of them, all for F7.
    // They must fall together into one shortcut.
    for (int i = 0; big.size() < 20'000'000; ++i) {
        if (i) big += ",";
        big += R"({"text": "F7", "instruct": "Big)" + std::to_string(i) + R"("})";
        // These texts differ from s0 to s199999, so unlike the keys they must all stay. The list
        // is held apart because it goes behind the closed "shortcut" array.
        if (i < 200000) bigSearch += std::string(i ? "," : "") + R"({"text": "s)" + std::to_string(i) + R"(", "name show": "n", "instruct": "S"})";
    }
    big += R"(], "shortcut search": [)" + bigSearch + "]}";
    std::string manyOfOneKey = R"({"shortcut": [)";
    // The number in the instruction shows which entry won: the last, I1999.
    for (int i = 0; i < 2000; ++i) manyOfOneKey += std::string(i ? "," : "") + R"({"text": "Ctrl+F7", "instruct": "I)" + std::to_string(i) + R"("})";
    manyOfOneKey += "]}";

    const struct {
        const char* what;
        std::string user;
        // Empty for the 20 MB row, which the loop takes as the sign to check sizes and not the
        // exact entries.
        Texts keys;
    } cases[] = {
        { "not JSON", "{\"shortcut\": [", { L"F2 A", L"Esc UndoCW" } },
        { "empty", "", { L"F2 A", L"Esc UndoCW" } },
        { "a JSON array", "[1, 2]", { L"F2 A", L"Esc UndoCW" } },
        { "nested 10,000 deep", std::string(10000, '[') + std::string(10000, ']'), { L"F2 A", L"Esc UndoCW" } },
        { "nested objects 10,000 deep", [] {
              // Well-formed text with an object at its root, unlike the nested arrays above, so
              // its depth is what sends the load back to the installation's copy.
              std::string text;
              for (int i = 0; i < 10000; ++i) text += "{\"a\":";
              return text + "1" + std::string(10000, '}');
          }(), { L"F2 A", L"Esc UndoCW" } },
        { "\"shortcut\" an object", R"({"shortcut": {"a": {"text": "F9", "instruct": "X"}}})", { L"Esc UndoCW" } },
        { "\"shortcut\" a number", R"({"shortcut": 5})", { L"Esc UndoCW" } },
        { "parameters that are no object count as absent",
          R"({"shortcut": [{"text": "F3", "instruct": "B", "instruct param": "p", "instruct paramEx": [1]}]})",
          { L"F3 B", L"Esc UndoCW" } },
        { "key texts that name no key",
          R"({"shortcut": [{"text": ")" + std::string(10000, 'F') + R"(", "instruct": "Long"}, {"text": "ctrl+", "instruct": "C"},
                           {"text": "Ctrl++", "instruct": "D"}, {"text": "+", "instruct": "Plus"}]})",
          { L"+ Plus", L"Esc UndoCW" } },
        { "2,000 entries of one key", manyOfOneKey, { L"Ctrl+F7 I1999", L"Esc UndoCW" } },
        { "20 MB", big, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBuiltIn(builtInText);
        WriteUser(c.user);
        ShortcutStore store;
        Load(store, L"自定义方案");
        if (!c.keys.empty()) {
            EXPECT_EQ(Entries(store.KeyList()), c.keys);
            // Parameters given as a text or an array must read as empty maps, and the rows without
            // parameters must not gain some.
            for (const ShortcutItem& item : store.KeyList()) EXPECT_TRUE(item.InstructParam.empty() && item.InstructParamEx.empty());
        } else {
            // Six characters cover "F7 Big"; the number behind them depends on where the building
            // loop stopped.
            EXPECT_EQ(Entries(store.KeyList()).front().substr(0, 6), L"F7 Big");
            EXPECT_EQ(store.KeyList().size(), 2u);
            EXPECT_EQ(store.SearchList().size(), 200000u);
        }
        EXPECT_EQ(FileBytes(userFile), c.user) << "the user's copy is never rewritten by a load";
        EXPECT_EQ(FileBytes(builtIn), builtInText);
    }
}

}  // namespace

}  // namespace managetest
