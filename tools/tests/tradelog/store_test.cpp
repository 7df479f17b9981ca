// The day files: their bytes, what comes back for which accounts, the day change, the lock
// against other writers, and files that are damaged or hostile.
#include "TradeLogStage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"

namespace {

using tradelogtest::AccountId;
using tradelogtest::TradeLogStage;
using zrtools::TradeLogStore;

// The lowest byte goes first whatever the host's own order: 2000 is 0x7D0 and gives D0 07 00 00.
std::string Le32(std::uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

// A record as the format describes it, written out here apart from the store.
std::string RawRecord(const std::wstring& payload)
{
    std::u16string units = platform::WideToUtf16(payload);
    // The count is in UTF-16 units, not bytes or characters, so the payload after it takes twice
    // as many bytes as the count says.
    std::string bytes = Le32(static_cast<std::uint32_t>(units.size()));
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The mask grows with the unit's place and starts again at 0x5A for each record, so a
        // record can be decoded without the ones before it. A leading "{" (0x7B) becomes 0x21 and
        // is stored as 21 00.
        const auto unit = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(i + 0x5A));
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Account and type are spliced in as raw JSON, which lets a caller pass a quoted type or a whole
// account object. The log text is not escaped either, so it must hold no quote or backslash.
std::wstring Payload(const std::wstring& account, const std::wstring& log, const std::wstring& type = L"1")
{
    return L"{\"EAccount\":" + account + L",\"Log\":\"" + log + L"\",\"Time\":\"t\",\"Type\":" + type + L"}";
}

// The tests reach a day file in two ways: Append goes through the store, while WriteDay puts bytes
// in place behind its back. Both are read back through ReadDay, so a file made by hand takes the
// same reading path as a real one.
class StoreStage : public TradeLogStage {
protected:
    // The time stamp is fixed and does not choose the file. The stage's clock does: after SetClock
    // moves on a day, a line with this same stamp lands in the next day's file.
    void Append(const Json::Value& account, const std::wstring& text, int type = 1)
    {
        TradeLogStore::Instance().Append(account, type, L"2024-03-06 01:30:05.123", text);
    }
    void WriteDay(const std::string& date, const std::string& bytes)
    {
        std::filesystem::create_directories(DayFile(date).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before a test reads them. Opening it also empties what an earlier case left in the
        // file.
        std::ofstream(DayFile(date), std::ios::binary) << bytes;
    }
    // Gives the texts in the order ReadDay returns them, so comparing with a vector checks order
    // and number as well as content.
    std::vector<std::wstring> Logs(const std::wstring& date)
    {
        std::vector<std::wstring> logs;
        for (const Json::Value& record : ReadDay(date)) logs.push_back(record[L"Log"].asString());
        return logs;
    }
    // How many descriptors of this process name the file.
    static int OpenDescriptorsOf(const std::filesystem::path& file)
    {
        int count = 0;
        std::error_code error;
        // With an error code the iterator does not throw; if the folder can't be listed, the loop
        // has no turns and the count is 0.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
            std::error_code ignored;
            // The link's text must equal the path exactly, so the file has to be given in the
            // absolute form the kernel reports. A link that can't be read gives an empty path and
            // doesn't count.
            if (std::filesystem::read_symlink(entry.path(), ignored) == file) ++count;
        }
        return count;
    }
};

TEST_F(StoreStage, ARecordIsItsCountAndItsScrambledJsonAndReadsBackWhole)
{
    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    // Each text strains another layer: wide characters, line breaks, commas, characters JSON must
    // escape, and characters that need a surrogate pair in UTF-16.
    const std::wstring texts[] = { L"成交 rb2705 买 1手", L"一行\r\n二行", L"a,b,,c", L"引号\"在\\内", L"𝄞 and 𠀀" };
    for (const std::wstring& text : texts) Append(account, text);

    std::vector<Json::Value> records = ReadDay(L"2024-03-06");
    ASSERT_EQ(records.size(), std::size(texts));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i][L"Log"].asString(), texts[i]);
        EXPECT_EQ(records[i][L"EAccount"], account);
        EXPECT_EQ(records[i][L"Type"].asInt(), 1);
        EXPECT_EQ(records[i][L"Time"].asString(), L"2024-03-06 01:30:05.123");
    }

    // The first record, decoded here by the format alone.
    const std::string bytes = FileBytes(DayFile("2024-03-06"));
    ASSERT_GE(bytes.size(), 4u);
    // The casts to unsigned char matter: a plain char of 0x80 or more may be negative, and its
    // sign bits would spread over the higher bytes of the count.
    const std::uint32_t count = static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8) |
                                (static_cast<unsigned char>(bytes[2]) << 16) | (static_cast<unsigned char>(bytes[3]) << 24);
    // Stops the test before the loop below indexes past the end of a file shorter than its count
    // promises.
    ASSERT_GE(bytes.size(), 4 + 2 * std::size_t(count));
    std::u16string units;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[4 + 2 * i]) |
                                                (static_cast<unsigned char>(bytes[5 + 2 * i]) << 8));
        // XOR with the same mask undoes itself, so this is the step of RawRecord run backwards.
        units.push_back(static_cast<char16_t>(unit ^ static_cast<char16_t>(i + 0x5A)));
    }
    const Json::Value first = ParseJsonText(platform::Utf16ToWide(units));
    EXPECT_EQ(first[L"Log"].asString(), texts[0]);
    // The last record is serialised again from what was read and framed by RawRecord. Equality
    // with EncodeRecord therefore pins the count, the mask and the JSON text together. Its log
    // text has 7 characters but takes 9 units, since the first and last need two each.
    const std::string last = RawRecord(records.back().toFastString());
    EXPECT_EQ(TradeLogStore::EncodeRecord(account, 1, L"2024-03-06 01:30:05.123", texts[4]), last)
        << "a character beyond U+FFFF counts two units";
}

