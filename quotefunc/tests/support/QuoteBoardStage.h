// The quote boards over the real quote data of the process: the base quote data service over
// fixture instruments and the own-stock block "CUSTOM_BLOCK_ID_3", the real quote subscription
// service, a theme of distinct board colours and fonts, an options fake, and recording
// activity, instruction and content-window services. A page draws into a page desktop for a
// content window that records what reaches its OnMsg.
//
// Instruments of market 2000: "rb2705" (rate 1), "ag2706" (rate 1), "au2702" (rate 100) and the
// au option "au2702C600" (rate 100, underlying au2702, strike 600); of market 1000: "600000"
// (rate 100).
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../quotedata/options/OptionInfo.h"
#include "boards/DCQuoteBoards.h"
#include "platform/format.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/util/DpiScale.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/NullOptionsData.h"
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"

namespace quoteboardstage {

using zrfunctest::Handle;
namespace hl = platform::headless;
using TextMap = Veko::Interface::ThemeSvcI::TextMap;

// One colour per board theme value, told apart in the pictures.
struct BoardPalette {
    // Distinct values let a pixel read from the back buffer be traced to the one theme name that
    // SetPalette gives it.
    COLORREF frame { RGB(90, 90, 90) };
    COLORREF selectedFrame { RGB(250, 200, 0) };
    COLORREF text { RGB(200, 200, 200) };
    COLORREF name { RGB(220, 220, 255) };
    COLORREF nameBack { RGB(30, 40, 60) };
    COLORREF selectedName { RGB(10, 10, 10) };
    COLORREF selectedNameBack { RGB(240, 160, 40) };
    COLORREF highLowBack { RGB(24, 28, 34) };
    COLORREF priceFrame { RGB(120, 130, 140) };
    // One step off pure white in blue, so it cannot be mistaken for RGB(255, 255, 255).
    COLORREF priceText { RGB(255, 255, 254) };
    COLORREF riseBack { RGB(200, 40, 40) };
    COLORREF fallBack { RGB(30, 150, 80) };
};

inline constexpr COLORREF PageBackground = RGB(16, 20, 24);
inline constexpr COLORREF PageText = RGB(208, 212, 218);

// Colours and fonts by name; anything else is missing.
class BoardThemeSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ThemeSvcI {
public:
    BoardThemeSvc() : ServiceInterface(L"Veko.Platform.Service.ThemeSvc", 1) {}

    std::map<std::wstring, TextMap> colours;
    std::map<std::wstring, TextMap> fonts;

