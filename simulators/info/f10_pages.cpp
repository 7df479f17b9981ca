#include "info/f10_pages.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/codec.h"

namespace sim::info {

using namespace sim::market;

namespace {

const std::vector<std::string> kContractTitles = { "合约简介", "交易规则", "保证金", "交割规则", "品种资讯", "历史行情" };
const std::vector<std::string> kIndexTitles = { "指数简介", "编制方法", "样本股",   "行业分布",
                                                "历史行情", "指数公告", "相关指数", "市场统计" };

std::string Price(int units, const Contract& c)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", c.variety->deci, double(units) / c.priceRate);
    return text;
}

std::string Date(int ymd)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd / 10000, ymd / 100 % 100, ymd % 100);
    return text;
}

std::string Sessions(const Group& group)
{
    std::string text;
    for (const Session& s : group.sessions) {
        char span[32];
        std::snprintf(span, sizeof span, "%02d:%02d-%02d:%02d", s.begin % 2400 / 100, s.begin % 100,
                      s.end % 2400 / 100, s.end % 100);
        text += (text.empty() ? "" : "，") + std::string(span);
    }
    return text;
}

std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Opens, closes and settlements of the five trading days before `tradingDay`, which is not over.
std::string History(MarketModel& model, const Contract& c, int tradingDay)
{
    std::vector<DayValues> days;
    for (int day = model.GetCalendar().PrevTradingDay(tradingDay); days.size() < 5 && day >= MarketModel::kFirstDay;
         day = model.GetCalendar().PrevTradingDay(day))
        if (const auto values = model.Day(c.code, day))
            days.push_back(*values);
    std::string text = "日期 开盘 收盘 结算\n";
    for (const DayValues& d : days)
        text += Date(d.tradingDay) + " " + Price(d.open, c) + " " + Price(d.close, c) + " " + Price(d.settlement, c) + "\n";
    return text;
}

std::string ContractPage(MarketModel& model, const Contract& c, const std::string& title, int tradingDay)
{
    const Variety& v = *c.variety;
    const Market* m = model.GetUniverse().FindMarket(c.market);
    const std::string exchange = m ? m->name : std::to_string(c.market);
    const std::string variety = v.name.empty() ? v.code : v.name;
    if (title == "合约简介") {
        std::string text = "交易所：" + exchange + "\n品种：" + variety + "（" + v.code + "）\n合约代码：" + c.code + "\n";
        if (IsDatedFlag(v.group.flag) && c.contractMonth > 0)
            text += "合约月份：20" + std::to_string(c.contractMonth / 100) + "年" + std::to_string(c.contractMonth % 100) +
                    "月\n";
        return text;
    }
    if (title == "交易规则")
        return "交易单位：" + std::to_string(v.multiplier) + "\n最小变动价位：" + Number(v.tick) +
               "\n每日价格最大波动限制：上一交易日结算价的±" + std::to_string(v.limitPercent) + "%\n交易时间：" +
               Sessions(v.group) + "\n";
    if (title == "保证金")
        return "最低交易保证金：合约价值的" + std::to_string(v.limitPercent + 2) +
               "%\n进入交割月前一个月起，交易所分阶段提高交易保证金。\n";
    if (title == "交割规则") {
        const bool cash = m && m->code == "CFFEX";
        return std::string("最后交易日：合约月份的第十个交易日\n交割方式：") + (cash ? "现金交割" : "实物交割") +
               "\n交割结算价：最后五个交易日结算价的算术平均价\n";
    }
    if (title == "品种资讯")
        return variety + "期货近期运行平稳，市场关注现货需求与库存变化。\n";
    if (title == "历史行情")
        return History(model, c, tradingDay);
    return title + "：暂无内容。\n";
}

std::string IndexPage(MarketModel& model, const Contract& c, const std::string& title, int tradingDay)
{
    const Market* m = model.GetUniverse().FindMarket(c.market);
    const std::string exchange = m ? m->name : std::to_string(c.market);
    if (title == "指数简介")
        return ContractName(*c.variety, c.code) + "由" + exchange + "编制并发布，反映所选样本的整体表现。\n";
    if (title == "编制方法")
        return "以样本的流通市值加权计算，基期指数为1000点。\n";
    if (title == "历史行情")
        return History(model, c, tradingDay);
    return title + "：暂无内容。\n";
}

}  // namespace

std::vector<F10Market> F10MarketMap(const Universe& universe)
{
    std::vector<int> ids = DomesticFuturesMarkets(universe);
    for (const auto& more : { ForeignFuturesMarkets(universe), IndexMarkets(universe) })
        ids.insert(ids.end(), more.begin(), more.end());
    std::vector<F10Market> map;
    for (const Market& m : universe.markets)
        if (std::find(ids.begin(), ids.end(), m.id) != ids.end())
            map.push_back({ m.id, int(map.size()) + 1 });
    return map;
}

std::vector<std::string> F10Titles(const Contract& contract, std::optional<int> count)
{
    std::vector<std::string> titles = contract.variety->group.flag == kFlagIndex ? kIndexTitles : kContractTitles;
    if (!count)
        return titles;
    titles.resize(std::min<std::size_t>(titles.size(), std::size_t(std::max(0, *count))));
    while (titles.size() < std::size_t(std::max(0, *count)))
        titles.push_back("资料" + std::to_string(titles.size() + 1));
    return titles;
}

std::string F10TitlesXml(const std::vector<std::string>& titles)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Indexes>";
    for (std::size_t i = 0; i < titles.size(); ++i)
        xml += "<Index><Title ID=\"" + std::to_string(i + 1) + "\">" + MarkupEscape(titles[i]) + "</Title></Index>";
    return xml + "</Indexes>\n";
}

std::string F10PageText(MarketModel& model, const Contract& contract, const std::string& title, int tradingDay)
{
    const std::string head = ContractName(*contract.variety, contract.code) + "（" + contract.code + "）" + title + "\n\n";
    if (contract.variety->group.flag == kFlagIndex)
        return head + IndexPage(model, contract, title, tradingDay);
    return head + ContractPage(model, contract, title, tradingDay);
}

std::string F10PageXml(const std::string& text, std::optional<std::size_t> chars)
{
    std::string body = text;
    if (chars) {
        std::wstring wide = platform::Utf8ToWide(text);
        const std::wstring filler = L"本页内容由模拟服务生成。";
        while (wide.size() < *chars)
            wide += filler;
        wide.resize(*chars);
        body = platform::WideToUtf8(wide);
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<News><Content>" + MarkupEscape(body) + "</Content></News>\n";
}

std::string MarkupEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace sim::info
