// The "资" tab's table of an option's or a bond's static and derived figures: one column of
// label/value rows under the levels.
#include <algorithm>
#include <memory>

#include "ItemInfoDraw.h"
#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

#include "../../quotedata/bonds/BondRecord.h"
#include "../../quotedata/options/OptionInfo.h"

void CItemInfoGraph::LayoutInfoRows(HDC dc, int y, InfoLayout& grid)
{
    SIZE wide {}, digit {};
    GetTextExtentPoint32W(dc, L"最", 1, &wide);
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    const int h = std::max(wide.cy, digit.cy);
    const int w = drawRect.right - drawRect.left;
    grid.column.label = { 4, 0, 4 + w / 2, 0 };
    grid.column.value = { 4 + w / 2 + 10, 0, drawRect.right - 4, 0 };
    int top = y + 5;
    for (RECT& row : grid.rows) {
        row = { drawRect.left, top, drawRect.right, top + h };
        top += h + 1;
    }
}

void CItemInfoGraph::DrawInstrumentInfo(HDC dc, int& y)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!quotes || !options) return;
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    const COLORREF colour = properties->colors.text;
    InfoLayout grid;
    LayoutInfoRows(dc, y, grid);
    const auto row = [&](int index, const wchar_t* label, const std::wstring& value) {
        DrawInfoCell(dc, &grid.column, grid.rows, index, colour, label, value, 1);
    };
    // A figure the service answers; empty when it cannot.
    const auto asked = [&](bool (Veko::Interface::OptionsDataSvcI::*get)(const Veko::STKPTR&, double&),
                           const wchar_t* format) {
        double value = 0;
        if (!((*options).*get)(stock, value)) return std::wstring();
        return iteminfodraw::Figure(format, value);
    };

    if (groupFlag == 102 || groupFlag == 202) {
        const Veko::STKPTR key(stock.MarketID, stock.VKCode, -1, -1);
        const std::shared_ptr<Veko::BondRecord> record = options->GetBondRecord(key);
        if (!record) return;
        std::wstring duration, convexity;
        Veko::DynItemData fresh;
        quotes->CopyQuote(key, &fresh, sizeof(fresh));
        // Without the item record there is no price rate and no group: no risk figures.
        if (const std::shared_ptr<Veko::BaseItemData> bond = quotes->GetItemData(key); bond && bond->PriceRate > 0) {
            const int flag = quotes->GetGroup(key.MarketID, bond->GroupID).Flag;
            const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
            std::int32_t p = fresh.Now;
            bool priced = p != 0;
            if (!priced && advance) {
                p = advance->GetRefPriceByKind(key, properties->settings.changeMethod);
                priced = true;
            }
            double d = 0, c = 0;
            if (priced && options->CalcDurationConvexity(*record, static_cast<double>(p) / bond->PriceRate, flag == 102, d, c)) {
                duration = iteminfodraw::Figure(L"%.2f", d);
                convexity = iteminfodraw::Figure(L"%.2f", c);
            }
        }
        const auto date = [](std::int32_t value) {
            return value == 0 ? std::wstring(L"---") : platform::FormatW(L"%u", static_cast<unsigned>(value));
        };
        std::wstring payment;
        switch (record->InterestKind()) {
        case 0: payment = L"贴现"; break;
        case 1: payment = L"到期还本付息"; break;
        case 2: payment = platform::FormatW(L"每年付息 %d 次", static_cast<int>(record->CouponsPerYear())); break;
        default: break;
        }
        row(1, L"修正久期", duration);
        row(2, L"凸性", convexity);
        row(3, L"发行日", date(record->Field8003()));
        row(4, L"起息日", date(record->InterestStartDate()));
        row(5, L"到期日", date(record->MaturityDate()));
        row(6, L"期限", iteminfodraw::Figure(L"%g", record->TermYears()));
        row(7, L"发行价", iteminfodraw::Figure(L"%.3f", record->Field8006()));
        row(8, L"面额", iteminfodraw::Figure(L"%.3f", record->FaceValue()));
        row(9, L"票面利率", iteminfodraw::Figure(L"%.3f", record->CouponRate()));
        row(10, L"付息方式", payment);
        row(11, L"利息", iteminfodraw::Figure(L"%.3f", record->AccruedInterest()));
        row(12, L"到期天数",
            record->DaysToMaturity() == 0 ? std::wstring(L"---") : platform::FormatW(L"%d", record->DaysToMaturity()));
        return;
    }

    const Veko::OptionInfo info = options->GetOptionInfo(stock);
    if (info.UnderlyingCode.empty()) return;
    std::wstring remaining;
    Veko::Utility::VirDate expiry;
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (time && options->GetExpiryDate(stock, expiry) && expiry.IsValid(false)) {
        const std::int32_t days = time->DaysBetweenDates(iteminfodraw::LocalNow(), expiry);
        if (days >= 0) remaining = platform::FormatW(L"%d", days);
    }
    const std::shared_ptr<Veko::STKPTR> subject = options->GetSubjectStock(stock);
    const bool haveSubject = subject && subject->MarketID >= 0;
    const std::shared_ptr<Veko::BaseItemData> underlying = haveSubject ? quotes->GetItemData(*subject) : nullptr;

    const std::int32_t kind = info.Kind();
    row(1, L"类型", kind == 111 ? L"股票期权" : kind == 110 ? L"期货期权" : kind == 112 ? L"股指期权" : L"");
    const std::int32_t style = info.ExerciseStyle();
    row(2, L"行权方式", style == 0 ? L"欧式" : style == 1 ? L"美式" : L"百慕大");
    row(3, L"期权种类", info.CallPut() > 0 ? L"认沽" : L"认购");
    if (haveSubject) row(4, L"标的", underlying ? underlying->Name : info.UnderlyingCode);
    std::wstring strike;
    if (haveSubject && info.StrikeValue() > 0 && underlying && underlying->PriceRate > 0)
        strike = ::FormatPrice(static_cast<double>(info.StrikeValue()) / underlying->PriceRate, underlying->Deci);
    row(5, L"行权价格", strike);
    row(6, L"到期日", iteminfodraw::ExpiryText(info.ExpiryDate()));
    row(7, L"剩余天数", remaining);
    using Svc = Veko::Interface::OptionsDataSvcI;
    row(8, L"内在价值", asked(&Svc::GetNonNegativeIntrinsicValue, priceFormat.c_str()));
    row(9, L"时间价值", asked(&Svc::GetTimeValue, priceFormat.c_str()));
    row(10, L"溢价率", asked(&Svc::GetPremiumPercent, L"%.4f"));
    row(11, L"杠杆比率", asked(&Svc::GetLeverage, L"%.2f"));
    // The record keeps no exercise ratio; its price divisor stands in.
    row(12, L"行权比例", platform::FormatW(L"%d", info.PriceDivisor()));
    row(13, L"历史波动率", asked(&Svc::GetBaseVolatility, L"%.4f"));
    row(14, L"Delta", iteminfodraw::Figure(L"%.4f", info.Delta()));
    row(15, L"Gamma", iteminfodraw::Figure(L"%.4f", info.Gamma()));
    row(16, L"Rho", iteminfodraw::Figure(L"%.4f", info.Rho()));
    row(17, L"Theta", iteminfodraw::Figure(L"%.4f", info.Theta()));
    row(18, L"Vega", iteminfodraw::Figure(L"%.4f", info.Vega()));
}
