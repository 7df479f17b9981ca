// The proxy settings and the server speed test, run modally and played through headless input.
#include <gtest/gtest.h>

#include <unistd.h>

#include "../../../outside/linkprobe/tests/Listener.h"
#include "DialogStage.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "proxy/DlgSetCom.h"
#include "sdk/codec/ProtectedText.h"
#include "roster/SvcRosterBinding.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "speedtest/DlgTestSpeed.h"
#include "templates/LoginTemplates.h"

namespace {

using namespace logintest;
using Veko::Login::CDlgSetCom;
using Veko::Login::CDlgTestSpeed;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ProxySettings : public DialogStage {
protected:
    Json::Value Saved()
    {
        Json::Value root;
        Json::Reader().parseUtf8(ReadFile(root_ / "Cfg" / "ProxyCfg.json"), root);
        return root;
    }
    fs::path root_ { root };
};

TEST_F(ProxySettings, AnUnknownTypeShowsAsHttpAndOkKeepsTheOldPortAndInnerMembers)
{
    WriteCfg("ProxyCfg.json", R"({"ProxyCfg": {"UseProxyServer": true, "ProxyType": 7, "ProxyPort": 8080, "X": 1}, "Y": 2})");
    std::wstring shown;
    bool userEnabled = false;
    {
        CDlgSetCom dialog;
        std::deque<ModalStep> steps {
            Do([&] {
                wchar_t text[32] {};
                GetDlgItemTextW(dialog, Veko::Login::IDC_PROXY_TYPE, text, 32);
                shown = text;
                userEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, Veko::Login::IDC_PROXY_USER)) != FALSE;
                SetDlgItemTextW(dialog, Veko::Login::IDC_PROXY_PORT, L"");
                SetDlgItemTextW(dialog, Veko::Login::IDC_PROXY_PASSWORD, L"密9");
            }),
            Do([&] { dialog.PostMessage(WM_COMMAND, IDOK, 0); }),
        };
        EXPECT_EQ(RunModalScript(dialog, steps), IDOK);
    }
    EXPECT_EQ(shown, L"HTTP代理");
    // Checked at start with the authentication cleared, the user field stays enabled.
    EXPECT_TRUE(userEnabled);
    const Json::Value saved = Saved();
    EXPECT_FALSE(saved.isMember(L"Y"));
    const Json::Value& cfg = saved[L"ProxyCfg"];
    EXPECT_EQ(cfg[L"ProxyType"], Json::Value(3));
    EXPECT_EQ(cfg[L"ProxyPort"], Json::Value(8080));
    EXPECT_EQ(cfg[L"X"], Json::Value(1));
    EXPECT_NE(cfg[L"ProxyPwd"].asString(), L"密9");
    EXPECT_EQ(Veko::Utility::UnprotectText(cfg[L"ProxyPwd"].asString()), L"密9");
}

TEST_F(ProxySettings, PortsKeepTheirLeadingDigitsAndANewFileShowsSocks5)
{
    for (const auto& [typed, stored] : { std::pair<const wchar_t*, int> { L"12ab", 12 }, { L"ab", 0 }, { L"99999999999", 2147483647 } }) {
        std::wstring shown;
        fs::remove(root / "Cfg" / "ProxyCfg.json");
        CDlgSetCom dialog;
        std::deque<ModalStep> steps {
            Do([&, typed = typed] {
                wchar_t text[32] {};
                GetDlgItemTextW(dialog, Veko::Login::IDC_PROXY_TYPE, text, 32);
                shown = text;
                SetDlgItemTextW(dialog, Veko::Login::IDC_PROXY_PORT, typed);
            }),
            Do([&] { dialog.PostMessage(WM_COMMAND, IDOK, 0); }),
        };
        EXPECT_EQ(RunModalScript(dialog, steps), IDOK);
        EXPECT_EQ(shown, L"SOCKS5代理");
        EXPECT_EQ(Saved()[L"ProxyCfg"][L"ProxyPort"], Json::Value(stored)) << platform::WideToUtf8(typed);
        EXPECT_EQ(Saved()[L"ProxyCfg"][L"UseProxyServer"], Json::Value(false));
    }
}

