// The F10 fetch against `vksim info --clock manual` as a program on 127.0.0.1: the request
// texts as its log keeps them, the proxy, and the answers that must fail and keep the earlier
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "F10Stage.h"
#include "f10/F10Files.h"
#include "f10/F10Servers.h"
#include "f10/HttpGetToFile.h"
#include "platform/codec.h"
#include "support/InfoSimulator.h"

namespace httpgettofiletest {

using zrfunc::GetF10ServerSettings;
using zrfunc::HttpGetToFile;

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// a test that compares against an earlier file first asserts that it is not empty.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The log keeps the query as a list of key and value pairs, so the order and any repeated key
// survive, which an object keyed by name would lose.
std::vector<std::string> Keys(const Json::Value& request)
{
    std::vector<std::string> keys;
    for (const Json::Value& pair : request[L"query"]) keys.push_back(zrfunctest::InfoSimulator::LoggedBytes(pair[0u]));
    return keys;
}

// Returns the value of the first pair with this key. "?" marks an absent key, so that it differs
// from a key sent with an empty value.
std::string Query(const Json::Value& request, const std::string& key)
{
    for (const Json::Value& pair : request[L"query"])
        if (zrfunctest::InfoSimulator::LoggedBytes(pair[0u]) == key) return zrfunctest::InfoSimulator::LoggedBytes(pair[1u]);
    return "?";
}

// Fixture that runs the real fetch against the simulator. Index and page requests are stored in
// the same output file, so a test has to read the result of one fetch before it starts the next.
class F10Fetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running. The settings are loaded
        // only once the simulator is ready.
        ASSERT_TRUE(sim.Ready());
        ASSERT_TRUE(zrfunc::LoadF10ServerSettings());
        // Both path builders call at(2000), which would throw without this entry.
        ASSERT_TRUE(GetF10ServerSettings().marketMap.count(2000));
        // The output folder has to exist before FolderFiles can list it.
        std::filesystem::create_directories(Out().parent_path());
    }
    std::string IndexPath(const std::wstring& code = L"rb2705") const
    {
        return zrfunc::F10RequestPath(GetF10ServerSettings(), "idx", GetF10ServerSettings().marketMap.at(2000), code,
                                      std::nullopt);
    }
    std::string PagePath(int no) const
    {
        return zrfunc::F10RequestPath(GetF10ServerSettings(), "txt", GetF10ServerSettings().marketMap.at(2000), L"rb2705", no);
    }
    // The folder name is chosen by the fixture and does not come from F10CacheFolder; the fetch
    // takes whatever output path it is given.
    std::filesystem::path Out() const { return folder.Root() / "Data" / "2000" / "Base" / "rb27" / "F10_tit.ids"; }
    bool Fetch(const std::string& path, int timeoutMs = zrfunc::F10IndexTimeoutMs)
    {
        return HttpGetToFile(GetF10ServerSettings().address, path, Out().wstring(), timeoutMs);
    }
    // Nothing but the output beside it: no temporary file is left behind.
    std::vector<std::string> FolderFiles() const
    {
        // Directory order is unspecified. That does no harm here, since the expected list has a
        // single name.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Out().parent_path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Declared before sim because the simulator is started in this folder's scratch directory.
    // Destruction runs the other way, so the simulator goes first.
    f10test::F10Folder folder { "f10_fetch" };
    zrfunctest::InfoSimulator sim { folder.scratch.Path(), { "--clock", "manual" } };
};

TEST_F(F10Fetch, TheIndexAndThePageRequestsCarryTheirKeysInOrder)
{
    // With an empty user or license the request could carry its keys without showing that a real
    // value travels.
    ASSERT_FALSE(GetF10ServerSettings().user.empty());
    ASSERT_FALSE(GetF10ServerSettings().license.empty());
    ASSERT_TRUE(Fetch(IndexPath()));
    // The index must be parsed here, because the page fetch below replaces the same file.
    const auto titles = zrfunc::ReadF10TitleIndex(Out().wstring());
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->size(), 6u);
    ASSERT_TRUE(Fetch(PagePath(3), zrfunc::F10PageTimeoutMs));
    const auto page = zrfunc::ReadF10Page(Out().wstring());
    ASSERT_TRUE(page);
    EXPECT_NE(page->find(L"保证金"), std::wstring::npos);

    const auto requests = sim.WaitForRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    const std::vector<std::string> index { "user", "license", "type", "subtype", "market", "code" };
    EXPECT_EQ(Keys(requests[0]), index);
    // A page request is the index request with "no" added at the end.
    std::vector<std::string> pageKeys = index;
    pageKeys.push_back("no");
    EXPECT_EQ(Keys(requests[1]), pageKeys);
    EXPECT_EQ(Query(requests[0], "user"), platform::WideToUtf8(GetF10ServerSettings().user));
    EXPECT_EQ(Query(requests[0], "type"), "idx");
    EXPECT_EQ(Query(requests[0], "subtype"), "0");
    EXPECT_EQ(Query(requests[0], "code"), "rb2705");
    EXPECT_EQ(Query(requests[1], "type"), "txt");
    EXPECT_EQ(Query(requests[1], "no"), "3");
    EXPECT_EQ(zrfunctest::InfoSimulator::LoggedBytes(requests[0][L"form"]), "origin");
    EXPECT_EQ(zrfunctest::InfoSimulator::LoggedBytes(requests[0][L"method"]), "GET");
    const auto headers = zrfunctest::InfoSimulator::Headers(requests[0]);
    // The headers are compared as an ordered list, so a changed order, an extra header or a
    // missing one fails.
    const std::vector<std::pair<std::string, std::string>> expected {
        { "Accept", "*/*" }, { "Accept-Language", "zh-cn" },
        { "User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)" },
        { "Host", platform::WideToUtf8(GetF10ServerSettings().address) }, { "Connection", "Keep-Alive" } };
    EXPECT_EQ(headers, expected);
    EXPECT_EQ(FolderFiles(), std::vector<std::string> { "F10_tit.ids" });
}

