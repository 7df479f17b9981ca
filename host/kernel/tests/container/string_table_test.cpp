#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "kernel/StringTable.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace string_table_test {

using Veko::Kernel::StringTable;

// Against a plain map: texts added by rising ids and removed or taken in mixed orders, across
// growth and runs of slots that wrap around the end of the array, so that every removal that
// moves later texts back is checked by looking all the others up again.
TEST(StringTable, AgreesWithAMapThroughGrowthAndMixedRemovals)
{
    struct Case {
        const char* name;
        int adds;
        int keepEvery;  // one id in this many stays for good
        unsigned seed;
    };
    const Case cases[] = {
        { "in order", 500, 0, 1 }, { "long-lived ids in between", 2000, 7, 2 }, { "mostly kept", 300, 2, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringTable table;
        std::map<int, std::wstring> expected;
        std::mt19937 random(c.seed);
        std::vector<int> live;
        for (int id = 1; id <= c.adds; ++id) {
            table.Add(id, L"text " + std::to_wstring(id));
            expected[id] = L"text " + std::to_wstring(id);
            if (c.keepEvery == 0 || id % c.keepEvery != 0) live.push_back(id);
            // Now and then take out a few, the oldest first or at random.
            while (live.size() > 20) {
                const std::size_t at = random() % 3 == 0 ? random() % live.size() : 0;
                const int gone = live[at];
                live.erase(live.begin() + static_cast<long>(at));
                if (gone % 2 == 0) {
                    std::wstring text;
                    ASSERT_TRUE(table.Take(gone, text));
                    EXPECT_EQ(text, expected[gone]);
                } else {
                    table.Remove(gone);
                }
                expected.erase(gone);
            }
        }
        ASSERT_EQ(table.Size(), expected.size());
        for (int id = 1; id <= c.adds + 1; ++id) {
            const std::wstring* found = table.Find(id);
            const auto known = expected.find(id);
            ASSERT_EQ(found != nullptr, known != expected.end()) << id;
            if (found) { EXPECT_EQ(*found, known->second) << id; }
        }
    }
}

// Freed slots keep a short room for the next text: texts of every length, into slots freed by
// shorter and longer ones, read back exactly, and what a caller added keeps its own value.
TEST(StringTable, FreedSlotsTakeTextsOfAnyLengthAgain)
{
    StringTable table;
    const std::size_t lengths[] = { 0, 1, 12, 31, 32, 200, 3, 64, 31 };
    std::map<int, std::wstring> expected;
    int id = 0;
    for (int round = 0; round < 40; ++round) {
        for (const std::size_t length : lengths) {
            ++id;
            std::wstring text(length, static_cast<wchar_t>(L'a' + id % 26));
            const std::wstring copy = text;
            table.Add(id, std::move(text));
            expected[id] = copy;
            // Every other text goes again at once, so its slot is reused in the next round.
            if (id % 2 == 0) {
                std::wstring taken;
                if (id % 4 == 0) {
                    ASSERT_TRUE(table.Take(id, taken));
                    EXPECT_EQ(taken, copy);
                } else {
                    table.Remove(id);
                }
                expected.erase(id);
            }
        }
        // The oldest ones go too, so that whole runs are freed and moved back.
        while (expected.size() > 30) {
            table.Remove(expected.begin()->first);
            expected.erase(expected.begin());
        }
        for (const auto& [live, text] : expected) {
            const std::wstring* found = table.Find(live);
            ASSERT_NE(found, nullptr) << live;
            EXPECT_EQ(*found, text) << live;
        }
    }
    EXPECT_EQ(table.Size(), expected.size());
}

TEST(StringTable, AbsentIdsFindNothingAndChangeNothing)
{
    StringTable table;
    std::wstring text = L"kept";
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_FALSE(table.Take(1, text));
    EXPECT_EQ(text, L"kept");
    table.Remove(1);
    table.Add(64, L"a");
    table.Add(65, L"b");
    table.Remove(0);
    table.Remove(-5);
    table.Remove(66);
    EXPECT_EQ(table.Size(), 2u);
    table.Remove(64);
    ASSERT_NE(table.Find(65), nullptr);
    EXPECT_EQ(*table.Find(65), L"b");
    EXPECT_EQ(table.Find(64), nullptr);
}

}  // namespace string_table_test