TEST_F(StoreStage, AHeavyDayReadsBackEveryRecordInOrder)
{
    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    std::vector<std::wstring> texts;
    // The running number makes each text unique, so a lost, doubled or swapped record shows. The
    // filler lengths run from 0 to 399 and add up to 578,500 characters, or 1,157,000 bytes, which
    // alone passes the megabyte asked for below.
    for (int i = 0; i < 3000; ++i) texts.push_back(std::to_wstring(i) + L" " + std::wstring(static_cast<std::size_t>(i % 400), L'价'));
    for (const std::wstring& text : texts) Append(account, text);
    ASSERT_GT(std::filesystem::file_size(DayFile("2024-03-06")), 1024u * 1024u) << "many read blocks";
    EXPECT_EQ(Logs(L"2024-03-06"), texts);
}

TEST_F(StoreStage, OnlyTheLinesOfAccountsThatExistNowComeBackAndTheOthersStay)
{
    const Json::Value mine = AccountId(L"8001");
    const Json::Value gone = AccountId(L"9009");
    accounts->ids.insert(mine);
    Append(mine, L"mine");
    Append(gone, L"gone");
    Append(mine, L"mine again");
    const std::string before = FileBytes(DayFile("2024-03-06"));
    // The account filter works at reading time: the line of the unknown account was stored, and is
    // only held back here.
    EXPECT_EQ(Logs(L"2024-03-06"), (std::vector<std::wstring> { L"mine", L"mine again" }));
    EXPECT_EQ(FileBytes(DayFile("2024-03-06")), before) << "a read rewrites nothing";
    // Nothing is appended between the two reads; making the account known is enough to bring its
    // line back, in its old place between the other two.
    accounts->ids.insert(gone);
    EXPECT_EQ(Logs(L"2024-03-06"), (std::vector<std::wstring> { L"mine", L"gone", L"mine again" }));

    Remove(accounts);
    EXPECT_TRUE(ReadDay(L"2024-03-06").empty()) << "without the account manager no account can be shown to exist";
}

TEST_F(StoreStage, TheNextDaysFirstLineOpensItsFileAndClosesTheOldOne)
{
    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    Append(account, L"before midnight");
    const auto first = DayFile("2024-03-06");
    EXPECT_EQ(OpenDescriptorsOf(first), 1);

    // Moves the clock on by one day in milliseconds, 86,400,000. The store notices the change at
    // the next Append, not before.
    SetClock(tradelogtest::EveningUtc + 24 * 3600 * 1000);
    Append(account, L"after midnight");
    const auto second = DayFile("2024-03-07");
    // The check follows the second Append because that call does the switch: it leaves the old
    // file and opens the new one.
    EXPECT_EQ(OpenDescriptorsOf(first), 0) << "the old day's file is closed";
    EXPECT_EQ(OpenDescriptorsOf(second), 1);
    EXPECT_EQ(Logs(L"2024-03-06"), std::vector<std::wstring> { L"before midnight" });
    EXPECT_EQ(Logs(L"2024-03-07"), std::vector<std::wstring> { L"after midnight" });
    EXPECT_EQ(std::filesystem::path(TradeLogStore::Instance().OpenPath()), second);
}

