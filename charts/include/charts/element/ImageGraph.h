// The chart function bar: image buttons drawn into a chart's device context (not windows),
// the group that lays them out from the right, paints them and routes the chart element's
// mouse events to them, and the builder that fills a group with the chart's function
// buttons. Buttons talk to their chart through its synchronous element messages and to the
// rest of the system through instructions. User-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wingdi.h"

class CBaseUI;
class CToolTip;

namespace Gdiplus {
class Bitmap;
}

// Element messages the buttons send to their chart.
inline constexpr UINT FunctionBarAlarmLineMsg = 1031;
inline constexpr UINT FunctionBarItemInfoMsg = 1037;
inline constexpr UINT FunctionBarDrawDetailsMsg = 1038;
// wParam: the address of a bool the chart sets.
inline constexpr UINT FunctionBarDrawDetailsStateMsg = 1039;
inline constexpr UINT FunctionBarQuoteListStateMsg = 1040;
inline constexpr UINT FunctionBarItemInfoStateMsg = 1525;
inline constexpr UINT FunctionBarQuoteListMsg = 31000;
// Sent to the page that holds the chart's cell with wParam the address of the text "MAX".
inline constexpr UINT FunctionBarMaximiseMsg = 30111;
// The page's answer whether its cell is maximised: wParam "MAX", lParam a byte it writes.
inline constexpr UINT FunctionBarAskMaximisedMsg = 30112;

class CPCustomGraph {
public:
    explicit CPCustomGraph(CBaseUI* host) : m_host(host) {}
    CPCustomGraph(const CPCustomGraph&) = delete;
    CPCustomGraph& operator=(const CPCustomGraph&) = delete;

    virtual ~CPCustomGraph() = default;
    virtual void Paint(HDC dc);
    virtual void OnPaint(const PAINTSTRUCT& paint);
    virtual int OnLButtonDown(UINT flags, int x, int y);
    // Non-zero: consumed.
    virtual int OnLButtonUp(UINT flags, int x, int y);
    virtual int OnLButtonDblClk(UINT flags, int x, int y);
    virtual int OnMouseMove(UINT flags, int x, int y);
    // 1 when the point is outside the rectangle.
    virtual int HitTest(UINT flags, int x, int y);
    virtual void OnMouseLeave();
    virtual void SetRect(const RECT& rect);
    virtual void SetData(int data);
    virtual void SetName(const std::wstring& name) { m_name = name; }
    virtual void SetTip(const std::wstring& tip) { m_tip = tip; }
    virtual RECT GetRect() { return m_rect; }

    CBaseUI* GetHost() const { return m_host; }
    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetTip() const { return m_tip; }

protected:
    CBaseUI* m_host;
    // Host-window client coordinates.
    RECT m_rect {};
    int m_data { 0 };
    std::wstring m_name;
    std::wstring m_tip;
};

class CPImageGraph : public CPCustomGraph {
public:
    static constexpr std::uint32_t Hovered = 0x10;
    static constexpr std::uint32_t Alternate = 0x100;

    explicit CPImageGraph(CBaseUI* host) : CPCustomGraph(host) {}
    ~CPImageGraph() override;

    void Paint(HDC dc) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int HitTest(UINT flags, int x, int y) override;
    void OnMouseLeave() override;
    void SetRect(const RECT& rect) override;
    void SetData(int data) override { m_data = data; }
    virtual void ShowTip();
    virtual void HideTip();

    void SetImages(Gdiplus::Bitmap* normal, Gdiplus::Bitmap* hover, Gdiplus::Bitmap* alternate);
    // The normal image's size scaled for DPI; 0 without one.
    void UpdateImageSize();
    void Invalidate();
    void SetScreenRect(const RECT& rect) { m_screenRect = rect; }
    void SetToolTip(CToolTip* tip) { m_toolTip = tip; }

    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    std::uint32_t GetState() const { return m_state; }
    void SetState(std::uint32_t state) { m_state = state; }
    const RECT& GetScreenRect() const { return m_screenRect; }

    bool m_ownsImages { false };

protected:
    Gdiplus::Bitmap* Pick(Gdiplus::Bitmap* normal, Gdiplus::Bitmap* hover, Gdiplus::Bitmap* alternate) const;
    void ShowTipText(const std::wstring& text);