// The speed test over the staged server-manager stand-in, reading server lists and scores
// that the test writes, with LinkProbe copied into the program folder.
class SpeedTest : private platform::headless::HeldClock, public DialogStage {
protected:
    SpeedTest()
    {
        platform::ScriptDialogAnswers({ { IDOK } });
        EXPECT_TRUE(Veko::Login::BindSvcRoster(vekotest::Widen(STAGED_SVCROSTER)));
        // A link to the staged program, as in a tree made over the staged one: it still reads
        // this installation's Cfg, which the dialog names. The libraries beside it as staged.
        fs::create_symlink(STAGED_LINKPROBE, root / "bin" / "LinkProbe");
        fs::create_symlink(fs::path(STAGED_LINKPROBE).parent_path() / "libplatform.so", root / "bin" / "libplatform.so");
    }
    ~SpeedTest() override
    {
        if (const auto finalize = Veko::Login::SvcRoster().Finalize) finalize();
    }
    static std::string Server(const std::string& name, int port)
    {
        return "<Server><Name>" + name + "</Name><Address port=\"" + std::to_string(port) + "\">127.0.0.1</Address></Server>";
    }
    void WriteLists(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>& clusters,
                    const std::vector<std::pair<int, int>>& scores)
    {
        std::string list = "<Root><Service type=\"RTData\"><CloudService category=\"Public\"><ClusterGroup ISP=\"本地\">";
        int id = 0;
        for (const auto& [name, servers] : clusters) {
            list += "<Cluster id=\"c" + std::to_string(++id) + "\"><Name>" + name + "</Name><Servers>";
            for (const auto& [server, port] : servers) list += Server(server, port);
            list += "</Servers></Cluster>";
        }
        WriteCfg("PublicCRTDS.xml", list + "</ClusterGroup></CloudService></Service></Root>");
        std::string dyn = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Root>\r\n\t<Servers>\r\n";
        for (const auto& [port, score] : scores)
            dyn += "\t\t<Server>\r\n\t\t\t<Address port=\"" + std::to_string(port) + "\">127.0.0.1</Address>\r\n\t\t\t<Score>" +
                   std::to_string(score) + "</Score>\r\n\t\t</Server>\r\n";
        WriteCfg("SvrDynInfo.xml", dyn + "\t</Servers>\r\n</Root>\r\n");
    }
    std::vector<std::wstring> Column(CStyleListCtrl& list, int column)
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column).GetString());
        return texts;
    }
    ModalStep ClickRow(std::function<CStyleListCtrl&()> list, int row)
    {
        return Do([list, row] {
            CRect item;
            list().GetItemRect(row, &item, LVIR_BOUNDS);
            POINT p { item.left + 20, (item.top + item.bottom) / 2 };
            ::ClientToScreen(list().GetSafeHwnd(), &p);
            platform::headless::Click(p.x, p.y);
        });
    }
};

