#include "log/OrderTrace.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/codec.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/util/MicroTime.h"

namespace fs = std::filesystem;

namespace Veko::Log {
namespace {

const std::vector<const wchar_t*>& LegendOf(int kind)
{
    static const std::vector<const wchar_t*> quote {
        L"节点说明:",
        L"(S)数据所属合约。",
        L"(0)发生时间: 本机收到此笔数据的时间。表现形式为距离上次启动的时间，供参考。",
        L"(1)网络层处理: 从能判断出接收到的数据属于实时行情数据开始，将数据放入内存后通知报价界面开始处理为止。",
        L"(2)报价界面显示: 在报价界面上显示出此笔数据的变化。",
        L"(5)数据代理模块刚收到行情更新的消息，准备绘制走势/闪电/K线界面。",
        L"(6)走势/闪电/K线界面显示: 完成个股走势/闪电/K线界面上的所有信息更新操作。",
        L"(8)网络层处理: 从能判断出接收到的数据属于实时行情数据开始，信息窗口刚收到行情更新消息为止。",
        L"(9)信息窗口刷新行情显示的时间。",
    };
    static const std::vector<const wchar_t*> order {
        L"节点说明:",
        L"(0)发生时间: 下单按钮点击时间。",
        L"(1)UI层预处理: 从下单到弹框让用户确认之前花费的时间。",
        L"(2)弹框等待: 用户作出决定所花费的时间。",
        L"(3)UI层处理: 用户作出决定后，UI层向策略层下达下单指令前所花费的时间。",
        L"(4)下智能单: UI层向策略层下达下单指令所花费的时间。",
        L"(5)智能单内部处理: 智能单内部处理所花费的时间。",
        L"(6)交易中间件: 交易中间件完成下单所花费的时间。",
        L"(7)下单等待: 从下单完毕，到收到交易中间件下单应答所花费的时间。",
        L"(8)下单应答处理: 收到交易中间件下单应答后处理所花费的时间。",
    };
    static const std::vector<const wchar_t*> engine {
        L"节点说明:",
        L"(0)发生时间: UI层准备发起下单请求，开始准备数据。",
        L"(2)下单请求: UI层正式发起下单请求。",
        L"(4)向虚拟账号下单: VKTEngine向虚拟账号发起下单请求。",
        L"(5)向策略组件下单: 虚拟账号向策略组件发起下单请求。",
        L"(11)开始追单: 策略组件开始追单。",
        L"(19)策略组件下单: 策略组件开始向虚拟账号下单。",
        L"(20)向实体账号下单: 虚拟账号向实体账号下单。",
        L"(21)交易中间件: 交易中间件收到下单请求。",
        L"(22)交易中间件: 交易中间件完成下单。",
    };
    static const std::vector<const wchar_t*> none;
    switch (kind) {
    case 0: return quote;
    case 10: return order;
    case 11: return engine;
    default: return none;
    }
}

// Windows wrote these files in text mode: lines end in CR LF.
constexpr const wchar_t* LineEnd = L"\r\n";

void AppendContract(std::wstring& out, const OrderTraceNode& node)
{
    if (node.marker < 0) return;
    out += L"(S)";
    out += node.contract;
    out += L", ";
}

std::wstring FormatKind(int kind, const std::vector<OrderTraceNode>& nodes)
{
    std::wstring out;
    const auto& legend = LegendOf(kind);
    if (!legend.empty()) {
        for (const wchar_t* line : legend) out.append(line).append(LineEnd);
        out.append(L"计时单位：us（微秒）").append(LineEnd);
        out.append(LineEnd);
    }
    int previousRound = 0;
    std::int64_t previousTime = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const OrderTraceNode& node = nodes[i];
        const bool startsRow = node.round != previousRound || i == 0;
        if (startsRow) {
            if (node.round != previousRound) out += LineEnd;
            AppendContract(out, node);
            out += platform::FormatW(L"(%d)", node.node) + FormatDuration(node.time);
        } else {
            out += L", ";
            AppendContract(out, node);
            out += platform::FormatW(L"(%d)%I64d", node.node, static_cast<long long>(node.time - previousTime));
        }
        previousRound = node.round;
        previousTime = node.time;
    }
    return out;
}

}  // namespace

OrderTrace& OrderTrace::Instance()
{
    static OrderTrace* const instance = new OrderTrace;
    return *instance;
}

OrderTrace::OrderTrace(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return GetTimeMicroseconds(true); }))
{
}

void OrderTrace::Start()
{
    std::lock_guard lock(m_lock);
    m_rounds.clear();
    m_nodes.clear();
    m_enabled = true;
}

void OrderTrace::Stop()
{
    std::lock_guard lock(m_lock);
    m_enabled = false;
}

void OrderTrace::AddNode(int kind, int newRound, int node)
{
    std::lock_guard lock(m_lock);
    if (!m_enabled) return;
    // A kind's first node opens round 0 whatever the flag says.
    const auto [round, created] = m_rounds.try_emplace(kind, 0);
    if (!created && newRound != 0) ++round->second;
    OrderTraceNode added;
    added.round = round->second;
    added.node = node;
    added.time = m_clock();
    std::vector<OrderTraceNode>& nodes = m_nodes[kind];
    // A trace is started afresh for each order: room for its nodes at once, not one by one.
    if (nodes.empty()) nodes.reserve(32);
    nodes.push_back(std::move(added));
}

void OrderTrace::AddRecord(int kind, const Interface::OrderTraceInfo& info)
{
    std::lock_guard lock(m_lock);
    if (!m_enabled) return;
    const auto it = m_nodes.find(kind);
    if (it == m_nodes.end() || it->second.empty()) return;
    OrderTraceNode& last = it->second.back();
    last.marker = info.marker;
    last.contract = info.contract;
    last.valueA = info.valueA;
    last.valueB = info.valueB;
}

void OrderTrace::Save(const wchar_t* folder)
{
    if (!folder) return;
    std::lock_guard lock(m_lock);
    const fs::path directory = platform::ToFileSystemPath(folder);
    std::error_code ignored;
    fs::create_directory(directory, ignored);
    for (const auto& [kind, nodes] : m_nodes) {
        std::ofstream file(directory / platform::WideToUtf8(platform::FormatW(L"Data_%d.csv", kind)),
                           std::ios::binary | std::ios::trunc);
        if (!file) continue;
        const std::string bytes = platform::WideToGbk(FormatKind(kind, nodes));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace Veko::Log
