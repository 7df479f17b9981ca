// The quote field rows of the panels: a list of field ids laid out as label/value rows in one or
// two columns, and for every id its value text and colour, from the quote copy, the product
// information, and the quote, advance, options and time services where a row needs them.
#include <algorithm>
#include <cmath>
#include <memory>

#include "ItemInfoDraw.h"
#include "charts/common/DrawHelpers.h"
#include "charts/common/InstrumentTests.h"
#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartTables.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/TextFormat.h"

#include "../../quotedata/bonds/BondRecord.h"
#include "../../quotedata/options/OptionInfo.h"

namespace {

const wchar_t* ItemInfoFieldsLabel(int id)
{
    for (const QuoteItemName& entry : QuoteItemCatalogue)
        if (entry.id == id) return entry.name;
    return nullptr;
}

bool ItemInfoFieldsIsBondRow(int id) { return (id >= 53 && id <= 55) || (id >= 68 && id <= 79 && id != 72); }
bool ItemInfoFieldsIsOptionRow(int id) { return id == 61 || id == 62 || (id >= 80 && id <= 98); }

}  // namespace

void CItemInfoGraph::SetLabelMetrics(HDC dc, int characters)
{
    labelWidth = characters * iteminfodraw::Measure(dc, GetUIPropertyMgr()->fonts.commonText.font, L"最").cx;
}

void CItemInfoGraph::DrawFieldRows(HDC dc, int& y, const Veko::DynItemData& block, const std::vector<int>& rows,
                                   int columns, SectionVariant variant)
{
    if (rows.empty() || item.PriceRate <= 0) return;
    columns = columns == 2 ? 2 : 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const wchar_t* label = ItemInfoFieldsLabel(rows[i]);
        if (!label) continue;
        const FieldCell cell = MakeFieldCell(rows[i], block, variant);
        if (!cell.drawn) continue;
        RECT covered {};
        DrawFieldRow(dc, y, static_cast<int>(i), cell.colour, label, cell.value, columns, &covered);
        if (cell.hotKey) hotAreas[cell.hotKey] = covered;
    }
    const int count = static_cast<int>(rows.size());
    y += (count + columns - 1) / columns * rowHeight;
}

void CItemInfoGraph::DrawFieldRow(HDC dc, int top, int index, COLORREF colour, const std::wstring& label,
                                  const std::wstring& value, int columns, RECT* valueRect)
{
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    SetBkMode(dc, TRANSPARENT);
    const int m = ScaleByDpi(7);
    const int c = (drawRect.left + drawRect.right) / 2;
    const int row = columns == 2 ? index / 2 : index;
    const int rowTop = top + row * rowHeight;
    const int rowBottom = rowTop + rowHeight;
    RECT labelBox { m, rowTop, m + labelWidth, rowBottom };
    RECT valueBox { m + labelWidth, rowTop, drawRect.right - m, rowBottom };
    if (columns == 2) {
        if (index % 2 == 0) {
            valueBox.right = c - m;
        } else {
            labelBox = { c + m, rowTop, c + m + labelWidth, rowBottom };
            valueBox = { c + m + labelWidth, rowTop, drawRect.right - m, rowBottom };
        }
    }
    iteminfodraw::Text(dc, properties->fonts.commonText.font, properties->colors.text, label, labelBox,
                       iteminfodraw::TextFlags | DT_LEFT);
    iteminfodraw::Text(dc, properties->fonts.commonNumber.font, colour, value, valueBox,
                       iteminfodraw::TextFlags | DT_RIGHT);
    if (valueRect) {
        *valueRect = valueBox;
        valueRect->left = valueBox.right - iteminfodraw::Measure(dc, properties->fonts.commonNumber.font, value).cx;
    }
}