TEST_F(SpeedTest, ScoresShowAsTheirSpeedTexts)
{
    const int scores[] { 90, 89, 70, 50, 10, 9, -1 };
    std::vector<std::pair<std::string, int>> servers;
    std::vector<std::pair<int, int>> dyn;
    for (int i = 0; i < 7; ++i) {
        servers.push_back({ "服务器" + std::to_string(i), 7001 + i });
        dyn.push_back({ 7001 + i, scores[i] });
    }
    WriteLists({ { "甲站", servers } }, dyn);
    std::vector<std::wstring> speeds, groups;
    CDlgTestSpeed dialog;
    std::deque<ModalStep> steps {
        Do([&] {
            speeds = Column(dialog.ServerList(), 2);
            groups = Column(dialog.GroupList(), 0);
        }),
        Do([&] { dialog.PostMessage(WM_COMMAND, IDCANCEL, 0); }),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    EXPECT_EQ(groups, std::vector<std::wstring> { L"甲站" });
    EXPECT_EQ(speeds, (std::vector<std::wstring> { L"快", L"一般", L"一般", L"慢", L"很慢", L"无法连接", L"——" }));
}

TEST_F(SpeedTest, ASearchByServerNameChoosesTheServerShownAndOkStoresIt)
{
    WriteLists({ { "甲站", { { "北京一", 7001 }, { "上海一", 7002 } } }, { "乙站", { { "上海二", 7003 }, { "广州", 7004 } } } }, {});
    std::vector<std::wstring> groups, servers, marks, afterSecond;
    bool lockEnabled = true, lockChecked = true;
    CDlgTestSpeed dialog;
    std::deque<ModalStep> steps {
        // Chinese comes from an input method, not the keys: the text is set after the click.
        ClickOn([&] { return dialog.SearchBox().GetSafeHwnd(); }), Do([&] { dialog.SearchBox().SetWindowText(L" 上海 "); }),
        Press(VK_RETURN),
        Do([&] {
            groups = Column(dialog.GroupList(), 0);
            servers = Column(dialog.ServerList(), 1);
        }),
        ClickRow([&]() -> CStyleListCtrl& { return dialog.ServerList(); }, 0),
        Do([&] {
            marks = Column(dialog.ServerList(), 3);
            CheckDlgButton(dialog, Veko::Login::IDC_SPEED_LOCK_ONLY, BST_CHECKED);
        }),
        // Clicked again (not as a double click), the preference goes and takes the lock with it.
        Do([] { platform::headless::AdvanceClock(1000); }),
        ClickRow([&]() -> CStyleListCtrl& { return dialog.ServerList(); }, 0),
        Do([&] {
            afterSecond = Column(dialog.ServerList(), 3);
            lockEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, Veko::Login::IDC_SPEED_LOCK_ONLY)) != FALSE;
            lockChecked = IsDlgButtonChecked(dialog, Veko::Login::IDC_SPEED_LOCK_ONLY) == BST_CHECKED;
        }),
        Do([] { platform::headless::AdvanceClock(1000); }),
        ClickRow([&]() -> CStyleListCtrl& { return dialog.ServerList(); }, 0),
        Do([&] { dialog.PostMessage(WM_COMMAND, IDOK, 0); }),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDOK);
    EXPECT_EQ(groups, (std::vector<std::wstring> { L"甲站", L"乙站" }));
    EXPECT_EQ(servers, std::vector<std::wstring> { L"上海一" });
    EXPECT_EQ(marks, std::vector<std::wstring> { L"✔" });
    EXPECT_EQ(afterSecond, std::vector<std::wstring> { L"" });
    EXPECT_FALSE(lockEnabled);
    EXPECT_FALSE(lockChecked);
    wchar_t locked[64] {};
    GetPrivateProfileStringW(L"Server", L"LockedOnServer", L"", locked, 64,
                             platform::Utf8ToWide((root / "Cfg" / "Server.ini").string()).c_str());
    EXPECT_STREQ(locked, L"127.0.0.1:7002");
}

TEST_F(SpeedTest, TheTestRunsLinkProbeAndShowsTheNewSpeeds)
{
    linkprobetest::Listener open;
    linkprobetest::Listener closed;
    closed.Close();
    WriteLists({ { "甲站", { { "开着", open.Port() }, { "关着", closed.Port() } } } }, {});
    std::vector<std::wstring> during, after;
    std::wstring button;
    CDlgTestSpeed dialog;
    std::deque<ModalStep> steps {
        Do([&] { during = Column(dialog.ServerList(), 2); }),
        ClickOn([&] { return ::GetDlgItem(dialog, Veko::Login::IDC_SPEED_TEST); }),
        Do([&] {
            wchar_t text[16] {};
            GetDlgItemTextW(dialog, Veko::Login::IDC_SPEED_TEST, text, 16);
            button = text;
        }),
        WaitFor([&] {
            platform::headless::AdvanceClock(200);
            return !dialog.IsTesting();
        }),
        Do([&] { after = Column(dialog.ServerList(), 2); }),
        Do([&] { dialog.PostMessage(WM_COMMAND, IDCANCEL, 0); }),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    EXPECT_EQ(button, L"停止");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after[0] == L"快" || after[0] == L"一般") << platform::WideToUtf8(after[0]);
    EXPECT_EQ(after[1], L"无法连接");
}

TEST(SpeedTexts, BoundsAndRecordsWithoutTerminators)
{
    const Veko::Login::SpeedTexts texts;
    EXPECT_EQ(Veko::Login::SpeedText(100, texts), L"快");
    EXPECT_EQ(Veko::Login::SpeedText(-5, texts), L"——");
    EXPECT_EQ(Veko::Login::SpeedText(0, texts), L"无法连接");
    std::vector<char> record(16, 'A');
    EXPECT_EQ(Veko::Login::RecordText(record.data(), 4, 8), L"AAAAAAAA");
    record[6] = '\0';
    EXPECT_EQ(Veko::Login::RecordText(record.data(), 4, 8), L"AA");
    EXPECT_EQ(Veko::Login::CappedCount(-3), 0);
    EXPECT_EQ(Veko::Login::CappedCount(1 << 30), Veko::Login::MaxRosterRecords);
}

}  // namespace
