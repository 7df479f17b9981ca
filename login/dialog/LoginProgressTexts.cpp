#include "dialog/LoginProgressTexts.h"

#include <array>

#include "platform/format.h"

namespace Veko::Login {

namespace {

// Steps without an argument; the others are built below.
constexpr std::array<const wchar_t*, LastProgressStep + 1> PlainTexts {
    nullptr,
    nullptr,
    L"正在加载元数据",
    L"正在下载市场信息",
    L"正在读取市场状态",
    nullptr,
    L"正在保存元数据",
    L"正在加载板块数据",
    L"正在下载配置文件",
    nullptr,
    L"正在初始化期权基础数据",
    L"正在下载期权基础数据",
    L"正在下载股票财务数据",
    L"正在下载债券数据",
    L"正在下载扩展数据",
    L"正在下载板块数据",
    L"正在加载市场信息摘要",
    L"正在加载码表摘要",
    nullptr,
    L"正在初始化虚拟品种",
    L"正在下载期货基本数据",
};

std::wstring MarketText(const wchar_t* byName, const wchar_t* byId, const ProgressArguments& arguments)
{
    if (arguments.marketName) return platform::FormatW(byName, arguments.marketName->c_str());
    return platform::FormatW(byId, arguments.marketId);
}

}  // namespace

std::optional<std::wstring> ProgressStepText(int step, const ProgressArguments& arguments)
{
    if (step < FirstProgressStep || step > LastProgressStep) return std::nullopt;
    switch (step) {
    case 1: return platform::FormatW(L"正在登录: %s", arguments.serverName.c_str());
    case 5: return MarketText(L"正在加载码表信息: %s 下载中...", L"正在加载码表信息: %d 下载中...", arguments);
    case 9: return platform::FormatW(L"正在下载配置文件: %s", arguments.fileName.c_str());
    case 18: return MarketText(L"正在加载码表信息: %s", L"正在加载码表信息: %d", arguments);
    default: return std::wstring(PlainTexts[static_cast<std::size_t>(step)]);
    }
}

std::wstring LoginErrorLine(bool serviceThere, const std::wstring& serverName, const std::wstring& error)
{
    const std::wstring line = L" " + (error.empty() ? std::wstring(L"网络错误") : error);
    return serviceThere ? L"登录 " + serverName + line : line;
}

}  // namespace Veko::Login
