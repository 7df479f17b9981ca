// What the property dialog's tests share: a headless host window, a parameter set that records
// its updates, a drawing implementation whose anchors a test sets, a transform whose bars lie on
// whole hours, the message pump of a modal loop (each message offered to the windows' own
// pre-translation first) and moves of the keyboard focus as the user makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing/engine/ParameterSetI.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/entity/ParameterSet.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/json/value.h"
#include "support/DrawingFakes.h"

namespace propertytest {

namespace hl = platform::headless;
using namespace Veko::LineKit;
using drawingtest::Handle;
using Veko::Utility::VirDate;

// Items by "Id", as the drawing's set keeps them; every Update is recorded.
class RecordingParameters : public ParameterSetI {
public:
    explicit RecordingParameters(std::vector<Json::Value> items = {}) : items(std::move(items)) {}

    std::vector<Json::Value> items;
    std::vector<Json::Value> updates;

    unsigned GetCount() override { return static_cast<unsigned>(items.size()); }
    Json::Value GetAt(unsigned index) override { return index < items.size() ? items[index] : Json::Value(); }
    Json::Value Find(const std::wstring& id) override
    {
        for (const Json::Value& item : items)
            if (item[L"Id"].isString() && item[L"Id"].asString() == id) return item;
        return {};
    }
    void Update(const Json::Value& item) override
    {
        updates.push_back(item);
        for (Json::Value& held : items)
            if (item[L"Id"].isString() && !item[L"Id"].asString().empty() && held[L"Id"] == item[L"Id"]) held = item;
    }
    void Add(const Json::Value& item) override { items.push_back(item); }
    void Remove(const std::wstring&) override {}
    void SetAllPens(unsigned, int, int) override {}
};

// An implementation whose anchors the test writes directly.
class AnchoredImpl : public EntityImplBase {
public:
    AnchoredImpl() : EntityImplBase(2) {}
    void Draw(const Transform&, const std::shared_ptr<CanvasI>&, int) override {}
    void SetAnchors(const std::vector<Veko::Interface::UsrPoint>& points)
    {
        m_anchors.clear();
        for (const auto& point : points) {
            geAnchor anchor;
            anchor.bar = gePoint(3, 4);
            anchor.user = point;
            m_anchors.push_back(anchor);
        }
    }
};

inline Veko::Interface::UsrPoint At(int year, int month, int day, int hour, int minute, int second, double price)
{
    Veko::Interface::UsrPoint point;
    point.DateTime = VirDate(year, month, day, hour, minute, second);
    point.Price = price;
    return point;
}

// Bars on every whole hour: the nearest bar of a time is its hour rounded to the nearer one.
class HourlyBars : public drawingtest::FlatTransform {
public:
    int asked { 0 };
    VirDate GetNearDateTime(const VirDate& in) override
    {
        ++asked;
        VirDate out = in;
        out.Millisecond = 0;
        if (in.Minute >= 30) ++out.Hour;
        out.Minute = out.Second = 0;
        return out;
    }
};

// The modal loop's pump: each message is first offered to the windows' pre-translation.
inline void Pump()
{
    MSG msg;
    for (int n = 0; n < 100000 && ::PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++n) {
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// The focus comes to the window and the next message passes the pump.
inline void FocusOn(CWnd* wnd)
{
    ASSERT_TRUE(wnd);
    wnd->SetFocus();
    ::PostMessageW(wnd->m_hWnd, WM_NULL, 0, 0);
    Pump();
}

inline std::wstring Text(const CWnd* wnd)
{
    CString text;
    if (wnd) wnd->GetWindowText(text);
    return text.GetString();
}

// The window's rectangle in its parent's client coordinates.
inline CRect Placed(const CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    wnd->GetParent()->ScreenToClient(&rect);
    return rect;
}

class PropertyTest : public testing::Test {
protected:
    PropertyTest()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        if (!AfxGetThread()) m_app = std::make_unique<CWinApp>(L"drawing property");
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 700, 560,
                      HWND(), HMENU());
        Pump();
    }
    ~PropertyTest() override
    {
        host.DestroyWindow();
        Pump();
    }

    CWnd host;

private:
    std::unique_ptr<CWinApp> m_app;
};

}  // namespace propertytest
