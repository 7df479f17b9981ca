#include "HostLogger.h"

#include <atomic>

#include "platform/paths.h"
#include "sdk/component/LoggerBinding.h"

namespace Veko::Host {

namespace {

std::atomic<Interface::LoggerMgrI*> g_loggerManager { nullptr };

constexpr unsigned char HostLineLevel = 10;
constexpr int HostLineTag = 1;
constexpr wchar_t HostModule[] = L"VekoApp";

}  // namespace

Interface::LoggerMgrI* LoggerManager() { return g_loggerManager; }

Interface::LoggerMgrI* TakeLoggerManager()
{
    Interface::LoggerMgrI* manager = Logging::LoadLoggerMgr();
    g_loggerManager = manager;
    return manager;
}

Json::Value HostLoggerConfiguration()
{
    return Logging::LocalLogConfiguration(HostLoggerId, platform::GetInstallRoot() + L"/log");
}

Json::Value BillingLoggerConfiguration()
{
    Json::Value configuration(Json::objectValue);
    configuration[L"Id"] = BillingLoggerId;
    configuration[L"Sync"] = false;
    configuration[L"Verify"] = false;
    configuration[L"Encrypt"] = true;
    configuration[L"Binary"] = true;
    configuration[L"Local"] = false;
    configuration[L"Level"] = 255;
    configuration[L"PublicKey"] = platform::JoinPath(platform::GetInstallRoot(), L"\\cfg\\vktrade.dat");
    configuration[L"SendRetryNbr"] = 3;
    return configuration;
}

void InitLogger()
{
    Interface::LoggerMgrI* manager = TakeLoggerManager();
    if (!manager) return;
    if (manager->CreateLogger(HostLoggerConfiguration()) != 0) WriteHostLine(L"进程启动>>>>>>>>");
}

void WriteHostLine(const std::wstring& text)
{
    if (Interface::LoggerMgrI* manager = g_loggerManager) manager->Write(HostLoggerId, HostLineLevel, HostLineTag, HostModule, text, L"");
}

void CloseLogger(int id)
{
    if (Interface::LoggerMgrI* manager = g_loggerManager) manager->CloseLogger(id);
}

}  // namespace Veko::Host