    // Writes the colour as text in red, green, blue order, the reverse of a COLORREF's own hex
    // digits: RGB(250, 200, 0) becomes 0xFAC800.
    void SetColour(const std::wstring& name, COLORREF colour)
    {
        colours[name] = { { L"Color", platform::FormatW(L"0x%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                                                       GetBValue(colour)) } };
    }
    void SetFont(const std::wstring& name, int height, bool bold = false)
    {
        fonts[name] = { { L"字体", L"Arial" }, { L"大小", std::to_wstring(height) }, { L"加粗", bold ? L"true" : L"false" } };
    }
    void SetPalette(const BoardPalette& p)
    {
        // Each pair ties a theme name to its palette field. A palette changed later has no effect
        // until SetPalette runs again, because the colours are copied as text.
        const std::pair<const wchar_t*, COLORREF> named[] = {
            { L"报价牌普通边框色", p.frame },         { L"报价牌选中边框色", p.selectedFrame },
            { L"报价牌普通文字色", p.text },          { L"报价牌名称文字色", p.name },
            { L"报价牌名称背景色", p.nameBack },      { L"报价牌名称选中文字色", p.selectedName },
            { L"报价牌名称选中背景色", p.selectedNameBack }, { L"报价牌高低价格背景色", p.highLowBack },
            { L"报价牌买卖价格边框色", p.priceFrame }, { L"报价牌买卖价格文字色", p.priceText },
            { L"报价牌涨价背景色", p.riseBack },      { L"报价牌跌价背景色", p.fallBack },
        };
        for (const auto& [name, colour] : named) SetColour(name, colour);
    }

    std::shared_ptr<TextMap> GetThemeItem(const std::wstring& category, const std::wstring& item, const TextMap&) override
    {
        // The choice of table is settled by the next line: a category other than Color and Font
        // would point to the fonts here but leaves with null. A missing name gives null too, as
        // the third argument is not consulted.
        const auto& table = category == L"Color" ? colours : fonts;
        if (category != L"Color" && category != L"Font") return nullptr;
        const auto found = table.find(item);
        return found == table.end() ? nullptr : std::make_shared<TextMap>(found->second);
    }
    std::shared_ptr<std::wstring> GetThemeItemPath(const std::wstring&, const std::wstring&, const std::wstring&) override
    {
        return nullptr;
    }
    std::shared_ptr<std::wstring> GetCurrentSkinPath() override { return nullptr; }
    Gdiplus::Bitmap* LoadBitmap(const std::wstring&) override { return nullptr; }
    std::shared_ptr<std::vector<std::wstring>> GetThemeList() override { return nullptr; }
    std::shared_ptr<TextMap> GetThemeInfo(const std::wstring&) override { return nullptr; }
    void AddTheme(const std::wstring&, const TextMap&, int) override {}
    void RemoveTheme(const std::wstring&, int) override {}
    void SetCurrentTheme(const std::wstring&, int) override {}
    std::shared_ptr<std::wstring> GetCurrentThemeId() override { return nullptr; }
    void SetThemeItemValues(const std::wstring&, const std::wstring&, const TextMap&, const TextMap&) override {}
    void SetThemeItemJson(const std::wstring&, const std::wstring&, const Json::Value&, const TextMap&) override {}
    void SaveTheme(const std::wstring&) override {}
    std::shared_ptr<std::wstring> CopyTheme(const std::wstring&, const std::wstring&) override { return nullptr; }
};

// The options the test declares, by code.
class BoardOptionsData : public logintest::NullOptionsDataSvc {
public:
    std::map<std::wstring, Veko::OptionInfo> records;
    std::map<std::wstring, Veko::STKPTR> subjects;

    // An instrument is an option exactly when it has a record; the market plays no part in it.
    bool IsOption(const Veko::STKPTR& stock) override { return records.count(stock.VKCode) != 0; }
    std::shared_ptr<Veko::STKPTR> GetSubjectStock(const Veko::STKPTR& option) override
    {
        // The pointer itself is never null: an option without a subject yields a default STKPTR,
        // which the caller has to tell by its value.
        const auto found = subjects.find(option.VKCode);
        return std::make_shared<Veko::STKPTR>(found == subjects.end() ? Veko::STKPTR() : found->second);
    }
    Veko::OptionInfo GetOptionInfo(const Veko::STKPTR& option) override
    {
        const auto found = records.find(option.VKCode);
        return found == records.end() ? Veko::OptionInfo() : found->second;
    }
};

// RecordingInstructSvc's JSON instructions too.
class BoardInstructSvc : public frametest::RecordingInstructSvc {
public:
    struct JsonCall {
        std::wstring name;
        Json::Value params;
    };
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        jsonCalls.push_back({ name, params });
    }
    std::vector<JsonCall> jsonCalls;
};

class QuoteBoardStage : public zrfunctest::ZRFuncStage {
public:
    // Goes from data to picture: instruments and the option, the theme service's values,
    // registration, the QuoteTheme values, then the recording window and the desktop. No page is
    // made here, so a test can still change prices and the block before MakePage.
    explicit QuoteBoardStage(int dpi = 96) : ZRFuncStage(dpi)
    {
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        quotes.AddMarket(2000, L"上期所");
        quotes.AddMarket(1000, L"上证所");
        AddItem(2000, L"rb2705", L"RB2705", 1);
        AddItem(2000, L"ag2706", L"AG2706", 1);
        AddItem(2000, L"au2702", L"AU2702", 100);
        AddItem(2000, L"au2702C600", L"AU2702C600", 100);
        AddItem(1000, L"600000", L"PF600000", 100);
        Veko::OptionInfo call;
        call.SetCallPut(-1);
        // The strike is in units of the divisor: 60000 / 100 = 600, the strike in the code
        // au2702C600.
        call.SetStrikeValue(60000);
        call.SetPriceDivisor(100);
        call.SetBaseVolatility(0.25);
        // Far ahead of the running clock, so the option has not expired while the tests run.
        call.SetExpiryDate(Veko::Utility::VirDate(2099, 6, 1, 15, 0, 0));
        // Both maps need the code: the record makes it an option, the subject names its
        // underlying.
        options->records[L"au2702C600"] = call;
        options->subjects[L"au2702C600"] = Veko::STKPTR(2000, L"au2702");

        theme->SetPalette(palette);
        theme->SetFont(L"报价牌缺省字体", -12);
        theme->SetFont(L"报价牌缺省粗体", -12, true);
        theme->SetFont(L"报价牌主价格字体", -28);
        theme->SetFont(L"报价牌副价格字体", -14);
        theme->SetFont(L"报价牌数量字体", -12);
        theme->SetFont(L"报价牌期权价格字体", -20);
        for (const auto& service : Services()) stage.registry->RegisterAPI(service);

        zrfunc::ResetThemeValuesForTesting();
        zrfunc::QuoteThemeValues& values = zrfunc::QuoteTheme;
        values.background = PageBackground;
        values.text = PageText;
        // Cleared in full, then given a height and a face. The height follows the dpi: -12 at 96,
        // and -12 * 144 / 96 = -18 at 144. Copying at most LF_FACESIZE - 1 characters leaves the
        // closing zero of the cleared struct.
        for (LOGFONTW* font : { &values.commonFontDesc, &values.numberFontDesc }) {
            *font = LOGFONTW {};
            font->lfHeight = -12 * dpi / 96;
            std::wcsncpy(font->lfFaceName, L"Arial", LF_FACESIZE - 1);
        }
        window->SetType(L"QuoteBoard");
        window->Attach();
        MakeDesktop().MoveWindow(0, 0, 640, 480);
        hl::PumpUntilIdle();
    }
    ~QuoteBoardStage() override
    {
        // The page goes first, while its window, desktop and services still stand. The resets at
        // the end keep this stage's process-wide values from reaching the next test.
        page.reset();
        window->Detach();
        for (const auto& service : Services()) stage.registry->UnregisterAPI(service);
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::ResetQuoteOptionsForTesting();
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    // The constructor and the destructor both walk this list, so a service added here is
    // registered and unregistered alike. The handles refer to the members' own objects, not to
    // copies; the recording window itself is not listed.
    std::vector<Handle<Veko::Kernel::ServiceInterface>> Services()
    {
        return { Handle<Veko::Kernel::ServiceInterface>(theme.get()), Handle<Veko::Kernel::ServiceInterface>(options.get()),
                 Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()),
                 Handle<Veko::Kernel::ServiceInterface>(activities.get()),
                 Handle<Veko::Kernel::ServiceInterface>(instructions.get()),
                 Handle<Veko::Kernel::ServiceInterface>(windows.get()) };
    }
    // rate is the number of units in a price of 1: with 100, 60012 units mean 600.12, with 1 they
    // mean 60012. The instrument starts with a default quote, until SetQuote or SetPrices fills
    // it.
    Veko::STKPTR AddItem(int marketId, const std::wstring& code, const std::wstring& name, int rate, int unit = 1)
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.Name = name;
        item.PriceRate = rate;
        item.VolShowUnit = unit;
        item.GroupID = 0;
        quotes.AddItem(item, Veko::DynItemData());
        return Veko::STKPTR(marketId, code);
    }
    // Edits a copy and stores it back whole, so fields that edit leaves alone keep their values.
    // The instrument has to be known already, as the stored item is dereferenced.
    void SetItem(const Veko::STKPTR& stock, const std::function<void(Veko::BaseItemData&)>& edit)
    {
        Veko::BaseItemData item = *quotes.service->GetItemData(stock);
        edit(item);
        Veko::STKPTR key = stock;
        quotes.service->SetItemData(key, item);
    }
    // Overwrites the entire quote under the service's lock; a null lock result means nothing is
    // written and nothing is to be unlocked.
    void SetQuote(const Veko::STKPTR& stock, const Veko::DynItemData& quote)
    {
        if (Veko::DynItemData* stored = quotes.service->LockQuote(stock)) {
            *stored = quote;
            quotes.service->UnlockQuote(stock);
        }
    }
    // The bid and ask of the first level, and the reference prices.
    void SetPrices(const Veko::STKPTR& stock, int bid, int ask, int lastClear = 0, int lastClose = 0, double bidVolume = 0,
                   double askVolume = 0)
    {
        // Starts from a new quote, so values left out fall back to 0 and do not survive from an
        // earlier call. For au2702, at rate 100, a bid of 60010 and an ask of 60012 are 600.10 and
        // 600.12, and Now takes the bid, 60010.
        Veko::DynItemData quote;
        quote.Levels[0].BidPrice = bid;
        quote.Levels[0].AskPrice = ask;
        quote.Levels[0].BidVolume = bidVolume;
        quote.Levels[0].AskVolume = askVolume;
        quote.LastClear = lastClear;
        quote.LastClose = lastClose;
        quote.Now = bid;
        SetQuote(stock, quote);
    }
    void SetBlock(const std::vector<Veko::STKPTR>& stocks)
    {
        quotes.service->GetOrCreateBlock(zrfunc::BoardsBlockId)->SetStocks(stocks);
    }
    // A page over the desktop at (0, 0) - (width, height), built as the window's first Move does.
    zrfunc::CDCQuoteBoards& MakePage(int width, int height)
    {
        // A second call builds the new page before the old one is destroyed, and pointers from
        // BoardOf go stale with the old one.
        page = std::make_unique<zrfunc::CDCQuoteBoards>(Handle<Veko::Interface::ContentWindowI>(window.get()),
                                                        desktop->GetSafeHwnd(), false);
        page->Start();
        // The rectangle has to be set before the two calls below, which take no size of their own.
        page->pageRect = { 0, 0, width, height };
        page->ResetBackBuffer();
        page->RebuildBoards();
        return *page;
    }
    zrfunc::CDCQuoteBoard* BoardOf(const std::wstring& code) const
    {
        // Matches by code alone and gives the first hit; the board stays owned by the page. The
        // result is null when no board has the code.
        for (const auto& [stock, board] : page->boards)
            if (stock.VKCode == code) return board.get();
        return nullptr;
    }
    // The page's back buffer at (x, y).
    COLORREF Pixel(int x, int y) const { return ::GetPixel(page->backDC, x, y); }
    // A point of the page window in screen coordinates.
    POINT ScreenPoint(int x, int y) const
    {
        POINT point { x, y };
        ::ClientToScreen(desktop->GetSafeHwnd(), &point);
        return point;
    }
    // The 11027 records that reached the recording window.
    std::vector<std::vector<std::int32_t>> QuoteRecords() const
    {
        std::vector<std::vector<std::int32_t>> found;
        for (const auto& got : window->received)
            if (got.message == zrfunc::BoardQuoteMsg) found.push_back(got.words);
        return found;
    }

    BoardPalette palette;
    // Built on the stage member of the base class, which exists by the time this one is
    // initialised.
    zrfunctest::QuoteDataStage quotes { stage };
    Handle<BoardThemeSvc> theme { new BoardThemeSvc };
    Handle<BoardOptionsData> options { new BoardOptionsData };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<BoardInstructSvc> instructions { new BoardInstructSvc };
    Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    // Null until MakePage runs, which BoardOf and Pixel count on having happened.
    std::unique_ptr<zrfunc::CDCQuoteBoards> page;
};

}  // namespace quoteboardstage