FieldCell CItemInfoGraph::MakeFieldCell(int id, const Veko::DynItemData& block, SectionVariant variant)
{
    const ChartColors& colors = GetUIPropertyMgr()->colors;
    FieldCell cell;
    cell.colour = colors.priceFlat;
    const std::int32_t reference = referencePrice;
    const int rate = item.PriceRate;
    const auto price = [this](std::int32_t value) { return FormatPanelPrice(value); };
    const auto colourOf = [reference](std::int32_t value) {
        COLORREF picked {};
        PickPriceColor(value, reference, nullptr, &picked);
        return picked;
    };
    // A volume unit of 0 would print "inf" or "nan".
    const auto volume = [this](double value) {
        return item.VolShowUnit > 0 ? iteminfodraw::Figure(L"%.0f", value / item.VolShowUnit) : std::wstring(L"---");
    };
    const auto priced = [&](std::int32_t value, const wchar_t* key) {
        cell.value = price(value);
        cell.colour = colourOf(value);
        cell.hotKey = key;
    };
    const bool moved = block.Now != 0 && reference != 0 && rate > 0;
    const double change = moved ? static_cast<double>(ValidValueOf(block.Now)) - reference : 0;

    switch (id) {
    case 22:
        priced(block.Now, nullptr);
        if (block.Now == 0) cell.colour = colors.priceFlat;
        break;
    case 23:
    case 43:
        if (moved) {
            const double factor = id == 23 ? priceFactor : 1.0;
            cell.value = iteminfodraw::Figure(priceFormat.c_str(), change * factor / rate);
            cell.colour = colourOf(block.Now);
        }
        break;
    case 24:
    case 44:
        if (moved) {
            // The index's change keeps the sign of its reference.
            const double base = id == 24 ? std::abs(static_cast<double>(reference)) : static_cast<double>(reference);
            cell.value = iteminfodraw::Figure(L"%.2f%%", change / base * 100);
            cell.colour = colourOf(block.Now);
        }
        break;
    case 25: priced(block.High, L"High"); break;
    case 26: priced(block.Low, L"Low"); break;
    case 27: priced(block.Open, L"Open"); break;
    case 30: priced(block.RiseLimit, L"Rise Limit"); break;
    case 31: priced(block.FallLimit, L"fall limit"); break;
    case 42: priced(block.Now, nullptr); break;
    case 47: priced(block.High, nullptr); break;
    case 48: priced(block.Low, nullptr); break;
    case 50: priced(block.Open, nullptr); break;
    case 40: priced(block.Average, nullptr); break;
    case 38: priced(block.TodayClear != 0 ? block.TodayClear : block.Average, nullptr); break;
    case 28:
    case 45:
        cell.value = volume(block.Volume);
        cell.colour = colors.volumeText;
        break;
    case 29:
        cell.value = volume(block.CurrentVolume);
        cell.colour = colors.volumeText;
        break;
    case 32:
        cell.value = volume(block.VolSell);
        cell.colour = colors.priceUp;
        break;
    case 33:
        cell.value = volume(block.Volume - block.VolSell);
        cell.colour = colors.priceDown;
        break;
    case 34: cell.value = price(block.LastClose); break;
    case 35:
        cell.value = price(block.LastClear);
        cell.hotKey = L"Last Clear";
        break;
    case 36:
        cell.value = iteminfodraw::Figure(L"%.0f", block.Amount - block.LastAmount);
        cell.colour = colors.volumeText;
        break;
    case 37:
        cell.value = iteminfodraw::Figure(L"%.0f", block.Amount);
        cell.colour = colors.volumeText;
        break;
    case 39: cell.drawn = false; break;
    case 41:
        if (variant == SectionVariant::ItemPanel && (stock.MarketID == 1000 || stock.MarketID == 1001)) {
            const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
            const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
            if (!quotes || !time) break;
            Veko::DataKey key;
            key.Stock = stock;
            key.DataType = L"StockBaseData";
            Json::Value record;
            if (!quotes->GetExtDataValue(key, record, false)) break;
            const Json::Value base = record.isObject() ? record.get(L"1003", Json::Value()) : Json::Value();
            if (!base.isIntegral() && !base.isDouble()) break;
            const double b = base.asDouble();
            const Veko::DynItemData::Time& at = block.UpdateTime;
            const Veko::Utility::VirDate updated(at.Year, at.Month, at.Day, at.Hour, at.Minute, at.Second);
            const std::int32_t total = time->GetTradingMinutes(stock);
            const std::int32_t elapsed = std::min(total, time->GetMinuteIndex(updated, stock) + 1);
            if (elapsed != 0 && std::abs(b) > 1e-6)
                cell.value = iteminfodraw::Figure(L"%.2f", static_cast<double>(total) * block.Volume / elapsed / b);
        }
        break;
    case 46:
        FormatChineseUnits(cell.value, block.Turnover);
        cell.colour = colors.volumeText;
        break;
    case 49: cell.value = price(reference); break;
    case 51:
        cell.value = platform::FormatW(L"%d", block.RaiseNum);
        cell.colour = colors.priceUp;
        break;
    case 52:
        cell.value = platform::FormatW(L"%d", block.FallNum);
        cell.colour = colors.priceDown;
        break;
    case 56: case 57: case 58: case 59: case 60: case 63: case 64: case 66: case 67: break;
    case 99: case 100: case 101: cell.colour = colors.text; break;
    default:
        if (ItemInfoFieldsIsBondRow(id)) {
            if (id >= 68) cell.colour = colors.text;
            cell.value = BondFieldText(id, block);
        } else if (ItemInfoFieldsIsOptionRow(id)) {
            cell.colour = colors.text;
            if (!Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">()) {
                cell.drawn = false;
                break;
            }
            cell.value = OptionFieldText(id);
        } else {
            cell.drawn = false;
        }
        break;
    }
    return cell;
}

