// The remote logger: its key, its uploads through the default quote session, the pause after
// a failed send, and the records as the quote server reads them.
#include <gtest/gtest.h>

#include <fstream>

#include "../../../quotecom/tests/qsession/qsession_support.h"
#include "log/LoggerMgr.h"
#include "log/XLoggerRemote.h"
#include "quote/remote_log_reader.h"
#include "sdk/codec/base64.h"
#include "sdk/component/SessionMgrI.h"

using namespace qsessiontest;
using Veko::Log::XLoggerRemote;

namespace {

constexpr int kLogId = 1000001;

// A quote session whose uploads answer from a script; "Result" true unless told otherwise.
class ScriptedSession : public Veko::QuoteCom::QuoteSession {
public:
    // The logger uploads while the test thread reads, so the list is guarded by the lock. A
    // request is stored before its answer is chosen, which makes refused attempts count too.
    Json::Value Do(const Json::Value& input) override
    {
        std::lock_guard<std::mutex> guard(lock);
        requests.push_back(input);
        Json::Value answer(Json::objectValue);
        answer[L"Result"] = refuse.load() == 0;
        answer[L"ErrCode"] = refuse.load();
        return answer;
    }
    std::vector<Json::Value> Requests()
    {
        std::lock_guard<std::mutex> guard(lock);
        return requests;
    }
    std::mutex lock;
    std::vector<Json::Value> requests;
    // Zero accepts. Another value refuses and goes back as ErrCode, which the logger puts in its
    // report, as 31 does in the retry test. Atomic because the test sets it from a thread other
    // than the uploading one.
    std::atomic<int> refuse { 0 };
};

// GetSession and FindSessionByType ignore their arguments and give the default session. That
// handle stays empty until SetDefaultSession is called, which is how a test begins without a
// session.
class OneSessionMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::SessionMgrI {
public:
    OneSessionMgr() : ServiceInterface(L"Veko.Platform.Service.QuoteSessionMgr", 1) { }
    using SessionHandle = Handle<Veko::Interface::SessionI>;

    void DestroySession(const Json::Value&) override { }
    SessionHandle CreateSession(const Json::Value&) override { return {}; }
    void SetDefaultSession(const SessionHandle& s, const Json::Value&) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_session = s;
    }
    SessionHandle GetDefaultSession() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_session;
    }
    SessionHandle GetSession(const Json::Value&) override { return GetDefaultSession(); }
    Json::Value GetSessionList() override { return Json::Value(Json::arrayValue); }
    SessionHandle FindSessionByType(const std::wstring&) override { return GetDefaultSession(); }

private:
    std::mutex m_lock;
    SessionHandle m_session;
};

