#include "user/UserMgrService.h"

#include "platform/ini.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "user/UserFolders.h"

namespace Veko::Platform {

namespace {

using Lock = Utility::LockT<Utility::RecMutex>;

// The longest user data path the folder helpers make.
constexpr std::size_t MaxPathLength = 255;

// The client INI store spells it "UserPath.ini"; the INI layer finds either spelling.
std::wstring UserPathIni() { return GetCfgFolder() + L"/userpath.ini"; }
std::wstring ServerIni() { return GetCfgFolder() + L"/Server.ini"; }

Utility::Handle<Interface::SysMgrServiceI> SysMgr()
{
    return Kernel::GetNamedService<Interface::SysMgrServiceI, L"SysMgrSvc">();
}

// The system information's "UserDataPath" and the product's "Identity".
struct SystemFacts {
    std::wstring base;
    std::wstring product;
};

bool ReadSystemFacts(SystemFacts& facts)
{
    const auto sysMgr = SysMgr();
    if (!sysMgr) return false;
    facts.base = JsonGetWString(sysMgr->GetSysInfo(Json::Value()), L"UserDataPath", L"");
    facts.product = JsonGetWString(sysMgr->GetProductInfo(Json::Value()), L"Identity", L"");
    return true;
}

}  // namespace

UserMgrService::UserMgrService() : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1)
{
    const std::wstring chosen = UserFolders::ReadIniValue(UserPathIni(), L"PATH", L"userdatapath", L"");
    if (!chosen.empty()) {
        m_userDataPath = chosen;
        CreateDirectoryPath(chosen);
    } else {
        m_userDataPath = GetSysUserPath();
    }
    UserFolders::CreateUserDirLink(GetModuleDirectory(), m_userDataPath);
}

std::wstring UserMgrService::GetSysUserPath()
{
    const std::wstring broker = UserFolders::ReadIniValue(ServerIni(), L"Identity", L"BrokerName", L"Veko");
    SystemFacts facts;
    if (!ReadSystemFacts(facts)) return {};
    const std::wstring user = JsonGetWString(GetUserInfo(Json::Value()), L"Identity", L"");
    const std::wstring path = facts.base + L"/" + facts.product + L"/SysUserPath/" + broker + L"/" + user;
    CreateDirectoryPath(path);
    return path;
}

std::wstring UserMgrService::GetUserDataPathFor(const Json::Value&, const Json::Value&) { return GetUserDataPath(); }

std::wstring UserMgrService::GetUserDataPath()
{
    Lock lock(m_lock);
    return m_userDataPath;
}

std::wstring UserMgrService::GetTradeUserPath(const Json::Value&)
{
    SystemFacts facts;
    if (!ReadSystemFacts(facts)) return {};
    // The product folder is made, yet the trade folder lies beside it, not in it.
    if (!UserFolders::MakeOneFolder(facts.base + L"/" + facts.product)) return {};
    if (!UserFolders::MakeOneFolder(facts.base)) return {};
    return facts.base + L"/TradeUserPath";
}

bool UserMgrService::IsUserSet(const Json::Value&) { return !m_userId.empty(); }

Json::Value UserMgrService::GetUserInfo(const Json::Value&)
{
    Json::Value info(Json::objectValue);
    info[L"Type"] = L"UserInfo";
    info[L"Identity"] = GetModuleFileTitle();
    info[L"Name"] = L"TestName";
    info[L"UserId"] = m_userId;
    return info;
}

void UserMgrService::SetUserDataPath(const std::wstring& path)
{
    Lock lock(m_lock);
    if (path == m_userDataPath) return;
    // Copying into a folder inside the source would never end.
    if (!m_userDataPath.empty() && UserFolders::IsSameOrInside(path, m_userDataPath)) return;
    if (path.size() > MaxPathLength || !CreateDirectoryPath(path) || !UserFolders::IsWritableFolder(path)) return;
    if (!UserFolders::CopyFolder(m_userDataPath, path)) return;

    m_userDataPath = path;
    const std::wstring programFolder = GetModuleDirectory();
    UserFolders::DeleteUserDirLink(programFolder);
    UserFolders::CreateUserDirLink(programFolder, m_userDataPath);
    WritePrivateProfileStringW(L"PATH", L"userdatapath", m_userDataPath.c_str(), UserPathIni().c_str());
}

std::map<std::wstring, std::wstring> UserMgrService::MakeProperties()
{
    return { { L"Name", L"用户管理" }, { L"Description", L"提供用户管理服务。" } };
}

}  // namespace Veko::Platform