TEST_F(StoreStage, TodaysFileShutsOutOtherWritersButNotReaders)
{
    // This first line makes the store open the day's file and keep it open with its lock, which
    // the checks below run against.
    Append(AccountId(L"8001"), L"x");
    const int other = ::open(DayFile("2024-03-06").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, so a second open in this same process is
    // refused just as another process would be. LOCK_NB makes the call fail at once where it would
    // otherwise wait for good.
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "another writer is shut out";
    ::close(other);
    // The lock is advisory and binds only those who ask for it, so a plain open for reading goes
    // through while the store holds the file.
    const int reader = ::open(DayFile("2024-03-06").c_str(), O_RDONLY);
    EXPECT_GE(reader, 0);
    ::close(reader);

    // A file another writer holds stores nothing that day.
    TradeLogStore::Instance().Reset();
    const int holder = ::open(DayFile("2024-03-06").c_str(), O_WRONLY | O_APPEND);
    // Succeeds only because Reset let go of the store's own lock. From here the roles are swapped,
    // with the test as the writer that got there first.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const std::string before = FileBytes(DayFile("2024-03-06"));
    Append(AccountId(L"8001"), L"shut out");
    EXPECT_EQ(FileBytes(DayFile("2024-03-06")), before);
    // The store reports the day as not open while the other writer holds the file, in line with
    // the unchanged bytes above.
    EXPECT_FALSE(TradeLogStore::Instance().OpenToday());
    ::close(holder);
}

TEST_F(StoreStage, ALongLineIsCutSoThatItsRecordReadsBackAndTheLinesAfterItToo)
{
    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    // The text has 3501 characters, far over the 1024 units a whole record may take here, JSON
    // around the log included.
    const std::wstring longText = std::wstring(3000, L'长') + L"\"" + std::wstring(500, L'\\');
    Append(account, longText);
    Append(account, L"after the long one");
    const std::vector<Json::Value> records = ReadDay(L"2024-03-06");
    ASSERT_EQ(records.size(), 2u);
    const std::wstring cut = records[0][L"Log"].asString();
    // The lower bound keeps the cut from being wasteful: most of the 1024 units must go to the
    // text, the rest to the account, time and type.
    EXPECT_GT(cut.size(), 900u);
    EXPECT_EQ(longText.compare(0, cut.size(), cut), 0) << "the line's beginning is kept";
    // The second record is found only if the first one's count matches the bytes really written,
    // so this checks the framing after a cut.
    EXPECT_EQ(records[1][L"Log"].asString(), L"after the long one");
    const std::string bytes = FileBytes(DayFile("2024-03-06"));
    // Puts together the two low bytes of the first record's count, in units: 1024 would be stored
    // as 00 04.
    EXPECT_LE(static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8), 1024);
}

TEST_F(StoreStage, DamagedFilesGiveTheRecordsBeforeTheDamageAndAreNeverRewritten)
{
    // This text must parse to the same value as AccountId(L"8001"), or the account filter would
    // drop the good records too.
    const std::wstring mine = L"{\"249\":\"8001\",\"67\":\"1\"}";
    accounts->ids.insert(AccountId(L"8001"));
    const std::string good = RawRecord(Payload(mine, L"one")) + RawRecord(Payload(mine, L"two"));
    const std::string third = RawRecord(Payload(mine, L"three"));
    // Two kinds of damage are told apart. Where the count is refused or runs past the end, the
    // next record's start is unknown and reading stops: 2000 is refused though all its 4000 bytes
    // are there. Where the frame is whole but its content is no usable record, only that record is
    // skipped and "three" still comes back. The random bytes carry an explicit length because they
    // contain zeros; they announce 7 units, 14 bytes, and only 4 follow.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::wstring> logs;
    } cases[] = {
        { "count 2000", good + Le32(2000) + std::string(4000, 'x') + third, { L"one", L"two" } },
        { "count 0xFFFFFFFF", good + Le32(0xFFFFFFFFu) + third, { L"one", L"two" } },
        { "cut inside a record", good + third.substr(0, third.size() - 3), { L"one", L"two" } },
        { "cut inside a count", good + Le32(20).substr(0, 2), { L"one", L"two" } },
        { "count 0", good + Le32(0) + third, { L"one", L"two", L"three" } },
        { "not json", good + RawRecord(L"{\"EAccount\":") + third, { L"one", L"two", L"three" } },
        { "an array", good + RawRecord(L"[" + mine + L"]") + third, { L"one", L"two", L"three" } },
        { "no account", good + RawRecord(L"{\"Log\":\"x\",\"Type\":1}") + third, { L"one", L"two", L"three" } },
        { "type as text", good + RawRecord(Payload(mine, L"typed", L"\"1\"")), { L"one", L"two", L"typed" } },
        { "random bytes", good + std::string("\x07\x00\x00\x00\xFF\xFE\x01\x02", 8), { L"one", L"two" } },
    };
    for (const auto& c : cases) {
        WriteDay("2024-03-01", c.bytes);
        EXPECT_EQ(Logs(L"2024-03-01"), c.logs) << c.what;
        // Compares the whole file after the read, so neither a repair nor a truncation at the
        // damaged place would pass.
        EXPECT_EQ(FileBytes(DayFile("2024-03-01")), c.bytes) << c.what;
    }
}