std::wstring CItemInfoGraph::BondFieldText(int id, const Veko::DynItemData& block)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!options) return L"---";
    const std::shared_ptr<Veko::BondRecord> record = options->GetBondRecord(stock);
    if (!record) return L"---";
    const int rate = item.PriceRate;
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    // The bond's price: the last one, or the reference without trades today.
    const auto bondPrice = [&](std::int32_t& out) {
        if (block.Now != 0) {
            out = ValidValueOf(block.Now);
            return true;
        }
        if (!advance) return false;
        out = advance->GetRefPriceInt(stock);
        return true;
    };
    const auto threeDecimals = [](double value) { return iteminfodraw::Figure(L"%.3f", value); };
    const auto dateText = [](std::int32_t date) {
        return date == 0 ? std::wstring(L"---") : platform::FormatW(L"%u", static_cast<unsigned>(date));
    };
    std::int32_t p = 0;
    switch (id) {
    case 53:
        if (rate <= 0 || !bondPrice(p)) return L"---";
        return iteminfodraw::Figure(L"%.4f", options->CalcYieldToday(*record, static_cast<double>(p) / rate) * 100);
    case 54: {
        if (rate <= 0 || !advance || !bondPrice(p)) return L"---";
        const double now = options->CalcYieldToday(*record, static_cast<double>(p) / rate);
        const double then = options->CalcYieldToday(*record, static_cast<double>(advance->GetRefPriceInt(stock)) / rate);
        return iteminfodraw::Figure(L"%.3f", (now - then) * 10000 * priceFactor);
    }
    case 55: {
        if (rate <= 0 || !bondPrice(p)) return L"---";
        const double full = static_cast<double>(p) * priceFactor / rate + record->AccruedInterest();
        return std::isfinite(full) ? ::FormatPrice(full, item.Deci) : std::wstring(L"---");
    }
    case 68:
    case 69: {
        if (rate <= 0 || !bondPrice(p)) return L"---";
        double duration = 0, convexity = 0;
        if (!options->CalcDurationConvexity(*record, static_cast<double>(p) / rate, groupFlag == 102, duration, convexity))
            return L"---";
        return threeDecimals(id == 68 ? duration : convexity);
    }
    case 70: return dateText(record->Field8003());
    case 71: return dateText(record->InterestStartDate());
    case 73: return iteminfodraw::Figure(L"%g", record->TermYears());
    case 74: return threeDecimals(record->Field8006());
    case 75: return threeDecimals(record->FaceValue());
    case 76: return threeDecimals(record->CouponRate());
    case 77: {
        const std::int32_t kind = record->InterestKind();
        return kind == 0 ? L"贴现" : kind == 1 ? L"到期还本付息" : L"多次付息";
    }
    case 78: return threeDecimals(record->AccruedInterest());
    case 79: {
        const std::int32_t days = record->DaysToMaturity();
        return days == 0 ? std::wstring(L"---") : platform::FormatW(L"%d", days);
    }
    default: return L"---";
    }
}

