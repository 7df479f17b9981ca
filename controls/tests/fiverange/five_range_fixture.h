// A headless screen at the program's DPI, a container with a quote fake (one instrument, its
// item record and quote block) and an advanced-data fake whose filter drops 0x80000000, and a
// host dialog at the screen's origin that records the books' click messages with their texts.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FakeTheme.h"
#include "NullAdvanceData.h"
#include "base_data_service.h"
#include "controls/CustomFiveRangeInfo.h"
#include "platform/afx/afxdlgs.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace fiverangetest {

namespace hl = platform::headless;
using Veko::Utility::Handle;

constexpr int TestDpi = FIVE_RANGE_TEST_DPI;

class OneInstrumentQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        if (!hasItem || !(key == stk)) return nullptr;
        return std::make_shared<Veko::BaseItemData>(item);
    }
    std::int32_t CopyQuote(const Veko::STKPTR& key, void* dst, std::uint32_t len) override
    {
        ++copies;
        if (!(key == stk) || len < sizeof(Veko::DynItemData)) return 0;
        std::memcpy(dst, &quote, sizeof quote);
        return static_cast<std::int32_t>(sizeof quote);
    }
    Veko::STKPTR stk { 1, L"rb2705" };
    bool hasItem { true };
    Veko::BaseItemData item;
    Veko::DynItemData quote;
    int copies { 0 };
};

class FilteringAdvance : public chartstest::NullAdvanceData {
public:
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override
    {
        return first == INT_MIN ? second : first;
    }
};

struct Click {
    UINT message;
    WPARAM id;
    std::wstring text;
};

// The owner the books are made in: records 40124 and 5149 with a copy of the text.
class BookHost : public CDialogEx {
public:
    BookHost() : CDialogEx(1, nullptr) {}
    BOOL Open(int width, int height)
    {
        m_template = std::make_unique<platform::DialogTemplate>(1, short(10), short(10), WS_POPUP | WS_VISIBLE);
        if (!CreateIndirect(m_template.get(), nullptr)) return FALSE;
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    std::vector<Click> clicks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FiveRangePriceMsg2 || message == FiveRangePriceMsg) {
            clicks.push_back({ message, wParam, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"<null>" });
            OnPrice(reinterpret_cast<const wchar_t*>(lParam));
            return 0;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
    virtual void OnPrice(const wchar_t*) {}
    void OnOK() override {}
    void OnCancel() override {}

private:
    std::unique_ptr<platform::DialogTemplate> m_template;
};

// A book of rb2705: rate 1, two decimals, volume unit 1; asks 3501 … 3505 of 21 … 25 lots,
// bids 3499 … 3495 of 11 … 15, last 3500, settlement 3490, limits 3800 / 3200.
inline Veko::DynItemData FullBook()
{
    Veko::DynItemData q;
    q.LastClose = 3480;
    q.LastClear = 3490;
    q.Now = 3500;
    q.RiseLimit = 3800;
    q.FallLimit = 3200;
    for (int i = 0; i < 5; ++i) {
        q.Levels[i].AskPrice = 3501 + i;
        q.Levels[i].AskVolume = 21 + i;
        q.Levels[i].BidPrice = 3499 - i;
        q.Levels[i].BidVolume = 11 + i;
    }
    return q;
}

inline COLORREF PixelColour(std::uint32_t argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

class FiveRangeTest : public testing::Test {
protected:
    FiveRangeTest()
    {
        stage.AddRegistry();
        stage.AddTheme();
        quotes->item.MarketID = 1;
        quotes->item.VKCode = L"rb2705";
        quotes->item.PriceRate = 1;
        quotes->item.Deci = 2;
        quotes->item.VolShowUnit = 1;
        quotes->quote = FullBook();
        stage.registry->RegisterAPI(quotes);
        stage.registry->RegisterAPI(advance);
    }
    ~FiveRangeTest() override { hl::PumpUntilIdle(); }

    // The host and the book at (10, 10) of it, fed with the fake's quote.
    template <class Book>
    void Open(Book& book, int width, int height, int hostWidth = 400, int hostHeight = 400)
    {
        ASSERT_TRUE(host.Open(hostWidth, hostHeight));
        ASSERT_TRUE(book.Create(RECT { 10, 10, 10 + width, 10 + height }, &host, 77));
        book.SetStkPtr(quotes->stk);
        book.GetPrimaryData();
        hl::PumpUntilIdle();
    }
    // A point of a book's client rectangle on the screen (the host sits at the origin).
    static POINT Screen(const CWnd& book, int x, int y)
    {
        POINT p { x, y };
        ::ClientToScreen(book.m_hWnd, &p);
        return p;
    }
    static POINT Centre(const RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    static void MoveTo(const CWnd& book, POINT client)
    {
        const POINT s = Screen(book, client.x, client.y);
        hl::MouseMove(s.x, s.y);
        hl::PumpUntilIdle();
    }
    static void ClickAt(const CWnd& book, POINT client)
    {
        const POINT s = Screen(book, client.x, client.y);
        hl::MouseMove(s.x, s.y);
        hl::Click(s.x, s.y);
        hl::PumpUntilIdle();
    }
    static void SavePicture(const CWnd& window, const std::string& name)
    {
        hl::PumpUntilIdle();
        ASSERT_TRUE(hl::CaptureWindowToPng(window.m_hWnd, std::string(FIVE_RANGE_PICTURES_DIR) + "/" + name + "_" +
                                                              std::to_string(TestDpi) + ".png"));
    }
    // Pixels in the book's rectangle `r` (client coordinates) that `match` accepts.
    template <class Match>
    static int CountPixels(const CWnd& book, const RECT& r, Match match)
    {
        hl::PumpUntilIdle();
        const platform::PixelBuffer picture = hl::CaptureWindow(book.m_hWnd);
        int count = 0;
        for (int y = std::max(0, int(r.top)); y < std::min(picture.height, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(picture.width, int(r.right)); ++x)
                if (match(PixelColour(picture.at(x, y)))) ++count;
        return count;
    }

    uitest::ContainerStage stage;
    Handle<OneInstrumentQuotes> quotes { new OneInstrumentQuotes };
    Handle<FilteringAdvance> advance { new FilteringAdvance };
    BookHost host;
};

inline bool Reddish(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90; }
inline bool Greenish(COLORREF c) { return GetGValue(c) > 120 && GetRValue(c) < 90 && GetBValue(c) < 90; }

}  // namespace fiverangetest