TEST_F(StoreStage, ATextThatIsNoDateAndADayWithoutAFileGiveNothing)
{
    accounts->ids.insert(AccountId(L"8001"));
    // A file for 2024-03-06 must exist, since several texts below would lead to it if they were
    // parsed loosely or pasted into a path.
    Append(AccountId(L"8001"), L"x");
    for (const wchar_t* date : { L"2024-03-07", L"", L"2024-3-6", L"../uilog/2024-03-06", L"2024-03-06.dat",
                                 L"２０２４-03-06", L"abcd-ef-gh" })
        EXPECT_TRUE(ReadDay(date).empty()) << date;
    // The exact form of the date finds the record, so the empty results above come from the texts
    // and not from an empty store.
    EXPECT_EQ(ReadDay(L"2024-03-06").size(), 1u);
}

TEST_F(StoreStage, ALogFolderThatCannotBeMadeStoresNothingThatDayAndTheNextDayTriesAgain)
{
    std::filesystem::create_directories(root.Root() / "log");
    // A plain file with the folder's name makes creating the folder fail, whatever rights the test
    // runs with.
    std::ofstream(root.Root() / "log" / "uilog") << "a file where the folder should be";
    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    Append(account, L"lost");
    EXPECT_FALSE(TradeLogStore::Instance().OpenToday());

    // With the obstacle gone an attempt would succeed, so the missing file below shows that the
    // store remembers the failed day and doesn't try.
    std::filesystem::remove(root.Root() / "log" / "uilog");
    Append(account, L"still that day");
    EXPECT_FALSE(std::filesystem::exists(DayFile("2024-03-06"))) << "the day is not tried again";

    // A new day clears the remembered failure; its first line creates the folder and the file.
    SetClock(tradelogtest::EveningUtc + 24 * 3600 * 1000);
    Append(account, L"next day");
    EXPECT_EQ(Logs(L"2024-03-07"), std::vector<std::wstring> { L"next day" });
}

TEST(TradeLogTime, StampAndDayAreTheSameDayInTheLogsTime)
{
    // The log's time runs eight hours ahead of UTC, as the row for 0 shows, so its day changes at
    // 16:00 UTC. The second and third rows lie one millisecond apart on either side of that
    // change.
    const struct {
        std::int64_t utc;
        const wchar_t* stamp;
        const wchar_t* day;
    } cases[] = {
        { tradelogtest::EveningUtc, L"2024-03-06 01:30:05.123", L"2024-03-06" },
        { 1709654399999, L"2024-03-05 23:59:59.999", L"2024-03-05" },  // 15:59:59.999 UTC
        { 1709654400000, L"2024-03-06 00:00:00.000", L"2024-03-06" },  // 16:00 UTC
        { 1709251200000, L"2024-03-01 08:00:00.000", L"2024-03-01" },  // leap year's March
        { 1709222400000, L"2024-03-01 00:00:00.000", L"2024-03-01" },  // 2024-02-29 16:00 UTC
        { 1735660800000, L"2025-01-01 00:00:00.000", L"2025-01-01" },  // 2024-12-31 16:00 UTC
        { 0, L"1970-01-01 08:00:00.000", L"1970-01-01" },
    };
    // Both functions get the same instant, so a stamp can't name one day while the file chosen for
    // it belongs to another.
    for (const auto& c : cases) {
        EXPECT_EQ(zrtools::FormatLogTimeAt(c.utc), c.stamp) << c.utc;
        EXPECT_EQ(zrtools::FormatLogDateAt(c.utc), c.day) << c.utc;
    }
}

}  // namespace
