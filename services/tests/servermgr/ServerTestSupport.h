// Fixtures of the server manager tests: an installation folder whose path holds "Public", the
// client INI store pointed at its "Cfg", list documents built from a few lines, encrypted
// lists, and a service with a fixed clock and a tester that only records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "../shellkit/ShellTestKit.h"
#include "clientini/ClientIniFiles.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/protect.h"
#include "sdk/codec/md5.h"
#include "sdk/files/AesCipher.h"
#include "servermgr/ServerManageSvc.h"

namespace srvtest {

using Veko::Platform::ClientIniFiles;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

inline constexpr wchar_t DefaultPassPhrase[] = L"[Tarvo]Qelm4862$Nordvika.plain";

// <temp>/Public_srvmgr_<pid>_<n>/bin as the program folder, "Cfg" beside it; the user's
// folders and the protection key below the root too. Removed at the end.
class ServerInstall {
public:
    ServerInstall()
    {
        static int counter = 0;
        m_root = std::filesystem::temp_directory_path() /
                 ("Public_srvmgr_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(m_root / "bin");
        std::filesystem::create_directories(m_root / "Cfg" / "Default");
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        platform::SetProtectionKeyFolder((m_root / "keys").string());
        ClientIniFiles::Destroy();
        ClientIniFiles::Instance()->SetFolder(L"..\\cfg");
    }
    ~ServerInstall()
    {
        ClientIniFiles::Destroy();
        platform::SetProtectionKeyFolder("");
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    ServerInstall(const ServerInstall&) = delete;
    ServerInstall& operator=(const ServerInstall&) = delete;

    std::filesystem::path Root() const { return m_root; }
    std::filesystem::path Cfg() const { return m_root / "Cfg"; }
    std::wstring CfgW() const { return Cfg().wstring(); }
    void Write(const std::string& relative, const std::string& content) const
    {
        std::ofstream(Cfg() / relative, std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Cfg() / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A value of a user copy as the INI layer reads it; "<none>" when the key is absent.
    std::wstring UserValue(const std::string& file, const std::wstring& section, const std::wstring& key) const
    {
        wchar_t buffer[4096] {};
        GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<none>", buffer, 4096, (Cfg() / file).wstring().c_str());
        return buffer;
    }

private:
    std::filesystem::path m_root;
};

// One server: <Server> with a name, an address with its port, and a push port.
struct ServerLine {
    std::string address;
    std::string port;
    std::string name { "s" };
};

struct ClusterLines {
    std::string id;
    std::vector<ServerLine> servers;
    std::string isp { "Tel" };
};

inline std::string ServerXml(const ServerLine& server)
{
    return "<Server><Name>" + server.name + "</Name><Address port=\"" + server.port + "\">" + server.address +
           "</Address><PushPort port=\"7000\"/></Server>";
}

// One "Service" of the kind with one cluster group per cluster.
inline std::string ServiceXml(const std::string& type, const std::string& category,
                              const std::vector<ClusterLines>& clusters)
{
    std::string xml = "<Service type=\"" + type + "\"><CloudService category=\"" + category + "\">";
    for (const auto& cluster : clusters) {
        xml += "<ClusterGroup ISP=\"" + cluster.isp + "\"><Cluster id=\"" + cluster.id + "\"><Name>" + cluster.id +
               " name</Name><Servers>";
        for (const auto& server : cluster.servers) xml += ServerXml(server);
        xml += "</Servers></Cluster></ClusterGroup>";
    }
    return xml + "</CloudService></Service>";
}

inline std::string ListXml(const std::string& services) { return "<?xml version=\"1.0\"?><Root>" + services + "</Root>"; }

// The document as UTF-16LE text, AES-128-CBC under the MD5 of the phrase's UTF-16LE bytes.
inline std::string Encrypt(const std::string& utf8Document, const std::wstring& passPhrase)
{
    const std::string plain = platform::WideToUtf16LE(platform::Utf8ToWide(utf8Document));
    const std::string key = platform::WideToUtf16LE(passPhrase);
    const auto digest = Veko::Utility::Md5Digest(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    Veko::Utility::AesCipher cipher(digest);
    std::string out((plain.size() / 16 + 1) * 16, '\0');
    int length = 0;
    cipher.Encrypt(reinterpret_cast<const std::uint8_t*>(plain.data()), static_cast<int>(plain.size()),
                   reinterpret_cast<std::uint8_t*>(out.data()), &length);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// What the service's tester hook was asked to start.
struct TesterLog {
    std::vector<std::wstring> started;
    bool result { true };
};

inline Veko::Platform::SpeedTestHooks FixedHooks(const VirDate& now, std::uint32_t ticks, std::shared_ptr<TesterLog> log)
{
    return { [now] { return now; }, [ticks] { return ticks; },
             [log](const std::wstring& commandLine) {
                 log->started.push_back(commandLine);
                 return log->result;
             } };
}

// A service over its own registry and choice store, seeded, with a fixed clock.
struct ServiceUnderTest {
    explicit ServiceUnderTest(const VirDate& now = VirDate(2026, 12, 17, 14, 30, 5), std::uint32_t ticks = 5'000'000)
        : choice(std::make_shared<Veko::Platform::ServerChoice>()),
          service(new Veko::Platform::ServerManageSvc(registry, choice, FixedHooks(now, ticks, tester)))
    {
        choice->Seed(7);
    }

    std::shared_ptr<Veko::Platform::ServerRegistry> registry { std::make_shared<Veko::Platform::ServerRegistry>() };
    std::shared_ptr<TesterLog> tester { std::make_shared<TesterLog>() };
    std::shared_ptr<Veko::Platform::ServerChoice> choice;
    Handle<Veko::Platform::ServerManageSvc> service;
};

}  // namespace srvtest
