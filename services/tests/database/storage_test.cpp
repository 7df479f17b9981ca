/*
 * Runs storage databases against real files: a test sets units, lets the announcements be
 * delivered, and then reads "Index.sdb" and the unit files itself or restarts the service to see
 * what it loads. Setting a value only posts an announcement; handling it in Deliver() leads to the
 * flush, so checks of written files come after that call. The index maps file IDs to unit names,
 * and the helpers go through it to find a unit's file. Files under a secret are decrypted with a
 * key put together here, which checks the format itself and not just that the service can read its
 * own output. Closing can write too, once the last handle is gone, so tests drop their handles
 * before they restart or compare folders.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "DatabaseTestKit.h"
#include "sdk/codec/md5.h"
#include "sdk/files/AesCipher.h"
#include "sdk/component/LogServiceI.h"
#include "../../../sdk/tests/component/ComponentFakes.h"

// POSIX leaves it to the program to declare this; FreshProcessReadsUnitBack copies it for its
// child.
extern char** environ;

// Its own namespace: the tests of the area are compiled together in batches.
namespace storage_test {

using namespace databasetest;

namespace {

const Json::Value NoOptions;

// The secret goes into the JSON text unescaped. An empty secret still gives a LocalSecret member,
// which is not the same as NoOptions: the first turns encryption off, the second leaves the secret
// as it is.
Json::Value Secret(const std::wstring& secret) { return Parse(L"{\"LocalSecret\": \"" + secret + L"\"}"); }

// The storage cipher as the file format defines it, built here from its pieces.
Veko::Utility::AesCipher CipherFor(const std::wstring& keyText)
{
    // The key is the MD5 digest of the text as UTF-16LE. wchar_t has four bytes on Linux, so
    // hashing the wide string directly would give another key. With the default parts and the
    // secret "k" the text has 11 + 1 + 8 = 20 characters, so 40 bytes go into a 16-byte key.
    const std::string bytes = platform::WideToUtf16LE(keyText);
    return Veko::Utility::AesCipher(Veko::Utility::Md5Digest(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Decrypt(const std::string& file, const Veko::Utility::AesCipher& cipher)
{
    // The buffer has a block to spare; the cipher reports the length of the plaintext and the
    // resize below cuts the string to it.
    std::string plain(file.size() + 16, '\0');
    int length = 0;
    cipher.Decrypt(reinterpret_cast<const std::uint8_t*>(file.data()), reinterpret_cast<std::uint8_t*>(plain.data()),
                   static_cast<int>(file.size()), &length);
    plain.resize(static_cast<std::size_t>(length));
    return plain;
}

// The parsed plaintext, or null when the file does not decrypt under the cipher.
Json::Value DecryptJson(const std::string& file, const Veko::Utility::AesCipher& cipher)
{
    // Decrypting, converting and parsing share one try, since a wrong key may show up in any of
    // the three. A file that holds JSON null gives the same result as a failure, so callers check
    // for an object or a member count.
    try {
        return Parse(platform::Utf16LEToWide(Decrypt(file, cipher)));
    } catch (const Veko::Utility::Exception&) {
        return Json::Value();
    }
}

std::string Encrypt(const std::string& plain, const Veko::Utility::AesCipher& cipher)
{
    // Padding can add up to one whole block: 3 bytes become 16, and 16 bytes become 32.
    std::string out(plain.size() + 16, '\0');
    int length = 0;
    cipher.Encrypt(reinterpret_cast<const std::uint8_t*>(plain.data()), static_cast<int>(plain.size()),
                   reinterpret_cast<std::uint8_t*>(out.data()), &length);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// The outer parts of the key text, used when there is no well-formed KeyParts setting; the secret
// goes between them.
const std::wstring DefaultPrefix = L"StorageVeko";
const std::wstring DefaultBuiltIn = L"p8#Wd2!q";

class StorageTest : public DatabaseFixture {
protected:
    // Opens "db", sets unit `unit` and lets the announcement be handled.
    Handle<DatabaseI> Store(const std::wstring& unit, const Json::Value& value, const Json::Value& options = NoOptions)
    {
        // The options go in with the open, so a secret is already in force when the first flush
        // writes.
        auto database = m_service->OpenStorage(L"db", options);
        database->OpenUnit(unit, NoOptions)->SetData(value);
        Deliver();
        return database;
    }
    fs::path Db() const { return StorageFolder("db"); }
    // "Index.sdb" of "db", decrypted when written under `secret`.
    Json::Value Index(const std::wstring& secret = L"") const
    {
        // Without a secret the index is UTF-8 JSON, with one it is encrypted UTF-16LE. Only the
        // default key parts are tried, so this does not read an index written under another
        // KeyParts setting.
        const std::string bytes = ReadBytes(Db() / "Index.sdb");
        if (secret.empty()) return Parse(platform::Utf8ToWide(bytes));
        return DecryptJson(bytes, CipherFor(DefaultPrefix + secret + DefaultBuiltIn));
    }
    // Reads the index from disk at each call, so the unit must have been flushed and still be
    // listed. For an unlisted unit the ID is empty and the path ends in just ".sdb".
    fs::path UnitFile(const std::wstring& unit, const std::wstring& secret = L"") const
    {
        return Db() / (FileIdIn(Index(secret), unit) + ".sdb");
    }
};

}  // namespace

TEST_F(StorageTest, ChangedUnitIsWrittenWithItsIndexAndReadByTheNextRun)
{
    auto database = m_service->OpenStorage(L"db", NoOptions);
    ASSERT_TRUE(database);
    EXPECT_EQ(database->GetOptions(), Parse(L"{\"DBType\": \"Storage\", \"DBName\": \"db\"}"));
    database->OpenUnit(L"a", NoOptions)->SetData(Parse(L"{\"x\": 1}"));
    // The value has been set and announced, but nothing has handled the announcement yet.
    EXPECT_FALSE(fs::exists(Db() / "Index.sdb"));
    ASSERT_EQ(Announcements().size(), 1u);
    EXPECT_EQ(Announcements()[0], Parse(L"{\"DBType\": \"Storage\", \"DBName\": \"db\", \"UnitName\": \"a\"}"));

    Deliver();
    const Json::Value index = ReadJson(Db() / "Index.sdb");
    ASSERT_EQ(index.size(), 1u);
    // The file ID is the member's name and the unit's name is its value, so the ID leads to the
    // file that is read below.
    const std::wstring id = index.getMemberNames()[0];
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(index[id], Json::Value(L"a"));
    EXPECT_EQ(ReadJson(Db() / (platform::WideToUtf8(id) + ".sdb")), Parse(L"{\"x\": 1}"));

    database = {};
    Restart();
    EXPECT_EQ(m_service->OpenStorageUnit(L"db", L"a", Parse(L"{\"CreateAlways\": false}"))->GetData(),
              Parse(L"{\"x\": 1}"));
}

// The second half of the next test, run in a process of its own.
TEST_F(StorageTest, ChildProcessReadsStoredUnit)
{
    const char* folder = std::getenv("VEKO_DB_CHILD_FOLDER");
    // An ordinary run of all tests lacks the variable and skips this one.
    if (!folder) GTEST_SKIP() << "runs only as the child of FreshProcessReadsUnitBack";
    // A service of its own on the parent's folder. It is not started: opening and reading a unit
    // does not need it to listen for messages.
    Handle<DatabaseService> service(new DatabaseService([folder] { return platform::Utf8ToWide(folder); }));
    const auto unit = service->OpenStorageUnit(L"db", L"a", Parse(L"{\"CreateAlways\": false}"));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->GetData(), Parse(L"{\"x\": 1}"));
}

TEST_F(StorageTest, FreshProcessReadsUnitBack)
{
    Store(L"a", Parse(L"{\"x\": 1}"));
    // The link leads to the running test program, so the child is the same binary, limited by the
    // filter to one test.
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=StorageTest.ChildProcessReadsStoredUnit";
    const std::string env = "VEKO_DB_CHILD_FOLDER=" + UserFolder().string();
    // Placed ahead of the inherited entries, so getenv finds this one first even if the variable
    // was already set. The array only points into the strings, which must live until the spawn.
    std::vector<char*> envp { const_cast<char*>(env.c_str()) };
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    // Both the environment and the argument array must end with a null pointer.
    envp.push_back(nullptr);
    char* argv[] = { const_cast<char*>(exe.c_str()), const_cast<char*>(filter.c_str()), nullptr };
    pid_t child = 0;
    // posix_spawn returns the error number itself and does not set errno, so success is 0.
    ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended normally and not by a signal. A
    // skipped test exits with 0 as well, so the check below counts only because the variable was
    // passed on.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(StorageTest, SecretFilesAreCompactUtf16UnderTheDerivedKey)
{
    Store(L"a", Parse(L"{\"x\": 1, \"t\": \"\U0001F600\"}"), Secret(L"k"));
    const std::string index = ReadBytes(Db() / "Index.sdb");
    ASSERT_FALSE(index.empty());
    const auto cipher = CipherFor(DefaultPrefix + L"k" + DefaultBuiltIn);
    const Json::Value indexValue = DecryptJson(index, cipher);
    ASSERT_EQ(indexValue.size(), 1u);
    const std::string unitFile = ReadBytes(Db() / (platform::WideToUtf8(indexValue.getMemberNames()[0]) + ".sdb"));
    // Quoted, since any one byte turns up in a ciphertext by chance.
    for (const std::string& bytes : { index, unitFile }) {
        // The cipher works on blocks of 16 bytes, and padding fills up the last one.
        EXPECT_EQ(bytes.size() % 16, 0u);
        EXPECT_EQ(bytes.find("\"x\""), std::string::npos);
        EXPECT_EQ(bytes.find(platform::WideToUtf16LE(L"\"x\"")), std::string::npos);
    }
    // The character above U+FFFF is a surrogate pair.
    const Json::Value value = Parse(L"{\"x\": 1, \"t\": \"\U0001F600\"}");
    // Compared byte for byte, so any added space or line break, or a byte order mark, would fail.
    EXPECT_EQ(Decrypt(unitFile, cipher), platform::WideToUtf16LE(value.toFastString()));
    // U+1F600 is the pair D83D DE00, in little-endian order the bytes 3D D8 00 DE. The length 4 is
    // given because the zero byte would otherwise end the literal.
    EXPECT_NE(Decrypt(unitFile, cipher).find(std::string("\x3D\xD8\x00\xDE", 4)), std::string::npos);
}

TEST_F(StorageTest, KeyPartsComeFromTheSettingWhenWellFormed)
{
    struct Case {
        const char* setting;
        std::wstring prefix;
        std::wstring builtIn;
    };
    // A well-formed setting has 19 characters: the first 11 become the prefix and the last 8 the
    // built-in part. If either part is refused, both defaults are used; a good half is not kept.
    const Case cases[] = {
        { "AbcdefghijkZ9!Z9!Z9", L"Abcdefghijk", L"Z9!Z9!Z9" },
        { "Abcdefghij1Z9!Z9!Z9", DefaultPrefix, DefaultBuiltIn },   // a digit in the prefix
        { "AbcdefghijkZ9!Z9!Z", DefaultPrefix, DefaultBuiltIn },    // too short
        { "AbcdefghijkZ9!Z9 Z9", DefaultPrefix, DefaultBuiltIn },   // a space
    };
    for (const Case& c : cases) {
        // Written before the restart, so that the new service works with the setting of this case.
        m_install.WriteCfgFile("Database.ini", std::string("[Storage]\nKeyParts=") + c.setting + "\n");
        Restart();
        // An index left from a case with another key would be unreadable, and the database would
        // then stay in memory and write nothing.
        fs::remove_all(Db());
        Store(L"a", Json::Value(1), Secret(L"k"));
        const auto cipher = CipherFor(c.prefix + L"k" + c.builtIn);
        // Under any other key DecryptJson gives null, so an object shows that the key was built
        // from these parts.
        EXPECT_TRUE(DecryptJson(ReadBytes(Db() / "Index.sdb"), cipher).isObject()) << c.setting;
        m_service->CloseStorage(L"db", NoOptions);
    }
}

TEST_F(StorageTest, SameSecretRestoresWrongSecretNeverTouchesTheFiles)
{
    Store(L"a", Parse(L"{\"x\": 1}"), Secret(L"k"));
    Restart();
    EXPECT_EQ(m_service->OpenStorageUnit(L"db", L"a", Secret(L"k"))->GetData(), Parse(L"{\"x\": 1}"));

    Restart();
    const auto before = Snapshot(Db());
    // The wrong secret still opens a database, but one that starts empty and lives in memory only.
    auto database = m_service->OpenStorage(L"db", Secret(L"wrong"));
    EXPECT_TRUE(database->GetUnits(Parse(L"{\"HideEmptyUnit\": false}")).isNull());
    // Each kind of change is tried, a set, a removal and a clear, on a name that the files hold
    // and on new ones; none may reach the folder.
    database->OpenUnit(L"a", NoOptions)->SetData(Json::Value(2));
    database->OpenUnit(L"b", NoOptions)->SetData(Json::Value(3));
    database->RemoveUnit(L"a", NoOptions);
    database->Clear(NoOptions);
    database->OpenUnit(L"c", NoOptions)->SetData(Json::Value(4));
    Deliver();
    m_service->CloseStorage(L"db", NoOptions);
    // The last handle goes before the comparison, because closing is another moment at which files
    // could be written.
    database = {};
    EXPECT_EQ(Snapshot(Db()), before);

    Restart();
    EXPECT_EQ(m_service->OpenStorageUnit(L"db", L"a", Secret(L"k"))->GetData(), Parse(L"{\"x\": 1}"));
}

TEST_F(StorageTest, SecretOfAnOpenDatabaseAppliesToLaterWrites)
{
    auto database = Store(L"a", Json::Value(1), Secret(L"k"));
    // Found while the index is still encrypted under "k". The unit keeps its file ID when the
    // secret changes, so the path stays right for the later checks.
    const fs::path file = UnitFile(L"a", L"k");
    const auto unit = database->OpenUnit(L"a", NoOptions);
    // The name is open already, so the same database comes back, now with encryption turned off
    // for what it writes next.
    EXPECT_EQ(m_service->OpenStorage(L"db", Secret(L"")), database);
    unit->SetData(Json::Value(2));
    Deliver();
    EXPECT_EQ(ReadJson(file), Json::Value(2));
    // Options without the member leave the secret as it is.
    m_service->OpenStorage(L"db", Secret(L"k2"));
    m_service->OpenStorage(L"db", NoOptions);
    unit->SetData(Json::Value(3));
    Deliver();
    // Still under "k2": the open with NoOptions in between did not change the secret.
    EXPECT_EQ(DecryptJson(ReadBytes(file), CipherFor(DefaultPrefix + L"k2" + DefaultBuiltIn)), Json::Value(3));
}

TEST_F(StorageTest, RemoveDeletesAtOnceAndNullOrClearWaitForTheFlush)
{
    auto database = Store(L"a", Json::Value(1));
    database->OpenUnit(L"b", NoOptions)->SetData(Json::Value(2));
    database->OpenUnit(L"c", NoOptions)->SetData(Json::Value(3));
    Deliver();
    // The paths are taken now, because UnitFile could not find them once the index has dropped the
    // units.
    const fs::path a = UnitFile(L"a"), b = UnitFile(L"b"), c = UnitFile(L"c");
    ASSERT_TRUE(fs::exists(a) && fs::exists(b) && fs::exists(c));

    database->RemoveUnit(L"a", NoOptions);
    EXPECT_FALSE(fs::exists(a));
    // The file is gone at once, but the index on disk still lists "a" until the next flush writes
    // it.
    EXPECT_EQ(ReadJson(Db() / "Index.sdb").size(), 3u);

    database->OpenUnit(L"b", NoOptions)->SetData(Json::Value());
    EXPECT_TRUE(fs::exists(b));
    Deliver();
    EXPECT_FALSE(fs::exists(b));
    // A unit set to null stays in the index until a load finds no file for it.
    const Json::Value index = ReadJson(Db() / "Index.sdb");
    // The two are "b" and "c": the flush dropped "a", which was removed, but kept "b", which only
    // holds null.
    EXPECT_EQ(index.size(), 2u);

    database->Clear(NoOptions);
    // Setting "d" provides an announcement for Deliver() to handle, and removing it again leaves
    // no unit, so the index written must be an empty object.
    database->OpenUnit(L"d", NoOptions)->SetData(Json::Value(4));
    database->RemoveUnit(L"d", NoOptions);
    Deliver();
    EXPECT_EQ(ReadJson(Db() / "Index.sdb"), Json::Value(Json::objectValue));
    // Clear takes "c" out of the index but leaves its file in the folder.
    EXPECT_TRUE(fs::exists(c));
}

TEST_F(StorageTest, UnitSetNullIsDroppedAtLoadAndTheIndexRewritten)
{
    auto database = Store(L"a", Json::Value(1));
    // A new unit set to null gets an entry in the index but no file, which is the state that the
    // next load has to tidy up.
    database->OpenUnit(L"n", NoOptions)->SetData(Json::Value());
    Deliver();
    EXPECT_EQ(ReadJson(Db() / "Index.sdb").size(), 2u);
    database = {};
    Restart();
    // The open drops "n", as it finds no file for it; the set of "a" then brings the flush that
    // writes the shorter index.
    database = Store(L"a", Json::Value(5));
    EXPECT_EQ(ReadJson(Db() / "Index.sdb"), Parse(L"{\"" + platform::Utf8ToWide(FileIdOf("db", L"a")) + L"\": \"a\"}"));
}

TEST_F(StorageTest, DamagedUnitFilesAreDroppedAndLeftInPlace)
{
    const auto cipher = CipherFor(DefaultPrefix + L"k" + DefaultBuiltIn);
    struct Case {
        const char* what;
        bool secret;
        std::string bytes;
    };
    // The text of the truncated cipher has 8 characters, so 16 bytes that fill one block; cutting
    // at 16 loses the block with the padding. The odd plaintext decrypts well, but 3 bytes are no
    // whole number of UTF-16 units.
    const Case cases[] = {
        { "truncated", false, "{\"x\": " },
        { "not JSON", false, "hello" },
        { "null", false, "null" },
        { "empty", false, "" },
        { "truncated cipher", true, Encrypt(platform::WideToUtf16LE(L"{\"x\":1}\n"), cipher).substr(0, 16) },
        { "not whole blocks", true, std::string(17, 'q') },
        { "odd plaintext", true, Encrypt("abc", cipher) },
        { "cipher of non-JSON", true, Encrypt(platform::WideToUtf16LE(L"hello"), cipher) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Db());
        const std::wstring secret = c.secret ? L"k" : L"";
        const Json::Value options = c.secret ? Secret(secret) : NoOptions;
        auto database = Store(L"good", Json::Value(1), options);
        database->OpenUnit(L"bad", NoOptions)->SetData(Json::Value(2));
        Deliver();
        const fs::path badFile = UnitFile(L"bad", secret);
        // The file is spoiled only after the flush, so the index still names "bad" and the next
        // load has to judge the file by its content.
        WriteBytes(badFile, c.bytes);
        database = {};
        Restart();

        database = m_service->OpenStorage(L"db", options);
        EXPECT_EQ(database->GetUnits(Parse(L"{\"HideEmptyUnit\": false}")), Parse(L"[\"good\"]"));
        // A change to another unit makes the service write the index again, now without "bad".
        database->OpenUnit(L"good", NoOptions)->SetData(Json::Value(3));
        Deliver();
        // Dropping the unit must not delete or overwrite its file: the bytes stay as they were.
        EXPECT_EQ(ReadBytes(badFile), c.bytes);
        // An empty ID means that the index does not list the name.
        EXPECT_TRUE(FileIdIn(Index(secret), L"bad").empty());
        EXPECT_FALSE(FileIdIn(Index(secret), L"good").empty());
        m_service->CloseStorage(L"db", NoOptions);
    }
}

TEST_F(StorageTest, IndexKeepsMembersThatAreNotNames)
{
    Store(L"a", Json::Value(1));
    Json::Value index = ReadJson(Db() / "Index.sdb");
    // An entry names a unit only if its value is text, so an object and a number must be passed
    // over at load and yet written back.
    index[L"odd"] = Parse(L"{\"k\": [1]}");
    index[L"num"] = Json::Value(7);
    WriteBytes(Db() / "Index.sdb", platform::WideToUtf8(index.toStyledString()));
    Restart();
    auto database = m_service->OpenStorage(L"db", NoOptions);
    EXPECT_EQ(database->GetUnits(NoOptions), Parse(L"[\"a\"]"));
    // The set forces a new index to be written, without which the checks below would only read the
    // one made by hand.
    database->OpenUnit(L"b", NoOptions)->SetData(Json::Value(2));
    Deliver();
    const Json::Value written = ReadJson(Db() / "Index.sdb");
    EXPECT_EQ(written[L"odd"], Parse(L"{\"k\": [1]}"));
    EXPECT_EQ(written[L"num"], Json::Value(7));
    // The four members are "a", "b", "odd" and "num".
    EXPECT_EQ(written.size(), 4u);
}

// An index is a file on disk: an ID that leads out of the folder names no unit, so its file is
// neither read nor, when the unit is removed, deleted; the entry stays as it was.
TEST_F(StorageTest, FileIdsThatLeaveTheFolderNameNoUnit)
{
    Store(L"a", Json::Value(1));
    // Beside the database's folder, where the ID "../outside" with ".sdb" added would lead.
    const fs::path outside = Db().parent_path() / "outside.sdb";
    WriteBytes(outside, "{\"x\": 1}");
    Json::Value index = ReadJson(Db() / "Index.sdb");
    index[L"../outside"] = Json::Value(L"b");
    WriteBytes(Db() / "Index.sdb", platform::WideToUtf8(index.toStyledString()));
    Restart();
    auto database = m_service->OpenStorage(L"db", NoOptions);
    EXPECT_EQ(database->GetUnits(NoOptions), Parse(L"[\"a\"]"));
    // RemoveUnit deletes a unit's file at once, so this is the call that would reach the outside
    // file if "b" were taken for a unit.
    database->RemoveUnit(L"b", NoOptions);
    database->OpenUnit(L"c", NoOptions)->SetData(Json::Value(3));
    Deliver();
    EXPECT_EQ(ReadBytes(outside), "{\"x\": 1}");
    EXPECT_EQ(ReadJson(Db() / "Index.sdb")[L"../outside"], Json::Value(L"b"));
}

TEST_F(StorageTest, UnreadableIndexLeavesTheDatabaseInMemory)
{
    // An array, an object cut short, a plain text and an empty file: an index counts as readable
    // only if it parses as an object.
    const char* indexes[] = { "[1, 2]", "{\"a\": ", "\"text\"", "" };
    for (const char* bytes : indexes) {
        SCOPED_TRACE(bytes);
        fs::remove_all(Db());
        Store(L"a", Json::Value(1));
        WriteBytes(Db() / "Index.sdb", bytes);
        Restart();
        const auto before = Snapshot(Db());
        auto database = m_service->OpenStorage(L"db", NoOptions);
        EXPECT_TRUE(database->GetUnits(NoOptions).isNull());
        const auto unit = database->OpenUnit(L"b", NoOptions);
        unit->SetData(Json::Value(2));
        Deliver();
        // The database is fully usable in memory; only its files are left alone, even by the
        // delivery above.
        EXPECT_EQ(unit->GetData(), Json::Value(2));
        EXPECT_EQ(database->GetUnits(NoOptions), Parse(L"[\"b\"]"));
        m_service->CloseStorage(L"db", NoOptions);
        // Releasing the database may write, so the folder is compared only after that.
        database = {};
        EXPECT_EQ(Snapshot(Db()), before);
    }
}

TEST_F(StorageTest, NamesThatLeaveTheStorageFolderGiveNothing)
{
    // Relative steps, an empty name, an absolute path and both kinds of slash are refused, for the
    // database and for the call that opens a unit directly.
    for (const wchar_t* name : { L"..", L".", L"", L"/abs", L"a/b", L"a\\b", L"../x" }) {
        EXPECT_FALSE(m_service->OpenStorage(name, NoOptions)) << name;
        EXPECT_FALSE(m_service->OpenStorageUnit(name, L"u", NoOptions)) << name;
    }
    EXPECT_TRUE(m_service->OpenStorage(L"期权自定义策略", NoOptions));
    // Opening alone makes the folder, before any unit is set.
    EXPECT_TRUE(fs::is_directory(StorageFolder("期权自定义策略")));
    EXPECT_FALSE(fs::exists(UserFolder() / "x"));
}

TEST_F(StorageTest, WithoutUserFolderTheRootFolderHoldsStorage)
{
    // The getter gives no folder, so the service falls back to the root of the installation.
    Handle<DatabaseService> service(new DatabaseService([] { return std::wstring(); }));
    service->OnStart();
    EXPECT_TRUE(service->OpenStorage(L"db", NoOptions));
    EXPECT_TRUE(fs::is_directory(m_install.Root() / "Storage" / "db"));
    service->OnStop();
}

TEST_F(StorageTest, AnnouncementsThatNameNoOpenStorageAreIgnored)
{
    auto database = m_service->OpenStorage(L"db", NoOptions);
    // The unit is opened but not set, so the only announcements handled below are those posted by
    // hand.
    const auto unit = database->OpenUnit(L"a", NoOptions);
    // Each body fails in one way: no unit, no database, no type, the type of a memory database, a
    // name that is not text, a database that is not open, or no object at all.
    const wchar_t* bodies[] = {
        L"{\"DBType\": \"Storage\", \"DBName\": \"db\"}",
        L"{\"DBType\": \"Storage\", \"UnitName\": \"a\"}",
        L"{\"DBName\": \"db\", \"UnitName\": \"a\"}",
        L"{\"DBType\": \"MemDB\", \"DBName\": \"db\", \"UnitName\": \"a\"}",
        L"{\"DBType\": \"Storage\", \"DBName\": 5, \"UnitName\": \"a\"}",
        L"{\"DBType\": \"Storage\", \"DBName\": \"other\", \"UnitName\": \"a\"}",
        L"[1]",
        L"null",
    };
    for (const wchar_t* body : bodies) m_kit.normal->Post(10000002, Parse(body), nullptr);
    Deliver();
    // Had one body been taken for a change of "a", the flush would have made the index.
    EXPECT_FALSE(fs::exists(Db() / "Index.sdb"));
    const auto before = m_kit.container->Keys();

    // A late announcement of a closed database does not open it again.
    unit->SetData(Json::Value(2));
    // Closed before the delivery, so the announcement of the set above arrives when its database
    // is no longer open.
    m_service->CloseStorage(L"db", NoOptions);
    database = {};
    const auto closedIndex = ReadBytes(Db() / "Index.sdb");
    Deliver();
    // One key fewer, that of the closed database; had the announcement opened it again, the count
    // would be the same as before.
    EXPECT_EQ(m_kit.container->Keys().size(), before.size() - 1);
    EXPECT_EQ(ReadBytes(Db() / "Index.sdb"), closedIndex);
}

TEST_F(StorageTest, FailedWritesAreMadeByTheNextFlush)
{
    auto database = Store(L"a", Json::Value(1));
    // Looked up before the folder is blocked, since for root the index itself gives way to a
    // folder.
    const std::string aFile = FileIdOf("db", L"a") + ".sdb";
    // Writes into the folder fail while it is read-only; root writes anyway, so then a folder
    // stands where each file would go.
    const bool root = ::geteuid() == 0;
    // Turns the write failure on or off. As root, switching it off removes the folders and leaves
    // neither file behind, so the next flush has to write both again.
    const auto block = [&](bool on) {
        if (!root) {
            fs::permissions(Db(), on ? fs::perms(0555) : fs::perms(0755));
            return;
        }
        for (const fs::path& path : { Db() / "Index.sdb", Db() / aFile }) {
            fs::remove_all(path);
            if (on) fs::create_directory(path);
        }
    };
    block(true);
    database->OpenUnit(L"a", NoOptions)->SetData(Json::Value(2));
    database->OpenUnit(L"b", NoOptions)->SetData(Json::Value(3));
    Deliver();
    block(false);

    // Only "c" changes here, yet its flush must also make up for "a", "b" and the index, which the
    // blocked one could not write.
    database->OpenUnit(L"c", NoOptions)->SetData(Json::Value(4));
    Deliver();
    const Json::Value index = ReadJson(Db() / "Index.sdb");
    EXPECT_EQ(index.size(), 3u);
    EXPECT_EQ(ReadJson(Db() / aFile), Json::Value(2));
    EXPECT_EQ(ReadJson(UnitFile(L"b")), Json::Value(3));
}

TEST_F(StorageTest, ClosingWritesWhatWasMarkedOnceTheLastHandleGoes)
{
    auto database = m_service->OpenStorage(L"db", NoOptions);
    database->OpenUnit(L"a", NoOptions)->SetData(Json::Value(1));
    database->OpenUnit(L"b", NoOptions)->SetData(Json::Value(2));
    // Marks "a" directly, without handling any announcement, so "b" has a new value but is not
    // marked.
    Handle<Veko::Platform::Storage>::DynamicCast(database)->MarkUnitChanged(L"a");
    m_service->CloseStorage(L"db", NoOptions);
    // Closing takes the database from the service, but the handle held here keeps it alive, and it
    // writes only when that goes.
    EXPECT_FALSE(fs::exists(Db() / "Index.sdb"));
    database = {};
    // The announcements of both sets are still waiting; they now name a closed database and must
    // not cause "b" to be written.
    Deliver();
    // The index lists both units, although only the marked one has a file.
    EXPECT_EQ(ReadJson(Db() / "Index.sdb").size(), 2u);
    EXPECT_EQ(ReadJson(UnitFile(L"a")), Json::Value(1));
    EXPECT_FALSE(fs::exists(UnitFile(L"b")));
}

namespace {

// Keeps what is written into the host's log.
class RecordingLog : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogServiceI {
public:
    // The service name must be the one that the lookup of L"Log" at the end of the next test leads
    // to.
    RecordingLog() : ServiceInterface(L"Veko.Platform.Service.Log", 1) {}
    std::vector<std::wstring> lines;

    int CreateLogger(const Json::Value&) override { return 0; }
    void WriteLog(int, unsigned char, int, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void CloseLogger(int) override {}
    unsigned char GetLogLevel(int) override { return 0; }
    void StartOrderTrace() override {}
    void StopOrderTrace() override {}
    void SaveOrderTrace(const wchar_t*) override {}
    void AddOrderTraceNode(int, int, int) override {}
    void AddOrderTraceRecord(int, const Veko::Interface::OrderTraceInfo&) override {}
    void Reserved9(std::int32_t, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void WriteToSystemLog(int, const std::wstring& text, const std::wstring&, const std::wstring& module) override
    {
        // The module goes in front, so one line lets a test check both who wrote it and what it
        // says.
        lines.push_back(module + L": " + text);
    }
};

}  // namespace

TEST_F(StorageTest, UnreadableIndexIsLogged)
{
    Store(L"a", Json::Value(1));
    // Valid JSON but not an object, so the index is refused although it parses.
    WriteBytes(Db() / "Index.sdb", "[]");
    Restart();
    Handle<componenttest::CountingAPIMgr> registry(new componenttest::CountingAPIMgr(*m_kit.container));
    m_kit.container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    Handle<RecordingLog> log(new RecordingLog);
    // The log must be registered before the open below, because the index is read, and its failure
    // logged, at that moment.
    registry->RegisterAPI(log);

    m_service->OpenStorage(L"db", NoOptions);
    ASSERT_EQ(log->lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the module's name.
    EXPECT_EQ(log->lines[0].rfind(L"Database: ", 0), 0u);
    EXPECT_NE(log->lines[0].find(L"\"db\""), std::wstring::npos);
    // Reading it fine logs nothing.
    m_service->OpenStorage(L"other", NoOptions);
    EXPECT_EQ(log->lines.size(), 1u);

    // The log getter keeps the fake while the container runs; let it go.
    m_kit.container->running = false;
    // Called for its effect only: it finds the container not running and lets go of the handle it
    // kept. The flag is set back afterwards, as what follows in the fixture expects a running
    // container.
    Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    m_kit.container->running = true;
}

}  // namespace storage_test