std::wstring CItemInfoGraph::OptionFieldText(int id)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!options) return {};
    const Veko::OptionInfo info = options->GetOptionInfo(stock);
    if (info.UnderlyingCode.empty()) return L"---";
    // A figure the service answers, or "---".
    const auto asked = [&](bool (Veko::Interface::OptionsDataSvcI::*get)(const Veko::STKPTR&, double&),
                           const wchar_t* format) {
        double value = 0;
        if (!((*options).*get)(stock, value)) return std::wstring(L"---");
        return iteminfodraw::Figure(format, value);
    };
    const auto underlyingItem = [&]() -> std::shared_ptr<Veko::BaseItemData> {
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        const std::shared_ptr<Veko::STKPTR> subject = options->GetSubjectStock(stock);
        if (!quotes || !subject || subject->MarketID < 0) return nullptr;
        return quotes->GetItemData(*subject);
    };
    using Svc = Veko::Interface::OptionsDataSvcI;
    switch (id) {
    case 61: return L"---";
    case 62: return asked(&Svc::GetPremiumPercent, L"%.4f");
    case 80: return info.Kind() == 111 ? L"股票期权" : L"---";
    case 81: return iteminfodraw::ExpiryText(info.ExpiryDate());
    case 82: {
        const std::int32_t style = info.ExerciseStyle();
        return style == 0 ? L"欧式" : style == 1 ? L"美式" : L"百慕大";
    }
    case 83: return info.CallPut() < 1 ? L"认购" : L"认沽";
    case 84: {
        const auto underlying = underlyingItem();
        return underlying ? underlying->Name : info.UnderlyingCode;
    }
    case 85: {
        const auto underlying = underlyingItem();
        if (info.StrikeValue() <= 0 || !underlying || underlying->PriceRate <= 0) return {};
        return ::FormatPrice(static_cast<double>(info.StrikeValue()) / underlying->PriceRate, underlying->Deci);
    }
    case 86: {
        const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
        Veko::Utility::VirDate expiry;
        if (!time || !options->GetExpiryDate(stock, expiry) || !expiry.IsValid(false)) return L"---";
        const std::int32_t days = time->DaysBetweenDates(iteminfodraw::LocalNow(), expiry);
        return days >= 0 ? platform::FormatW(L"%d", days) : std::wstring(L"---");
    }
    case 87: return asked(&Svc::GetNonNegativeIntrinsicValue, priceFormat.c_str());
    case 88: return asked(&Svc::GetTimeValue, priceFormat.c_str());
    case 89: return asked(&Svc::GetLeverage, L"%.2f");
    // The record keeps no exercise ratio; its price divisor stands in.
    case 90: return platform::FormatW(L"%d", info.PriceDivisor());
    case 91: return asked(&Svc::GetBaseVolatility, L"%.4f");
    case 92: return iteminfodraw::Figure(L"%.4f", info.Delta());
    case 93: return iteminfodraw::Figure(L"%.4f", info.Gamma());
    case 94: return iteminfodraw::Figure(L"%.4f", info.Rho());
    case 95: return iteminfodraw::Figure(L"%.4f", info.Theta());
    case 96: return iteminfodraw::Figure(L"%.4f", info.Vega());
    case 97: return asked(&Svc::GetImpliedVolatility, L"%.04lf");
    case 98: {
        double iv = 0, previous = 0;
        if (!options->GetImpliedVolatility(stock, iv) || !options->GetPreCloseImpliedVolatility(stock, previous) ||
            !(std::abs(previous) > 1e-7))
            return L"---";
        return iteminfodraw::Figure(L"%.04lf", (iv - previous) / previous * 100);
    }
    default: return L"---";
    }
}