class RemoteLogger : public ::testing::Test {
protected:
    // Registers the session manager before a test body makes a logger, with no session in it yet.
    // The key is a copy in a folder of the test's own, so a test can put broken or altered keys
    // beside it.
    RemoteLogger()
    {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/vekoremote-XXXXXX";
        folder = ::mkdtemp(pattern);
        keyFile = folder + "/vktrade.dat";
        Save(keyFile, ShippedKey());
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(sessions.get()));
    }
    ~RemoteLogger() override
    {
        if (scripted) scripted->Dispose();
        std::filesystem::remove_all(folder);
    }

    static std::string ShippedKey()
    {
        std::ifstream in(std::string(VEKO_SOURCE_DIR) + "/services/cfg/vktrade.dat", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Save(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    // With Sync false the logger sends from its queue on its own; the full-queue tests set it to
    // true to keep the records there. Records of level 1 and 200 still go up under Level 0.
    Json::Value Config(const std::string& key)
    {
        Json::Value config(Json::objectValue);
        config[L"Id"] = kLogId;
        config[L"Local"] = false;
        config[L"Sync"] = false;
        config[L"Level"] = 0;
        config[L"PublicKey"] = platform::Utf8ToWide(key);
        return config;
    }
    void UseScriptedSession()
    {
        scripted = new ScriptedSession;
        sessions->SetDefaultSession(Handle<Veko::Interface::SessionI>(scripted.get()), Json::Value());
    }
    static void Resume(XLoggerRemote& logger)
    {
        // The pair 4, 5 resumes the logger while 0, 1 leaves it paused; 5 is also the status the
        // simulator test waits for after the login.
        Veko::Interface::SessionStatusRecord active { Json::Value(), L"QuoteSession", 4, 5 };
        logger.OnHPMsg(Veko::Interface::MsgSessionStatus, &active, Json::Value());
    }
    std::vector<std::wstring> Reports() { return stage.log->Lines(L"XLoggerRemote", 1000); }
    std::size_t FailurePosts()
    {
        std::lock_guard<std::mutex> guard(stage.hp->lock);
        std::size_t n = 0;
        // The message carries the log id in the pointer value itself, so it is compared as a
        // number and not dereferenced. A match adds one, as true counts as 1.
        for (const auto& c : stage.hp->calls)
            n += c.msgId == Veko::Log::MsgRemoteLogUploadFailed &&
                 reinterpret_cast<std::uintptr_t>(c.data) == static_cast<std::uintptr_t>(kLogId);
        return n;
    }

    // Declared first and so destroyed last: the handles below, the registered session manager
    // among them, are released while the stage still exists.
    SessionStage stage;
    Handle<OneSessionMgr> sessions { new OneSessionMgr };
    Handle<ScriptedSession> scripted;
    std::string folder;
    std::string keyFile;
};

TEST_F(RemoteLogger, KeyFileGivesOneVersionForEitherLineEnd)
{
    std::string crlf;
    for (char c : ShippedKey()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Save(folder + "/crlf.dat", crlf);
    XLoggerRemote lf(Config(keyFile));
    XLoggerRemote dos(Config(folder + "/crlf.dat"));
    ASSERT_EQ(lf.Open(), 0);
    ASSERT_EQ(dos.Open(), 0);
    EXPECT_FALSE(lf.KeyVersion().empty());
    EXPECT_EQ(lf.KeyVersion(), dos.KeyVersion());
    // Each logger wraps a key of its own.
    EXPECT_NE(lf.EncryptedKey(), dos.EncryptedKey());
    // RSA output is as long as the modulus, so 256 bytes mean a 2048-bit key.
    EXPECT_EQ(Veko::Utility::Base64DecodeBytes(lf.EncryptedKey()).size(), 256u);
}

TEST_F(RemoteLogger, UnusableKeyFilesRefuseToOpen)
{
    const std::string missing = folder + "/missing.dat";
    XLoggerRemote none(Config(missing));
    // Open gives -1 for a file that cannot be read and -2 for one that is read but holds no usable
    // key.
    EXPECT_EQ(none.Open(), -1);
    Save(folder + "/text.dat", "not a key\n");
    XLoggerRemote text(Config(folder + "/text.dat"));
    EXPECT_EQ(text.Open(), -2);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], L"常规|读公钥文件出错, LogID:1000001, File:" + platform::Utf8ToWide(missing));
    EXPECT_EQ(reports[1], L"常规|RSA公钥加密出错, LogID:1000001");

    // The manager makes no logger of such a configuration.
    Veko::Log::LoggerMgr manager;
    EXPECT_EQ(manager.CreateLogger(Config(missing)), 0);
    EXPECT_EQ(manager.CreateLogger(Config(keyFile)), kLogId);
    manager.CloseLogger(kLogId);
}

TEST_F(RemoteLogger, UploadsEveryRecordInOrderWithoutLevelFilter)
{
    UseScriptedSession();
    XLoggerRemote logger(Config(keyFile));
    ASSERT_EQ(logger.Open(), 0);
    logger.Write(200, 3, L"Mod", L"first", L"");
    logger.Write(1, 3, L"Mod", L"second", L"x");
    ASSERT_TRUE(WaitUntil([&] { return scripted->Requests().size() == 2; }));
    logger.Close();

    const auto requests = scripted->Requests();
    const Json::Value& first = requests[0];
    EXPECT_EQ(first[L"Function"].asString(), L"UploadRemoteLog");
    EXPECT_EQ(first[L"Option"][L"Sync"], Json::Value(true));
    EXPECT_EQ(first[L"Option"][L"Timeout"].asInt(), 5000);
    EXPECT_EQ(first[L"LogID"].asUInt(), static_cast<unsigned>(kLogId));
    EXPECT_EQ(first[L"EncryptedKey"].asString(), logger.EncryptedKey());
    EXPECT_EQ(first[L"PublicKeyVer"].asString(), logger.KeyVersion());
    // Encrypt off: the plain record body.
    const auto body = Veko::Utility::Base64DecodeBytes(first[L"Content"].asString());
    Veko::Log::LogRecord record;
    record.level = 200;
    record.tag = 3;
    record.module = L"Mod";
    record.text = L"first";
    // Its time and thread need not match those of the uploaded record, so just the length and the
    // bytes from 16 on are compared: 8 for the time, 4 for the process and 4 for the thread come
    // before.
    const std::string expected = record.Serialize();
    ASSERT_EQ(body.size(), expected.size());
    // Time, process and thread lead the body; level, tag and the texts follow.
    EXPECT_EQ(std::string(body.begin() + 16, body.end()), expected.substr(16));
    EXPECT_NE(requests[1][L"Content"], first[L"Content"]);
}

TEST_F(RemoteLogger, RefusedRecordIsRetriedReportedAndSentFirstAfterResume)
{
    UseScriptedSession();
    scripted->refuse = 31;
    XLoggerRemote logger(Config(keyFile));
    ASSERT_EQ(logger.Open(), 0);
    logger.Write(1, 1, L"M", L"one", L"");
    logger.Write(1, 1, L"M", L"two", L"");
    ASSERT_TRUE(WaitUntil([&] { return logger.IsPaused(); }));
    // With no SendRetryNbr set, the first record is tried three times and then the logger pauses,
    // with the second still in the queue. Each attempt leaves a report, but the failure message is
    // posted once for the pause.
    EXPECT_EQ(scripted->Requests().size(), 3u);
    EXPECT_EQ(Reports(), std::vector<std::wstring>(3, L"常规|上传远程日志出错，错误码: 31"));
    EXPECT_EQ(FailurePosts(), 1u);

    // Uploads must be accepted again before resuming, or the retry would be refused with 31 once
    // more.
    scripted->refuse = 0;
    Resume(logger);
    ASSERT_TRUE(WaitUntil([&] { return scripted->Requests().size() == 5; }));
    const auto requests = scripted->Requests();
    // Requests 0 to 2 are the refused attempts, 3 is the retry after the pause and 4 the second
    // record. The body holds the record's time, so equal Content shows that the kept record itself
    // was sent again.
    EXPECT_EQ(requests[3][L"Content"], requests[0][L"Content"]);
    EXPECT_NE(requests[4][L"Content"], requests[0][L"Content"]);
    logger.Close();
}

TEST_F(RemoteLogger, NoSessionPausesWithoutReport)
{
    Json::Value config = Config(keyFile);
    config[L"SendRetryNbr"] = 0;
    XLoggerRemote logger(config);
    ASSERT_EQ(logger.Open(), 0);
    logger.Write(1, 1, L"M", L"waiting", L"");
    ASSERT_TRUE(WaitUntil([&] { return logger.IsPaused(); }));
    // A missing session is no refusal by the server, so it leaves neither a report nor a failure
    // message.
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(FailurePosts(), 0u);

    // Another state does not resume; the active state does, with the same record.
    Veko::Interface::SessionStatusRecord connecting { Json::Value(), L"QuoteSession", 0, 1 };
    logger.OnHPMsg(Veko::Interface::MsgSessionStatus, &connecting, Json::Value());
    EXPECT_TRUE(logger.IsPaused());
    UseScriptedSession();
    scripted->refuse = 8;
    Resume(logger);
    // The logger was paused before Resume too, and a request is recorded before its refusal is
    // handled, so it takes both conditions to mark the end of the attempt.
    ASSERT_TRUE(WaitUntil([&] { return logger.IsPaused() && scripted->Requests().size() == 1; }));
    // One attempt at least, then the failure message.
    EXPECT_EQ(FailurePosts(), 1u);
    logger.Close();
}

TEST_F(RemoteLogger, FullQueueDropsNewRecordsWithOneReport)
{
    Json::Value config = Config(keyFile);
    config[L"Sync"] = true;  // nothing drains the queue
    XLoggerRemote logger(config);
    ASSERT_EQ(logger.Open(), 0);
    // The first Capacity records fill the queue and the last two find it full: two drops, but a
    // single report.
    for (std::size_t i = 0; i < Veko::Log::RecordQueue::Capacity + 2; ++i) logger.Write(1, 1, L"M", L"r", L"");
    EXPECT_EQ(logger.Dropped(), 2u);
    EXPECT_EQ(Reports().size(), 1u);
}

// A line given as parts goes up as the record of the line written whole, without level filter,
// and a full queue drops it as it drops a whole line.
TEST_F(RemoteLogger, LinesGivenAsPartsGoUpAsWholeLinesAndAreDroppedAsThey)
{
    Json::Value record(Json::objectValue);
    record[L"63"] = L"螺纹钢2705";
    // The largest signed 64-bit value does not fit a double exactly, so a line made by way of a
    // double would differ in its digits.
    record[L"130"] = Json::Value(Json::Int64 { 9223372036854775807 });
    const auto parts = [&record] {
        Veko::Interface::LogLineParts made;
        made.Add(L"闪电下单").Add(std::wstring(L"：撤单")).Extra().Add(record).OneLineExtra();
        return made;
    };
    {
        UseScriptedSession();
        XLoggerRemote logger(Config(keyFile));
        ASSERT_EQ(logger.Open(), 0);
        logger.WriteParts(200, 3, L"Mod", parts());
        // The panel's line as it was made whole: the writer's trailing line break dropped.
        std::wstring extra = record.toFastString();
        while (!extra.empty() && (extra.back() == L'\n' || extra.back() == L'\r')) extra.pop_back();
        logger.Write(200, 3, L"Mod", L"闪电下单：撤单", extra);
        ASSERT_TRUE(WaitUntil([&] { return scripted->Requests().size() == 2; }));
        logger.Close();
        const auto requests = scripted->Requests();
        const auto partsBody = Veko::Utility::Base64DecodeBytes(requests[0][L"Content"].asString());
        const auto wholeBody = Veko::Utility::Base64DecodeBytes(requests[1][L"Content"].asString());
        ASSERT_EQ(partsBody.size(), wholeBody.size());
        // Past the time, process and thread: level, tag and the texts.
        EXPECT_EQ(std::string(partsBody.begin() + 16, partsBody.end()), std::string(wholeBody.begin() + 16, wholeBody.end()));
    }
    Json::Value config = Config(keyFile);
    config[L"Sync"] = true;  // nothing drains the queue
    XLoggerRemote logger(config);
    ASSERT_EQ(logger.Open(), 0);
    // The queue is now exactly full, so the line given as parts is the first one over and must be
    // counted as one drop.
    for (std::size_t i = 0; i < Veko::Log::RecordQueue::Capacity; ++i) logger.Write(1, 1, L"M", L"r", L"");
    logger.WriteParts(1, 1, L"M", parts());
    EXPECT_EQ(logger.Dropped(), 1u);
}

// Through a quote session to the simulator, which unwraps the key and deciphers the record.
TEST_F(RemoteLogger, SimulatorReadsTheEncipheredRecord)
{
    ASSERT_TRUE(stage.StartSim());
    Veko::QuoteCom::ConnectMgr::Instance().Start();
    Handle<Veko::QuoteCom::QuoteSession> session(new Veko::QuoteCom::QuoteSession);
    session->SetDecoders(SimDecoders());
    // Here a session exists but is not logged in, which pauses the logger just as having none
    // does.
    sessions->SetDefaultSession(Handle<Veko::Interface::SessionI>(session.get()), Json::Value());

    Json::Value config = Config(keyFile);
    config[L"Encrypt"] = true;
    {
        XLoggerRemote logger(config);
        ASSERT_EQ(logger.Open(), 0);
        logger.Write(5, 2, L"Panel", L"远程记录", L"extra");
        // The session is down: the logger pauses until it is active.
        ASSERT_TRUE(WaitUntil([&] { return logger.IsPaused(); }));

        Json::Value settings(Json::objectValue);
        settings[L"Address"] = L"127.0.0.1";
        settings[L"Port"] = stage.quoteSim->Port();
        settings[L"PushPort"] = stage.quoteSim->PushPort();
        settings[L"Username"] = L"u";
        ASSERT_TRUE(session->Login(settings));
        // A true answer from Login is not taken as an active session; the status is waited for
        // before the logger is told to go on.
        ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; }));
        Resume(logger);
        ASSERT_TRUE(WaitUntil([&] {
            for (const auto& e : stage.quoteSim->Log()->Snapshot())
                if (e.type == 194) return true;
            return false;
        }));
        logger.Close();
    }
    sim::LoggedRequest upload;
    for (const auto& e : stage.quoteSim->Log()->Snapshot())
        if (e.type == 194) upload = e;
    sim::BodyFields fields;
    std::string body;
    // Joins the logged fields into the text that Parse takes: field 1 with the value 1000001 gives
    // 1=1000001, and each later field puts a bar before itself.
    for (const auto& [number, value] : upload.fields) body += (body.empty() ? "" : "|") + std::to_string(number) + "=" + value;
    ASSERT_TRUE(fields.Parse(body));
    EXPECT_EQ(fields.Get(1), std::optional<std::string>(std::to_string(kLogId)));
    // The private key from the source tree must belong to the shipped public key, or the wrapped
    // key cannot be opened. The IV is handed in from the settings and not read from the upload.
    const auto plain = sim::quote::ReadRemoteLogBody(fields, sim::quote::RemoteLogPrivateKeyPem(VEKO_SOURCE_DIR), true,
                                                      Veko::Log::LogCipherKey::FromSettings().iv);
    ASSERT_TRUE(plain);
    Veko::Log::LogRecord record;
    record.level = 5;
    record.tag = 2;
    record.module = L"Panel";
    record.text = L"远程记录";
    record.extra = L"extra";
    const std::string expected = record.Serialize();
    ASSERT_EQ(plain->size(), expected.size());
    EXPECT_EQ(plain->substr(16), expected.substr(16));

    // The logger's scope has ended, so it uploads nothing more. The session goes first, then the
    // connection manager, then the simulator at the other end.
    session->Logout(Json::Value());
    session->Dispose();
    Veko::QuoteCom::ConnectMgr::Instance().Stop();
    stage.quoteSim->Stop();
}

}  // namespace