    std::uint32_t m_state { 1 };
    int m_imageWidth { 0 };
    int m_imageHeight { 0 };
    RECT m_screenRect {};
    CToolTip* m_toolTip { nullptr };
    Gdiplus::Bitmap* m_normal { nullptr };
    Gdiplus::Bitmap* m_hover { nullptr };
    Gdiplus::Bitmap* m_alternate { nullptr };
};

// A button whose images and tip follow a state the chart answers.
class CPStateImageGraph : public CPImageGraph {
public:
    explicit CPStateImageGraph(CBaseUI* host, UINT stateMsg = FunctionBarDrawDetailsStateMsg, bool firstSetWhenOn = true)
        : CPImageGraph(host), m_stateMsg(stateMsg), m_firstSetWhenOn(firstSetWhenOn)
    {
    }
    ~CPStateImageGraph() override;

    void Paint(HDC dc) override;
    void ShowTip() override;

    void SetSecondImages(Gdiplus::Bitmap* normal, Gdiplus::Bitmap* hover, Gdiplus::Bitmap* alternate);
    // False when the chart does not answer.
    bool QueryState();

    bool m_ownsSecondImages { false };
    std::wstring m_offTip;
    std::wstring m_onTip;

protected:
    Gdiplus::Bitmap* m_normal2 { nullptr };
    Gdiplus::Bitmap* m_hover2 { nullptr };
    Gdiplus::Bitmap* m_alternate2 { nullptr };

private:
    UINT m_stateMsg;
    bool m_firstSetWhenOn;
};

// "画笔", "窗口", "信息栏", "画线详情" and "品种诊断".
class CFunctionGraph : public CPImageGraph {
public:
    using CPImageGraph::CPImageGraph;
    int OnLButtonUp(UINT flags, int x, int y) override;

    // The pen menu offers "画线分析".
    bool m_showAnalysis { false };

private:
    void RunPenMenu(POINT at);
    void RunWindowMenu(POINT at);
};

// "画线详情": shows or hides the drawing details.
class CFunctionStateGraph : public CPStateImageGraph {
public:
    explicit CFunctionStateGraph(CBaseUI* host) : CPStateImageGraph(host, FunctionBarDrawDetailsStateMsg, true) {}
    int OnLButtonUp(UINT flags, int x, int y) override;
};

// "信息栏": shows or hides the information window.
class CPShowItemInfo : public CPStateImageGraph {
public:
    explicit CPShowItemInfo(CBaseUI* host) : CPStateImageGraph(host, FunctionBarItemInfoStateMsg, false) {}
    int OnLButtonUp(UINT flags, int x, int y) override;
};

// "复式报表": shows or hides the quote list.
class CPShowQutationList : public CPStateImageGraph {
public:
    explicit CPShowQutationList(CBaseUI* host) : CPStateImageGraph(host, FunctionBarQuoteListStateMsg, false) {}
    int OnLButtonUp(UINT flags, int x, int y) override;
};

class CPImageGraphGroup : public CPCustomGraph {
public:
    explicit CPImageGraphGroup(CBaseUI* host);
    ~CPImageGraphGroup() override;

    void Paint(HDC dc) override;
    void OnPaint(const PAINTSTRUCT& paint) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int HitTest(UINT flags, int x, int y) override;
    void OnMouseLeave() override;
    void SetRect(const RECT& rect) override;
    void SetData(int data) override;
    virtual void SetScreenRect(const RECT& rect);

    void Add(std::unique_ptr<CPImageGraph> child);
    const std::vector<std::unique_ptr<CPImageGraph>>& GetChildren() const { return m_children; }
    CToolTip* GetToolTip() { return m_toolTip.get(); }
    int GetHovered() const { return m_hovered; }

    bool m_noInfoBar { false };
    bool m_visible { true };

private:
    template <class Place>
    void LayOut(const RECT& rect, Place place);

    std::vector<std::unique_ptr<CPImageGraph>> m_children;
    int m_hovered { -1 };
    std::unique_ptr<CToolTip> m_toolTip;
};

// Kinds: 1 the K-line chart's (pen, window, info bar), 2 the tick chart's (pen, info bar),
// 3 pen only; the drawing-details button always, the diagnosis button when it is on.
void BuildFunctionBar(CPImageGraphGroup& group, int kind);