TEST_F(F10Fetch, AQueryValueCannotReshapeTheRequest)
{
    // A code with CR/LF, "&" and "#" travels as one value.
    EXPECT_FALSE(Fetch(IndexPath(L"rb27\r\nX: y&no=1#z"))) << "no such instrument: 404";
    const auto requests = sim.WaitForRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    // Still six keys: the "no=1" inside the code has not become a key of its own, and the CR LF
    // has not begun a header.
    EXPECT_EQ(Keys(requests[0]), (std::vector<std::string> { "user", "license", "type", "subtype", "market", "code" }));
    EXPECT_EQ(Query(requests[0], "code"), "rb27\r\nX: y&no=1#z");
}

TEST_F(F10Fetch, TheProxyGetsTheAbsoluteFormAndWithoutItTheAddressTheOriginForm)
{
    const std::wstring address = GetF10ServerSettings().address;
    // The simulator's own port is used for the proxy, so the same program answers both as server
    // and as proxy. The address must contain a colon: without one, npos + 1 is 0 and the whole
    // address would be taken as the port.
    const std::wstring port = address.substr(address.find(L':') + 1);
    f10test::F10Folder::SetProxy(1, L"127.0.0.1:" + port);
    // The host is not resolved when a proxy takes the request.
    ASSERT_TRUE(HttpGetToFile(L"f10.invalid", IndexPath(), Out().wstring(), 3000));
    // The proxy address stays set and just the switch is turned off, so the switch alone must
    // decide.
    f10test::F10Folder::SetProxy(0, L"127.0.0.1:" + port);
    ASSERT_TRUE(Fetch(IndexPath()));
    // A proxy named without a port is none.
    f10test::F10Folder::SetProxy(1, L"127.0.0.1");
    ASSERT_TRUE(Fetch(IndexPath()));

    const auto requests = sim.WaitForRequests(3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(zrfunctest::InfoSimulator::LoggedBytes(requests[0][L"form"]), "absolute");
    const auto headers = zrfunctest::InfoSimulator::Headers(requests[0]);
    // The proxy form has its own header order, starts with Host and sends Proxy-Connection in
    // place of Connection.
    const std::vector<std::pair<std::string, std::string>> expected {
        { "Host", "f10.invalid" }, { "User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)" },
        { "Accept", "*/*" }, { "Accept-Language", "zh-cn" }, { "Proxy-Connection", "Keep-Alive" } };
    EXPECT_EQ(headers, expected);
    EXPECT_EQ(zrfunctest::InfoSimulator::LoggedBytes(requests[1][L"form"]), "origin");
    EXPECT_EQ(zrfunctest::InfoSimulator::LoggedBytes(requests[2][L"form"]), "origin");
}

TEST_F(F10Fetch, AnswersThatAreNotWholeAndOkFailAndKeepTheEarlierFile)
{
    ASSERT_TRUE(Fetch(IndexPath()));
    // The bytes every failed fetch below must leave untouched.
    const std::string earlier = ReadAll(Out());
    ASSERT_FALSE(earlier.empty());
    const char* const faults[] = { "f10 no-length", "f10 status 404", "f10 status 500", "f10 redirect", "f10 short 10",
                                   "f10 length 0",  "f10 length 999999", "f10 length 20000000", "f10 huge-header",
                                   "f10 stall", "f10 hold 40" };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(sim.Tell(fault));
        // The timeout is 1500 ms, so that a fault that leaves the fetch waiting costs the test
        // little time.
        EXPECT_FALSE(Fetch(IndexPath(), 1500));
        EXPECT_EQ(ReadAll(Out()), earlier);
        EXPECT_EQ(FolderFiles(), std::vector<std::string> { "F10_tit.ids" });
    }
    // An unknown instrument is a 404 too; a server that is not there fails at the connect.
    EXPECT_FALSE(Fetch(IndexPath(L"zz9999")));
    EXPECT_FALSE(HttpGetToFile(L"127.0.0.1:1", IndexPath(), Out().wstring(), 1500));
    // A port that is not a number fails as well.
    EXPECT_FALSE(HttpGetToFile(L"127.0.0.1:http", IndexPath(), Out().wstring(), 1500));
    EXPECT_EQ(ReadAll(Out()), earlier);
}

