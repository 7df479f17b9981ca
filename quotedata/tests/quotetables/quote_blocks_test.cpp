/*
 * Tests access to the three memory blocks of an instrument: kind 0 with 960 bytes, kind 1 with 240
 * and kind 2 with 48. Writers lock a block, change it in place and unlock it; readers take a copy.
 * A lock on a block also holds the table lock for the thread, so many tests end by asking from
 * another thread whether the table is free again. Unlocks must pair with locks by kind and
 * instrument, and mismatches are observed through the log sink.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "QuoteTablesFixture.h"

using namespace qtest;

namespace {

class QuoteBlocksTest : public QuoteTablesTest {
protected:
    void SetUp() override
    {
        Market(1000, L"SH");
        Market(2000, L"SHFE");
        quoteKey = Item(2000, L"CU2401");
        Item(2000, L"AL2401");
    }

    // The size has to be that of the block for the kind, since memset writes straight into the
    // table's memory. The guard unlocks on return.
    void Fill(const STKPTR& key, int kind, std::uint8_t byte, std::size_t size)
    {
        QuoteBlockGuard held(blocks, kind, key);
        ASSERT_TRUE(held);
        std::memset(held.get(), byte, size);
    }

    STKPTR quoteKey;
};

}  // namespace

TEST_F(QuoteBlocksTest, CopyQuoteNeedsRoomForTheWholeBlockAndClearsTheRest)
{
    Fill(quoteKey, 0, 0x5A, 960);
    // The filler makes untouched bytes recognisable.
    std::vector<std::uint8_t> buffer(1000, 0xCC);

    // One byte short of 960 means nothing is copied: the result is 0 and the buffer keeps its
    // filler. A missing item or market behaves the same way.
    EXPECT_EQ(blocks.CopyQuote(quoteKey, buffer.data(), 959), 0);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(1000, 0xCC));
    EXPECT_EQ(blocks.CopyQuote(STKPTR(2000, L"ZN2401"), buffer.data(), 1000), 0);
    EXPECT_EQ(blocks.CopyQuote(STKPTR(3000, L"CU2401"), buffer.data(), 1000), 0);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(1000, 0xCC));
    EXPECT_EQ(blocks.CopyQuote(quoteKey, nullptr, 1000), 0);
    EXPECT_EQ(blocks.CopyQuote(quoteKey, nullptr, 0), 0);

    EXPECT_EQ(blocks.CopyQuote(quoteKey, buffer.data(), 1000), 960);
    // With 1000 bytes of room, 960 come from the block and the last 40 are set to zero.
    for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], i < 960 ? 0x5A : 0) << "byte " << i;
    // Stale positions still find the block, through the code.
    EXPECT_EQ(blocks.CopyQuote(STKPTR(2000, L"cu2401", 0, 7), buffer.data(), 960), 960);
    EXPECT_TRUE(TableFreeForOthers());
}

TEST_F(QuoteBlocksTest, SmallerBlocksCopyWhatFitsAndReportTheirSize)
{
    Fill(quoteKey, 1, 0x11, 240);
    Fill(quoteKey, 2, 0x22, 48);
    std::vector<std::uint8_t> buffer(300, 0xCC);

    // Unlike the quote, this kind may be cut short. 100 bytes are copied, but the result is the
    // block's size of 240, so a caller must not take it for the number of bytes written.
    EXPECT_EQ(blocks.CopyItemDataByKind(1, quoteKey, buffer.data(), 100), 240);
    for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], i < 100 ? 0x11 : 0xCC) << "byte " << i;

    // Room for 64 takes the 48 bytes and zeros the next 16. From byte 64 on, the 0x11 of the
    // previous copy remains.
    EXPECT_EQ(blocks.CopyItemDataByKind(2, quoteKey, buffer.data(), 64), 48);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(buffer[i], i < 48 ? 0x22 : (i < 64 ? 0 : 0x11)) << "byte " << i;

    EXPECT_EQ(blocks.CopyItemDataByKind(0, quoteKey, buffer.data(), 300), 0);  // the quote block needs 960
    // Without room nothing can be copied, yet the size is still reported. A null buffer gives 0
    // instead.
    EXPECT_EQ(blocks.CopyItemDataByKind(1, quoteKey, buffer.data(), 0), 240);
    EXPECT_EQ(blocks.CopyItemDataByKind(1, STKPTR(2000, L"NONE"), buffer.data(), 300), 0);
    for (const int kind : { -1, 3, 1000 }) EXPECT_EQ(blocks.CopyItemDataByKind(kind, quoteKey, buffer.data(), 300), 0);
    for (const int kind : { 0, 1, 2 }) EXPECT_EQ(blocks.CopyItemDataByKind(kind, quoteKey, nullptr, 2000), 0);
    EXPECT_TRUE(TableFreeForOthers());
}

// Most instruments of a large name table never get a quote: theirs is made on the first write,
// and copies of it read zeros until then.
TEST_F(QuoteBlocksTest, AnInstrumentWithoutBlocksReadsZerosAndGetsThemOnlyOnALock)
{
    const STKPTR other(2000, L"AL2401");
    // Looked at directly in the table, because the copying calls cannot tell blocks full of zeros
    // from absent ones.
    ItemRecord* item = table.FindMarket(2000)->GetItem(table.FindMarket(2000)->FindItemIndex(L"AL2401"));
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->HasBlocks());

    std::vector<std::uint8_t> buffer(1000, 0xCC);
    EXPECT_EQ(blocks.CopyQuote(other, buffer.data(), 1000), 960);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(1000, 0));
    for (const auto& [kind, size] : { std::pair { 1, 240 }, std::pair { 2, 48 } }) {
        std::fill(buffer.begin(), buffer.end(), 0xCC);
        // The reported size is that of a real block even though none exists yet, and the room
        // beyond it is zeroed as well.
        EXPECT_EQ(blocks.CopyItemDataByKind(kind, other, buffer.data(), 300), size) << kind;
        EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 300, 0), 300) << kind;
    }
    EXPECT_EQ(item->QuoteOrZero().Now, 0);
    // None of the reads so far has created blocks.
    EXPECT_FALSE(item->HasBlocks());

    // Locking any one kind is enough to create them; the quote, which nobody wrote, still reads as
    // zeros afterwards.
    Fill(other, 2, 0x22, 48);
    EXPECT_TRUE(item->HasBlocks());
    EXPECT_EQ(blocks.CopyItemDataByKind(2, other, buffer.data(), 48), 48);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 48, 0x22), 48);
    EXPECT_EQ(blocks.CopyQuote(other, buffer.data(), 960), 960);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 960, 0), 960);
    EXPECT_TRUE(TableFreeForOthers());
}

TEST_F(QuoteBlocksTest, ALockHoldsTheTableUntilItsUnlock)
{
    for (const int kind : { 0, 1, 2 }) {
        void* block = blocks.LockItemBlock(kind, quoteKey);
        ASSERT_NE(block, nullptr);
        // The lock outlives the call that took it, so every path after a successful lock has to
        // reach the matching unlock.
        EXPECT_FALSE(TableFreeForOthers());
        // The holder may read on: every lock is recursive.
        std::uint8_t copy[960];
        EXPECT_EQ(blocks.CopyQuote(quoteKey, copy, sizeof copy), 960);
        EXPECT_TRUE(lookup.FindStock(2000, L"AL2401", Json::Value()));
        blocks.UnlockItemBlock(kind, quoteKey);
        EXPECT_TRUE(TableFreeForOthers());
    }
    // Both calls lock the same block and give the same address. The lock is now held twice, so two
    // unlocks are needed, and either spelling of the unlock serves.
    EXPECT_EQ(blocks.LockQuote(quoteKey), blocks.LockItemBlock(0, quoteKey));
    blocks.UnlockQuote(quoteKey);
    blocks.UnlockItemBlock(0, quoteKey);
    EXPECT_TRUE(TableFreeForOthers());
}

TEST_F(QuoteBlocksTest, FailedLocksAndOtherKindsTakeNoLock)
{
    // A null result means nothing was taken, so the caller must not unlock. That holds for kinds
    // outside 0 to 2, for unknown items or markets, and for a code of 10000 characters.
    EXPECT_EQ(blocks.LockItemBlock(3, quoteKey), nullptr);
    EXPECT_EQ(blocks.LockItemBlock(-1, quoteKey), nullptr);
    EXPECT_EQ(blocks.LockQuote(STKPTR(2000, L"NONE")), nullptr);
    EXPECT_EQ(blocks.LockQuote(STKPTR(4000, L"CU2401")), nullptr);
    EXPECT_EQ(blocks.LockItemBlock(1, STKPTR(2000, std::wstring(10000, L'C'))), nullptr);
    EXPECT_TRUE(TableFreeForOthers());

    std::vector<std::wstring> logged;
    XmlFiles::SetLogSink([&](const std::wstring& text) { logged.push_back(text); });
    // An unlock for an unknown kind is ignored without a log entry.
    blocks.UnlockItemBlock(3, quoteKey);
    {
        // The guard took no lock, so its destructor must not attempt an unlock, which would be
        // logged as unmatched.
        QuoteBlockGuard missing(blocks, 1, STKPTR(2000, L"NONE"));
        EXPECT_FALSE(missing);
    }
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(TableFreeForOthers());
}

TEST_F(QuoteBlocksTest, AnUnlockReleasesExactlyWhatItsLockTookAndAnUnmatchedOneIsLogged)
{
    std::vector<std::wstring> logged;
    XmlFiles::SetLogSink([&](const std::wstring& text) { logged.push_back(text); });
    const STKPTR other(2000, L"AL2401");

    // Nothing is held yet, so this unlock is logged and releases nothing.
    blocks.UnlockQuote(quoteKey);
    EXPECT_EQ(logged.size(), 1u);
    ASSERT_NE(blocks.LockQuote(quoteKey), nullptr);
    ASSERT_NE(blocks.LockItemBlock(2, other), nullptr);
    // The code is the same but the market differs, so this matches neither held block: a second
    // entry is logged and both locks remain.
    blocks.UnlockQuote(STKPTR(1000, L"CU2401"));
    EXPECT_EQ(logged.size(), 2u);
    // Out of order, and with the key spelled another way.
    blocks.UnlockQuote(STKPTR(2000, L"cu2401"));
    // The quote is released, but the block of the other item still keeps the table.
    EXPECT_FALSE(TableFreeForOthers());
    blocks.UnlockItemBlock(2, other);
    EXPECT_TRUE(TableFreeForOthers());
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(QuoteBlocksTest, AThreadHoldsABoundedNumberOfBlocks)
{
    std::vector<std::wstring> logged;
    XmlFiles::SetLogSink([&](const std::wstring& text) { logged.push_back(text); });
    // Locking the same block again counts each time, so one instrument is enough to reach the
    // limit.
    for (int i = 0; i < QuoteBlocks::MaxHeldBlocks; ++i) ASSERT_NE(blocks.LockQuote(quoteKey), nullptr) << i;
    // One lock beyond the limit is refused with null and logged. It took nothing, so exactly
    // MaxHeldBlocks unlocks bring the table back without another entry.
    EXPECT_EQ(blocks.LockQuote(quoteKey), nullptr);
    EXPECT_EQ(logged.size(), 1u);
    for (int i = 0; i < QuoteBlocks::MaxHeldBlocks; ++i) blocks.UnlockQuote(quoteKey);
    EXPECT_TRUE(TableFreeForOthers());
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(QuoteBlocksTest, ReadersNeverSeeAHalfWrittenBlock)
{
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            std::uint8_t copy[960];
            while (!done) {
                if (blocks.CopyQuote(quoteKey, copy, sizeof copy) != 960) continue;
                for (const std::uint8_t byte : copy) {
                    // The writer gives all 960 bytes one value, so two different bytes in a copy
                    // mean it was taken in the middle of a write.
                    if (byte != copy[0]) {
                        ++torn;
                        break;
                    }
                }
            }
        });
    }
    for (int i = 0; i < 3000; ++i) {
        QuoteBlockGuard held(blocks, 0, quoteKey);
        auto* bytes = static_cast<std::uint8_t*>(held.get());
        // Written byte by byte under the guard, which leaves a long window for a reader that got
        // past the lock. The value wraps at 256, which does no harm because bytes are compared
        // within one copy.
        for (int b = 0; b < 960; ++b) bytes[b] = static_cast<std::uint8_t>(i);
    }
    // The readers loop until they see this flag, so it must be set before the joins.
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(torn, 0);
}