// A fetch whose body stops part way, as when the program is killed while the server sends:
// at that moment nothing but the earlier file lies in the folder, and the cut page is never
// stored.
TEST_F(F10Fetch, ABodyCutPartWayLeavesNothingBesideTheEarlierFile)
{
    ASSERT_TRUE(Fetch(IndexPath()));
    const std::string earlier = ReadAll(Out());
    const std::string body = "<News><Content>" + std::string(5000, 'x') + "</Content></News>";
    // The declared length is that of the whole body: 15 + 5000 + 17 = 5032 bytes. Every cut below
    // therefore ends short of what the header promises.
    const std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    for (const std::size_t cut : { std::size_t(1), std::size_t(100), body.size() - 1 }) {
        SCOPED_TRACE(cut);
        // answer.size() - body.size() is the length of the header, so the header arrives whole and
        // just the body is cut, after 1, 100 or 5031 bytes.
        const std::string sent = answer.substr(0, answer.size() - body.size() + cut);
        std::size_t at = 0;
        std::vector<std::string> meanwhile;
        // Takes the place of the socket: it returns the number of bytes copied, or -1 for a failed
        // receive.
        const auto receive = [&](char* into, std::size_t size) -> ssize_t {
            if (at < sent.size()) {
                // At most 700 bytes are handed over per call, so the longest cut, 41 header bytes
                // and 5031 body bytes, needs at least eight calls.
                const std::size_t n = std::min(size, std::min<std::size_t>(sent.size() - at, 700));
                std::copy_n(sent.data() + at, n, into);
                at += n;
                return static_cast<ssize_t>(n);
            }
            // The connection holds still here: what a kill now would leave.
            meanwhile = FolderFiles();
            return -1;
        };
        EXPECT_FALSE(zrfunc::HttpGetAnswerToFile(receive, Out().wstring()));
        // This also shows that the fetch asked for more after the last byte: meanwhile would be
        // empty if the failing branch had not run.
        EXPECT_EQ(meanwhile, std::vector<std::string> { "F10_tit.ids" });
        EXPECT_EQ(ReadAll(Out()), earlier);
        EXPECT_EQ(FolderFiles(), std::vector<std::string> { "F10_tit.ids" });
    }
    // Whole, it is stored.
    std::size_t at = 0;
    // Once everything is sent, n is 0, which reads like a connection closed by the other side.
    EXPECT_TRUE(zrfunc::HttpGetAnswerToFile([&](char* into, std::size_t size) -> ssize_t {
        const std::size_t n = std::min(size, answer.size() - at);
        std::copy_n(answer.data() + at, n, into);
        at += n;
        return static_cast<ssize_t>(n);
    }, Out().wstring()));
    EXPECT_EQ(ReadAll(Out()), body);
    EXPECT_EQ(FolderFiles(), std::vector<std::string> { "F10_tit.ids" });
}

TEST_F(F10Fetch, ABodyInLaterPartsIsStoredWhole)
{
    // With the earlier file gone, what is read below must come from this fetch.
    std::filesystem::remove(Out());
    ASSERT_TRUE(sim.Tell("f10 split"));
    ASSERT_TRUE(Fetch(PagePath(1)));
    const std::string split = ReadAll(Out());
    ASSERT_TRUE(Fetch(PagePath(1)));
    // The same page fetched a second time must match the split one byte for byte.
    EXPECT_EQ(ReadAll(Out()), split);
    EXPECT_TRUE(zrfunc::ReadF10Page(Out().wstring()));

    // A long page arrives in many parts.
    ASSERT_TRUE(sim.Tell("f10 page-chars 200000"));
    ASSERT_TRUE(Fetch(PagePath(1)));
    const auto page = zrfunc::ReadF10Page(Out().wstring());
    ASSERT_TRUE(page);
    // The length is counted in characters of the parsed text, not in bytes of the file.
    EXPECT_EQ(page->size(), 200000u);
}

}  // namespace httpgettofiletest
