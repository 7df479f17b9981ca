/*
 * Draws line and column series against value axes in an MFC child window. The Add methods only
 * stage series in m_pending; Updata turns them into groups per axis, a common index of x positions
 * and the scales, then invalidates the window. Painting composes the picture in a memory DC on the
 * bitmap OnSize made and copies it across, while the cross is drawn on the window itself and takes
 * its label strips back from that memory DC. The mouse handlers hit-test with the same m_xPos and
 * _CalcY that painting uses, and a drag writes through to the staged points, so the next Updata
 * keeps it.
 */
#include "controls/EChart.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "platform/windlg.h"

namespace {

constexpr const wchar_t* ChartClass = L"EChart";
// An x is indexed as an integer count of 1/100000, so 1.5 becomes key 150000 and equal positions
// of different series compare exactly.
constexpr double KeyScale = 100000.0;
constexpr double KeyLimit = 4294967296.0;
// Bounds the tick loop in _CalcYAxis, however small the step is against the range.
constexpr int MaxTicks = 1000;
constexpr int LabelCapacity = 128;

// Handed out in turn by AddLine to lines that ask for an automatic colour.
const COLORREF ColorTable[7] = { RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),    RGB(255, 255, 0),
                                 RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255) };

constexpr std::uint64_t EmptyBits = ~std::uint64_t(0);

// The marker for "no value here" is a NaN, so it can only be recognised by its bits: a comparison
// with == would be false even against itself.
double EmptyValue() { return std::bit_cast<double>(EmptyBits); }
// The low half decides. A float widened to double, such as a dragged value, has zeros in its
// lowest 29 bits and so never matches.
bool IsEmpty(double v) { return (std::bit_cast<std::uint64_t>(v) & 0xFFFFFFFFu) == 0xFFFFFFFFu; }
// The same idea for a limit the user has not set; _CalcYAxis then falls back on the limit found in
// the data.
float UnsetLimit() { return std::bit_cast<float>(0xFFFFFFFFu); }
bool IsUnset(float v) { return std::bit_cast<std::uint32_t>(v) == 0xFFFFFFFFu; }

// An axis whose top does not lie above its bottom has no scale to draw on.
bool HasScale(const EChartBase::YAxis& axis) { return axis.top > axis.bottom; }

// The inverse of XKey, to five decimals: digits beyond those are gone, so an x read back can
// differ slightly from the x passed in.
float KeyToX(unsigned key) { return static_cast<float>(key / KeyScale); }

// Cuts longer text and turns null into an empty string. maxChars may be 63 at most, since the
// terminator needs the last element.
void CopyName(wchar_t (&dest)[64], const wchar_t* text, std::size_t maxChars)
{
    dest[0] = 0;
    if (!text) return;
    std::size_t n = 0;
    while (n < maxChars && text[n]) ++n;
    std::wmemcpy(dest, text, n);
    dest[n] = 0;
}

// The caller owns the font, and has to select another one into the DC before deleting it.
HFONT ChartFont(int weight)
{
    return ::CreateFontW(12, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

// Measures in the font selected at the moment, so the font must be in the DC before any layout is
// worked out.
SIZE TextSize(HDC dc, const wchar_t* text)
{
    // Stays zero if the measurement fails, which keeps the callers' arithmetic defined.
    SIZE size { 0, 0 };
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    return size;
}

void Text(HDC dc, int x, int y, const wchar_t* text)
{
    ::TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
}

void ChartLine(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// The value in a filled box: the label of the price line and of the cross.
void LabelBox(HDC dc, const RECT& box, const wchar_t* text, COLORREF fill, COLORREF ink)
{
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
    ::SetTextColor(dc, ink);
    // No background is set here: both callers have switched the DC to TRANSPARENT, so the fill
    // shows through behind the glyphs.
    Text(dc, box.left + 2, box.top + 2, text);
}

}  // namespace

IMPLEMENT_DYNAMIC(EChartBase, CWnd)
IMPLEMENT_DYNAMIC(EChart2, EChartBase)
IMPLEMENT_DYNAMIC(EChart, EChartBase)

const COLORREF EChart2::m_cColorArray[7] = { RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(255, 255, 0),
                                             RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255) };
const COLORREF EChart::m_cColorArray[7] = { RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(255, 255, 0),
                                            RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255) };

BEGIN_MESSAGE_MAP(EChartBase, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_TIMER()
END_MESSAGE_MAP()

EChartBase::YAxis::YAxis() : userMax(UnsetLimit()), userMin(UnsetLimit()) {}

EChartBase::EChartBase() = default;

// OnDestroy deletes the memory DC and leaves the bitmap to this destructor, because GDI does not
// delete a bitmap that is still selected into a DC.
EChartBase::~EChartBase()
{
    if (m_bitmap) ::DeleteObject(m_bitmap);
}

// Works in double and adds a tiny amount before truncating. 0.7f is really 0.69999999, which
// scales to 69999.9988 and would become key 69999; the addend lifts it to 70000.0088, hence 70000.
bool EChart2::XKey(float x, unsigned& key) const
{
    // Written as a negated comparison so that NaN is refused together with negative values.
    if (!(x >= 0.0f)) return false;
    const double scaled = (static_cast<double>(x) + 0.0000001) * KeyScale;
    // Converting a double outside the range of unsigned is undefined, so large and infinite values
    // have to stop here. The key is left unwritten on failure.
    if (!(scaled < KeyLimit)) return false;
    key = static_cast<unsigned>(scaled);
    return true;
}

// The single-precision variant needs no addend in a case like 0.7f: the product 69999.9988 is
// rounded to the nearest float, which is 70000. The two variants can give different keys for the
// same x, so keys are not to be mixed between the classes.
bool EChart::XKey(float x, unsigned& key) const
{
    if (!(x >= 0.0f)) return false;
    const float scaled = x * static_cast<float>(KeyScale);
    if (!(scaled < static_cast<float>(KeyLimit))) return false;
    key = static_cast<unsigned>(scaled);
    return true;
}

BOOL EChartBase::RegisterWindowClass()
{
    // Makes AfxGetInstanceHandle answer for the module this code is linked into, so lookup,
    // registration and creation agree on the instance.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing;
    // A second chart finds the class already registered; registering it again would fail and throw
    // below.
    if (::GetClassInfoExW(instance, ChartClass, &existing)) return TRUE;
    WNDCLASSEXW wc;
    // Without CS_DBLCLKS Windows sends no double-click messages, and OnLButtonDblClk would not
    // run.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    // MFC subclasses the window during CreateEx, which is how messages reach the message map
    // despite this default procedure.
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = HCURSOR();  // no class cursor: the arrow
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = ChartClass;
    if (!::RegisterClassExW(&wc)) AfxThrowResourceException();
    return TRUE;
}

// The window starts with an empty rectangle. Until a resize gives it a positive size there is no
// bitmap, and _DrawIt returns at once.
void EChartBase::Create(CWnd* parent, UINT id)
{
    RegisterWindowClass();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!CreateEx(0, ChartClass, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id))
        ::MessageBoxW(HWND(), L"创建图标控件失败", nullptr, MB_OK);
    // Kept to be passed to the label, drag and point callbacks.
    m_parent = parent;
}

// ---- Series ----

void EChartBase::AddLine(const Input_ChartData* points, int count, const wchar_t* name, COLORREF color, int penWidth,
                         int axisId)
{
    // Stages a copy of the points, so the caller's array can go after the call. Nothing shows
    // before Updata.
    if (count < 1 || !points) return;
    Pending p;
    // Shared with the shown series, whose slots point into this vector: that is how a drag reaches
    // the staged data.
    p.points = std::make_shared<std::vector<Input_ChartData>>();
    p.points->reserve(static_cast<std::size_t>(count));
    unsigned key;
    // Points with an unusable x or a NaN or infinite y are dropped here, which lets Updata ignore
    // XKey's result later. A line that loses all its points is still staged under its name.
    for (int i = 0; i < count; ++i)
        if (XKey(points[i].x, key) && std::isfinite(points[i].y)) p.points->push_back(points[i]);
    // -1 asks for the next table colour. The counter runs on through RemoveAll, and the eighth
    // automatic line gets the first colour again.
    if (color == static_cast<COLORREF>(-1)) {
        color = ColorTable[m_autoColor % 7];
        ++m_autoColor;
    }
    p.color = color;
    p.penWidth = penWidth;
    p.axisId = axisId;
    // Lookups compare against the stored, cut name, so a longer name will not find its series
    // again.
    CopyName(p.name, name, 62);
    m_pending.push_back(std::move(p));
}

void EChartBase::AddColumns(std::uint8_t kind, const wchar_t* name, const Input_ChartData* points, int count,
                            const COLORREF* colors)
{
    // An odd count rejects the whole call, and colors must hold one entry per point.
    if (count <= 0 || count % 2 != 0 || !points || !colors) return;
    Pending p;
    p.kind = kind;
    p.points = std::make_shared<std::vector<Input_ChartData>>();
    unsigned key;
    for (int i = 0; i < count; ++i) {
        // Point and colour are skipped together: Updata pairs them by index.
        if (!XKey(points[i].x, key) || !std::isfinite(points[i].y)) continue;
        p.points->push_back(points[i]);
        p.colors.push_back(colors[i]);
    }
    p.penWidth = 0;
    // The bars carry their own colours; this one only serves the legend entry.
    p.color = RGB(0, 0, 0);
    CopyName(p.name, name, 63);
    m_pending.push_back(std::move(p));
}

// Kind 1 stacks the values that share an x: the second is drawn from the zero line and the first
// on top of it.
void EChart::AddSingleColumn(const wchar_t* name, const Input_ChartData* points, int count, const COLORREF* colors)
{
    AddColumns(1, name, points, count, colors);
}

// Kind 2 puts the values that share an x side by side, the first on the left.
void EChart::AddDoubleColumn(const wchar_t* name, const Input_ChartData* points, int count, const COLORREF* colors)
{
    AddColumns(2, name, points, count, colors);
}

// Removes every staged series of that name and its drag setting. The chart goes on showing the
// series until Updata runs.
void EChartBase::RemoveLine(const wchar_t* name)
{
    const std::wstring wanted = name ? name : L"";
    std::erase_if(m_pending, [&](const Pending& p) { return wanted == p.name; });
    m_dragSettings.erase(wanted);
}

// Like RemoveLine, this empties only the staged side; the picture changes with the next Updata.
void EChartBase::RemoveAll()
{
    m_pending.clear();
    m_dragSettings.clear();
}

// Reports the end of a drag while m_dragName still holds the series name, then clears it.
void EChartBase::EndDrag()
{
    if (m_dragTarget) {
        if (m_dragFn) m_dragFn(1, m_dragName, m_parent);
        m_dragName[0] = 0;
    }
    m_dragTarget = nullptr;
}

// Rebuilds all shown data from m_pending. The steps depend on each other: the keys give each point
// its slot, the slots give the data limits, the limits give the ticks, and the key count gives the
// x positions.
void EChartBase::Updata()
{
    // Has to come before the groups are cleared, since m_dragTarget points at a slot inside them.
    EndDrag();
    _ClearChartDataSet();

    // Collects the distinct x positions of all series; the index is filled in afterwards, once
    // each key's rank is known. _CalcXAxis and SetPriceLine need m_keyOrder to ascend.
    m_keys.clear();
    unsigned key;
    for (const Pending& p : m_pending)
        for (const Input_ChartData& point : *p.points)
            if (XKey(point.x, key)) m_keys.emplace(key, 0);
    m_keyOrder.clear();
    for (auto& [k, index] : m_keys) {
        index = static_cast<int>(m_keyOrder.size());
        m_keyOrder.push_back(k);
    }
    // Positions stay 0 until _CalcXAxis can place them, which needs a plot wide enough.
    m_xPos.assign(m_keyOrder.size(), 0);

    for (const Pending& p : m_pending) {
        ChartData series;
        series.kind = p.kind;
        series.penWidth = p.penWidth;
        series.color = p.color;
        std::wmemcpy(series.name, p.name, 64);
        series.points = p.points;
        std::vector<Input_ChartData>& points = *p.points;
        if (p.kind == 0) {
            // Positions without a point of this line stay empty. Points sharing an x land in one
            // slot, where the last one wins: x values 1, 1, 2 on their own give three slots for
            // two keys, the third remaining empty. Hence the readers' limit to the smaller of the
            // two counts.
            series.slots.assign(std::max(points.size(), m_keyOrder.size()), DrawData { EmptyValue(), nullptr });
            for (Input_ChartData& point : points) {
                XKey(point.x, key);
                // The address stays valid because the vector is not resized after AddLine and the
                // series holds a share of it.
                series.slots[static_cast<std::size_t>(m_keys[key])] = DrawData { point.y, &point.y };
            }
            m_groups[p.axisId].push_back(std::move(series));
            continue;
        }
        BarData empty;
        std::fill(std::begin(empty.value), std::end(empty.value), EmptyValue());
        std::fill(std::begin(empty.color), std::end(empty.color), RGB(0, 0, 0));
        series.bars.assign(m_keyOrder.size(), empty);
        for (std::size_t i = 0; i < points.size(); ++i) {
            XKey(points[i].x, key);
            BarData& bar = series.bars[static_cast<std::size_t>(m_keys[key])];
            // Values with the same x fill the four places in the order they were added; a fifth is
            // ignored.
            for (int s = 0; s < 4; ++s)
                if (IsEmpty(bar.value[s])) {
                    bar.value[s] = points[i].y;
                    bar.color[s] = p.colors[i];
                    break;
                }
        }
        // Read-backs see the first value of each position.
        for (const BarData& bar : series.bars) series.slots.push_back(DrawData { bar.value[0], nullptr });
        // Columns go on axis 0, the one DrawBars then takes its zero line from.
        m_groups[0].push_back(std::move(series));
    }

    // This also discards user limits, so an Updata undoes ChangeMaxValue, ChangeMinValue and any
    // growth caused by dragging.
    _CalcMaxMin();
    _CalcYAxis();
    _CalcXAxis();
    // The series were built anew, so their drag flags are restored by name. Settings without a
    // matching series are kept for a later one.
    for (const auto& [name, value] : m_dragSettings)
        if (ChartData* series = _FindLine(name.c_str())) series->dragEnabled = value;
    Repaint();
}

void EChartBase::_ClearChartDataSet()
{
    m_groups.clear();
}

void EChartBase::_ClearYAxis()
{
    m_axes.clear();
}

int EChartBase::GetLinesSize() const
{
    int n = 0;
    for (const auto& [id, group] : m_groups) n += static_cast<int>(group.size());
    return n;
}

// The first match in group order wins, so a name used twice reaches only one series. Null looks
// for the empty name.
const EChartBase::ChartData* EChartBase::FindShown(const wchar_t* name) const
{
    const std::wstring wanted = name ? name : L"";
    for (const auto& [id, group] : m_groups)
        for (const ChartData& series : group)
            if (wanted == series.name) return &series;
    return nullptr;
}

EChartBase::ChartData* EChartBase::_FindLine(const wchar_t* name)
{
    // The const comes only from the lookup; this object is not const, so the series may be
    // written.
    return const_cast<ChartData*>(FindShown(name));
}

// Appends to out without clearing it and returns its total size: pass an empty vector to get the
// number of points of this series.
int EChartBase::GetLineData(const wchar_t* name, std::vector<Input_ChartData>& out) const
{
    const ChartData* series = FindShown(name);
    if (!series) return 0;
    const std::size_t n = std::min(series->slots.size(), m_keyOrder.size());
    for (std::size_t j = 0; j < n; ++j)
        if (!IsEmpty(series->slots[j].value)) out.push_back(Input_ChartData { KeyToX(m_keyOrder[j]), series->slots[j].value });
    return static_cast<int>(out.size());
}

// May be called before or after the line is shown, as the setting is remembered by name. Only the
// value 1 makes _SetDragPoint accept the line.
void EChartBase::SetDragLine(const wchar_t* name, unsigned char value)
{
    m_dragSettings[name ? name : L""] = value;
    if (ChartData* series = _FindLine(name)) series->dragEnabled = value;
}

// A null text keeps the old one, while both colours are replaced on every call. Nothing is
// repainted here.
void EChartBase::SetChartName(const wchar_t* title, COLORREF titleColor, const wchar_t* caption, COLORREF captionColor)
{
    if (title) CopyName(m_title, title, 63);
    if (caption) CopyName(m_caption, caption, 63);
    m_titleColor = titleColor;
    m_captionColor = captionColor;
}

// The margins take effect at the next OnSize, where m_plot is computed.
void EChartBase::SetDrawRectOffset(int left, int top, int right, int bottom)
{
    m_margin[0] = left;
    m_margin[1] = top;
    m_margin[2] = right;
    m_margin[3] = bottom;
}

void EChartBase::Repaint()
{
    // A chart without a window has nothing to show; a stale handle must not reach another.
    if (m_hWnd && ::IsWindow(m_hWnd)) Invalidate(FALSE);
}

// ---- Scales ----

void EChartBase::_CalcMaxMin()
{
    // Resets axes that no longer have a group too, so that no old ticks stay on them.
    for (auto& [id, axis] : m_axes) {
        axis.dataMax = axis.dataMin = 0;
        axis.userMax = axis.userMin = UnsetLimit();
        axis.decimals = 0;
        axis.ticks.clear();
    }
    for (const auto& [id, group] : m_groups) {
        YAxis& axis = m_axes[id];
        // The lower limit starts at 0, so positive data keeps zero in view: values 5 to 9 give the
        // range 0 to 9. The upper limit starts far down, so values -5 to -2 give -5 to -2. With no
        // values at all the limits stay inverted and HasScale keeps the axis from being drawn.
        float hi = -1000000000.0f;
        float lo = 0.0f;
        auto enter = [&](double value) {
            const float v = static_cast<float>(value);
            if (v > hi) hi = v;
            if (lo > v) lo = v;
        };
        for (const ChartData& series : group) {
            if (series.kind == 0) {
                for (const DrawData& slot : series.slots)
                    if (!IsEmpty(slot.value)) enter(slot.value);
                continue;
            }
            for (const BarData& bar : series.bars) {
                double sum = 0;
                for (double v : bar.value) {
                    // The places are filled from the front, so the first empty one ends the list.
                    if (IsEmpty(v)) break;
                    if (series.kind == 1) sum += v;
                    else enter(v);
                }
                // A stacked column needs room for its sum: 3 and 4 enter as 7.
                if (series.kind == 1) enter(sum);
            }
        }
        // Flat data would make the range zero and _CalcY divide by it. All zeros become -1 to 1.
        if (std::fabs(hi - lo) < 0.00001f) {
            hi += 1;
            lo -= 1;
        }
        axis.dataMax = hi;
        axis.dataMin = lo;
        axis.top = hi;
        axis.bottom = lo;
    }
}

// Picks a round tick step for each axis and raises its top to the last tick. It runs again on
// every resize, limit change and value read by position.
void EChartBase::_CalcYAxis()
{
    for (const auto& [id, group] : m_groups) {
        YAxis& axis = m_axes[id];
        // A user limit, where set, replaces the data limit for the range the ticks span.
        const float hi = IsUnset(axis.userMax) ? axis.dataMax : axis.userMax;
        const float lo = IsUnset(axis.userMin) ? axis.dataMin : axis.userMin;
        axis.ticks.clear();
        const int height = m_plot.bottom - m_plot.top;
        if (height <= 0) continue;
        // Aims at roughly one tick per 60 pixels: a plot 300 high gives 6 parts.
        const int n = height / 60 + 1;
        const float range = std::max(hi - lo, 0.00001f);
        const float s0 = range / static_cast<float>(n);
        float step;
        // Steps from 10 up go to the nearer multiple of their power of ten. For 0 to 100 in 6
        // parts s0 is 16.67 and m is 10; the candidates are 10 and 20, and 20 is nearer, giving
        // ticks 0, 20 and so on to 100.
        if (s0 >= 10.0f) {
            float copy = s0;
            float m = 1;
            while (copy >= 10.0f) {
                copy /= 10.0f;
                m *= 10.0f;
            }
            axis.decimals = m >= 1000.0f ? 0 : 2;
            float s = m;
            while (s0 > s) s += m;
            const float lower = std::trunc(s - m);
            step = (s0 - lower) > (s - s0) ? s : lower;
        } else if (s0 >= 1.0f) {
            axis.decimals = 2;
            // Goes to the next whole number above: 2.5 becomes 3.
            step = std::trunc(s0) + 1;
        } else if (static_cast<double>(s0) > 0.0001) {
            // Counts the shifts needed to reach the first significant digit. For 0.034 that is 2,
            // so the unit is 0.01, the nearer candidate is 0.03 and labels show 3 decimals.
            int c = 0;
            float scaled = s0;
            while (scaled < 1.0f) {
                scaled *= 10.0f;
                ++c;
            }
            axis.decimals = c + 1;
            const float unit = 1.0f / std::pow(10.0f, static_cast<float>(c));
            float s = unit;
            while (s0 > s) s += unit;
            const float lower = s - unit;
            step = (s0 - lower) > (s - s0) ? s : lower;
        } else {
            // Steps this small are used as they are, without rounding.
            step = s0;
        }
        // Tick k is lo + k * step: adding a step below the float resolution would never end.
        int k = 0;
        float t = lo;
        while (hi > t && k < MaxTicks) {
            axis.ticks.push_back(t);
            ++k;
            t = lo + static_cast<float>(k) * step;
        }
        axis.ticks.push_back(t);
        // Raising the top to the tick at or above the upper limit lets the highest value fit under
        // a labelled line: 95 with step 20 ends at 100.
        axis.top = t;
    }
}

// Places each key in pixels, 10 pixels in from both sides of the plot. With a width of 200 from
// pixel 60, the x values 1, 2 and 4 go to 60, 160 and 260 when evenly spaced, and to 60, 126 and
// 260 in proportion.
void EChartBase::_CalcXAxis()
{
    const int x0 = m_plot.left + 10;
    const int width = m_plot.right - m_plot.left - 20;
    if (width < 10 || m_xPos.empty()) return;
    // At least 1, so that a single key does not divide by zero.
    const double d = std::max<double>(static_cast<double>(m_xPos.size()) - 1, 1);
    const unsigned first = m_keyOrder.front();
    const float span = static_cast<float>(m_keyOrder.back() - first);
    // One key has no span to divide by, so it takes the even layout whatever m_xLayout says.
    const std::uint8_t type = span < 0.000001f ? 1 : m_xLayout;
    for (std::size_t i = 0; i < m_xPos.size(); ++i) {
        if (type == 1)
            m_xPos[i] = static_cast<int>(width / d * static_cast<double>(i) + x0);
        else
            m_xPos[i] = static_cast<int>(static_cast<float>(m_keyOrder[i] - first) / span * static_cast<float>(width) +
                                         static_cast<float>(x0));
    }
    // The price line is stored as a pixel and has to follow the new positions; without a price
    // this call does nothing.
    SetPriceLine(m_price);
}

void EChartBase::SetPriceLine(float value)
{
    // Refuses zero, negative values and NaN alike.
    if (!(value > 0)) return;
    for (std::size_t i = 0; i + 1 < m_keyOrder.size() && i + 1 < m_xPos.size(); ++i) {
        const float xi = KeyToX(m_keyOrder[i]);
        const float xn = KeyToX(m_keyOrder[i + 1]);
        if (xi <= value && value < xn) {
            const float gap = static_cast<float>((m_keyOrder[i + 1] - m_keyOrder[i]) / KeyScale);
            // Interpolates between the neighbouring keys: with x values 1 and 3 at pixels 100 and
            // 200, a price at 1.5 goes to 125.
            m_priceX = (value - xi) / gap * static_cast<float>(m_xPos[i + 1] - m_xPos[i]) + static_cast<float>(m_xPos[i]);
        }
    }
    m_price = value;
    Repaint();
}

// Maps the axis bottom to plot.bottom and its top to 2 pixels below plot.top. With a plot from 20
// to 320 and an axis from 0 to 100, the value 50 gives 320 - 149 = 171. The result is -1 where
// there is no scale.
int EChartBase::_CalcY(float value, int axisId) const
{
    auto it = m_axes.find(axisId);
    if (it == m_axes.end() || !HasScale(it->second)) return -1;
    const YAxis& axis = it->second;
    const float bottom = static_cast<float>(m_plot.bottom);
    return static_cast<int>(bottom - (value - axis.bottom) / (axis.top - axis.bottom) *
                                         static_cast<float>(m_plot.bottom - m_plot.top - 2));
}

// The inverse of _CalcY, but not a pure read: a position beyond the axis range widens the user
// limit, moves the mouse pointer and recomputes the ticks.
float EChartBase::_CalcValueByY(int y, int axisId)
{
    auto it = m_axes.find(axisId);
    if (it == m_axes.end()) return 4294967296.0f;
    YAxis& axis = it->second;
    const float d = static_cast<float>(m_plot.bottom - y);
    const float height = static_cast<float>(m_plot.bottom - m_plot.top - 2);
    if (height <= 0) return axis.bottom;  // no plot to read a value from
    // The pixel row just under the plot's top edge lies one above the top value's own row. Reading
    // it as exactly the top keeps it from counting as out of range and widening the axis.
    const float value = d - 1 == height ? axis.top : d / height * (axis.top - axis.bottom) + axis.bottom;
    // Moves the pointer vertically only, back inside the plot, so that a drag past the edge can go
    // on from there.
    auto pullPointer = [this](int clientY) {
        if (!m_hWnd || !::IsWindow(m_hWnd)) return;
        POINT cursor;
        ::GetCursorPos(&cursor);
        POINT target { 0, clientY };
        ClientToScreen(&target);
        ::SetCursorPos(cursor.x, target.y);
    };
    if (axis.bottom > value) {
        axis.userMin = value * 0.95f;
        pullPointer(m_plot.bottom - 20);
    }
    if (value > axis.top) {
        // Leaves 5 percent of headroom: a value of 110 sets the limit to 115.5.
        axis.userMax = value * 1.05f;
        pullPointer(m_plot.top + 20);
    }
    _CalcYAxis();
    return value;
}

// The change compounds, as it starts from the current user limit where there is one: 100 raised by
// 10 percent twice gives 110, then 121.
void EChartBase::ChangeMaxValue(double percent)
{
    for (auto& [id, axis] : m_axes)
        axis.userMax = static_cast<float>((IsUnset(axis.userMax) ? axis.dataMax : axis.userMax) * (1 + percent / 100));
    _CalcYAxis();
    Repaint();
}

void EChartBase::ChangeMinValue(double percent)
{
    for (auto& [id, axis] : m_axes)
        axis.userMin = static_cast<float>((IsUnset(axis.userMin) ? axis.dataMin : axis.userMin) * (1 + percent / 100));
    _CalcYAxis();
    Repaint();
}

// Recomputing the limits from the data also drops the user's, which is what brings the default
// view back.
void EChartBase::DefaultMaxMinValue()
{
    _CalcMaxMin();
    _CalcYAxis();
    Repaint();
}

// ---- Painting ----

void EChartBase::_DrawIt(HDC dc)
{
    // Without the bitmap OnSize selects, the memory DC has no usable surface to compose on.
    if (!m_memDC || !m_bitmap) return;
    RECT client;
    GetClientRect(&client);
    const HDC mem = m_memDC;
    ::SetBkMode(mem, TRANSPARENT);
    HBRUSH back = ::CreateSolidBrush(m_backColor);
    ::FillRect(mem, &client, back);
    ::DeleteObject(back);

    const RECT& plot = m_plot;
    HFONT font = ChartFont(FW_NORMAL);
    const HGDIOBJ oldFont = ::SelectObject(mem, font);
    if (m_titleText[0] || m_dataText[0]) {
        ::SetTextColor(mem, m_crossColor);
        Text(mem, plot.left - TextSize(mem, m_titleText).cx, plot.top - 25, m_titleText);
        Text(mem, plot.left + 5, plot.top - 25, m_dataText);
    }

    HPEN framePen = ::CreatePen(PS_SOLID, 1, m_axisColor);
    HPEN tickPen = ::CreatePen(PS_SOLID, 1, TickColor());
    const HGDIOBJ oldPen = ::SelectObject(mem, framePen);
    ::MoveToEx(mem, plot.left, plot.top, nullptr);
    ::LineTo(mem, plot.left, plot.bottom);
    ::LineTo(mem, plot.right, plot.bottom);
    ::LineTo(mem, plot.right, plot.top);
    ::SelectObject(mem, tickPen);
    ::SetTextColor(mem, TickColor());

    // The leftmost label edge so far; the vertical caption is placed to the left of it.
    int leftLabelX = INT32_MAX;
    int side = 0;
    // Only the first two axes get labels, the first on the left side and the second on the right.
    // An axis without a scale still uses up its side.
    for (auto it = m_axes.begin(); it != m_axes.end() && side < 2; ++it, ++side) {
        const YAxis& axis = it->second;
        if (!HasScale(axis)) continue;
        // Starts at 1, leaving the bottom tick at the corner of the frame without a label.
        for (std::size_t t = 1; t < axis.ticks.size(); ++t) {
            const int y = _CalcY(axis.ticks[t], it->first);
            if (y < 0 || y <= plot.top || y > plot.bottom) continue;
            wchar_t label[64];
            std::swprintf(label, 64, L"%.*f", axis.decimals, static_cast<double>(axis.ticks[t]));
            const SIZE size = TextSize(mem, label);
            if (side == 0) {
                ChartLine(mem, plot.left - 5, y, plot.left, y);
                const int x = plot.left - 5 - size.cx - 2;
                Text(mem, x, y - size.cy / 2, label);
                leftLabelX = std::min(leftLabelX, x);
            } else {
                ChartLine(mem, plot.right, y, plot.right + 5, y);
                Text(mem, plot.right + 7, y - size.cy / 2, label);
            }
        }
    }

    int lastIndex = -1;
    int lastWidth = 0;
    for (std::size_t i = 0; i < m_xPos.size(); ++i) {
        wchar_t label[LabelCapacity] {};
        const float x = KeyToX(m_keyOrder[i]);
        if (m_xLabelFn) {
            m_xLabelFn(static_cast<int>(i), x, label, LabelCapacity, m_parent, this);
            // The callback may fill the whole buffer, so the terminator is forced before the text
            // is measured.
            label[LabelCapacity - 1] = 0;
        } else {
            std::swprintf(label, LabelCapacity, L"%.02f", static_cast<double>(x));
        }
        const int width = TextSize(mem, label).cx;
        // Leaves out a label that would come within 3 pixels of the last one drawn. With widths of
        // 40 and the last label at 100, one at 140 starts at 120 and is skipped, one at 150 starts
        // at 130 and is drawn.
        if (lastIndex >= 0 && lastWidth / 2 + m_xPos[static_cast<std::size_t>(lastIndex)] + 3 >= m_xPos[i] - width / 2)
            continue;
        // An empty text means no tick mark either, and it does not count as the last label.
        if (!label[0]) continue;
        ChartLine(mem, m_xPos[i], plot.bottom, m_xPos[i], plot.bottom + 3);
        Text(mem, m_xPos[i] - width / 2, plot.bottom + 5, label);
        lastIndex = static_cast<int>(i);
        lastWidth = width;
    }
    ::SelectObject(mem, oldPen);
    ::DeleteObject(framePen);
    ::DeleteObject(tickPen);

    HFONT bold = ChartFont(FW_BOLD);
    ::SelectObject(mem, bold);
    if (m_title[0]) {
        ::SetTextColor(mem, m_titleColor);
        Text(mem, plot.left + (plot.right - plot.left - TextSize(mem, m_title).cx) / 2, plot.bottom + 20, m_title);
    }
    if (m_caption[0]) {
        ::SetTextColor(mem, m_captionColor);
        const int h = TextSize(mem, m_caption).cy;
        const int length = static_cast<int>(std::wcslen(m_caption));
        int y = (plot.bottom - plot.top - length * (h + 5)) / 2;
        const int x = leftLabelX != INT32_MAX ? leftLabelX - h - 5 : (plot.left - 15) / 2 - h / 2;
        // The caption runs downwards, one upright character per row.
        for (int c = 0; c < length; ++c, y += h + 5) ::TextOutW(mem, x, y, &m_caption[c], 1);
    }
    ::SelectObject(mem, font);
    ::DeleteObject(bold);

    int slot = 0;
    // Legend places are numbered across all groups, so the entries of different axes do not
    // overlap.
    for (const auto& [id, group] : m_groups)
        for (const ChartData& series : group) DrawSeries(mem, series, id, slot++, font);

    // Stays 0 until SetPriceLine finds two keys around the price.
    if (m_priceX > 0) {
        const int x = static_cast<int>(m_priceX);
        HPEN dotted = ::CreatePen(PS_DOT, 1, m_priceColor);
        const HGDIOBJ before = ::SelectObject(mem, dotted);
        ChartLine(mem, x, plot.top, x, plot.bottom);
        ::SelectObject(mem, before);
        ::DeleteObject(dotted);
        wchar_t label[64];
        std::swprintf(label, 64, L"%.3f", static_cast<double>(m_price));
        const SIZE size = TextSize(mem, label);
        const RECT box { x - size.cx / 2 - 3, plot.bottom + 3, x + size.cx / 2 + 3, plot.bottom + size.cy + 5 };
        LabelBox(mem, box, label, m_labelBoxColor, m_labelTextColor);
    }

    ::SelectObject(mem, oldFont);
    ::DeleteObject(font);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    // Goes on the window and not into the memory image, which must stay free of the cross so that
    // later moves can restore from it. There is no old cross to erase, as the copy above has just
    // covered it.
    if (m_crossOn) _DrawTrackingcross(dc, m_crossPos, false);
}

void EChartBase::DrawSeries(HDC dc, const ChartData& series, int axisId, int legendSlot, HFONT font)
{
    auto axis = m_axes.find(axisId);
    const bool drawable = axis != m_axes.end() && HasScale(axis->second);
    HPEN pen = ::CreatePen(PS_SOLID, series.penWidth, series.color);
    // Marks and legend frame are its only users, so it is created only when one of them is on.
    HBRUSH brush = m_drawPoints || m_showNames ? ::CreateSolidBrush(series.color) : HBRUSH();
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);

    if (drawable && series.kind != 0) DrawBars(dc, series, axisId);
    if (drawable && series.kind == 0) {
        const int w = series.penWidth;
        std::vector<POINT> points;
        points.reserve(series.slots.size());
        // Slots can outnumber positions when points share an x.
        const std::size_t n = std::min(series.slots.size(), m_xPos.size());
        for (std::size_t j = 0; j < n; ++j) {
            const double value = series.slots[j].value;
            if (IsEmpty(value)) continue;
            const POINT p { m_xPos[j], _CalcY(static_cast<float>(value), axisId) };
            points.push_back(p);
            if (!m_drawPoints) continue;
            // Reaches two pen widths from the point, the same distance the hit tests allow, so the
            // visible mark is the area that reacts.
            RECT mark { p.x - 2 * w, p.y - 2 * w, p.x + 2 * w, p.y + 2 * w };
            ::FrameRect(dc, &mark, brush);
            if (static_cast<int>(j) != series.selected) continue;
            ::InflateRect(&mark, 1, 1);
            ::FrameRect(dc, &mark, brush);
            wchar_t label[64];
            std::swprintf(label, 64, L"%.04f", value);
            const SIZE size = TextSize(dc, label);
            ::SetTextColor(dc, series.color);
            Text(dc, p.x - size.cx / 2, p.y - size.cy - 4, label);
        }
        // Empty positions were skipped above, so the line runs straight across a gap.
        if (!points.empty()) ::Polyline(dc, points.data(), static_cast<int>(points.size()));
    }

    if (m_showNames) {
        HFONT legendFont = ChartFont(FW_NORMAL);
        ::SelectObject(dc, legendFont);
        const int left = m_plot.left + 140 * legendSlot;
        const RECT box { left + 15, m_plot.top - 14, left + 30, m_plot.top - 5 };
        ::FrameRect(dc, &box, brush);
        HPEN thin = ::CreatePen(PS_SOLID, 1, series.color);
        ::SelectObject(dc, thin);
        ChartLine(dc, box.left - 3, box.top + 4, box.right + 3, box.top + 4);
        ::SelectObject(dc, pen);
        ::DeleteObject(thin);
        ::SetTextColor(dc, series.color);
        // The name is confined to this rectangle, which ends before the next entry 140 pixels on.
        RECT name { box.right + 5, box.top - 5, left + 125, box.bottom + 5 };
        ::DrawTextW(dc, series.name, -1, &name, DT_SINGLELINE | DT_VCENTER);
        ::SelectObject(dc, font);
        ::DeleteObject(legendFont);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    if (brush) ::DeleteObject(brush);
}

void EChartBase::DrawBars(HDC dc, const ChartData& series, int axisId)
{
    const int zero = _CalcY(0.0f, axisId);
    auto bar = [&](int x1, int x2, int yFrom, int yTo, COLORREF color) {
        // Negative values lie below the zero line, so the two ends are ordered first to give
        // FillRect a proper rectangle.
        const RECT r { x1, std::min(yFrom, yTo), x2, std::max(yFrom, yTo) };
        HBRUSH b = ::CreateSolidBrush(color);
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    };
    bool negative = false;
    const std::size_t n = std::min(series.bars.size(), m_xPos.size());
    for (std::size_t j = 0; j < n; ++j) {
        const BarData& data = series.bars[j];
        const int x = m_xPos[j];
        if (series.kind == 1) {
            // The height of the lower part moves the upper one. With zero at 300, a second value
            // at 260 gives a shift of 40, and a first value that alone would reach 280 is drawn
            // from 260 to 240.
            int shift = 0;
            if (!IsEmpty(data.value[1])) {
                const int y = _CalcY(static_cast<float>(data.value[1]), axisId);
                bar(x - 2, x + 2, zero, y, data.color[1]);
                shift = zero - y;
            }
            if (!IsEmpty(data.value[0])) {
                const int y = _CalcY(static_cast<float>(data.value[0]), axisId);
                bar(x - 2, x + 2, zero - shift, y - shift, data.color[0]);
            }
            continue;
        }
        for (int s = 0; s < 2; ++s) {
            if (IsEmpty(data.value[s])) continue;
            negative = negative || data.value[s] < 0;
            const int y = _CalcY(static_cast<float>(data.value[s]), axisId);
            // The pair leaves the position itself free: one bar ends a pixel before it, the other
            // starts a pixel after it.
            if (s == 0) bar(x - 6, x - 1, zero, y, data.color[0]);
            else bar(x + 1, x + 6, zero, y, data.color[1]);
        }
    }
    if (series.kind == 2 && negative) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, TickColor());
        const HGDIOBJ old = ::SelectObject(dc, pen);
        ChartLine(dc, m_plot.left, zero, m_plot.right, zero);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
}

// Drawing the same cross twice with XOR restores the pixels, so this both draws and erases. That
// works only while the plot rectangle and m_backColor are the same for both calls.
void EChartBase::XorCross(HDC dc, POINT point)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, m_backColor);
    const HGDIOBJ old = ::SelectObject(dc, pen);
    const int oldRop = ::SetROP2(dc, R2_XORPEN);
    ChartLine(dc, m_plot.left, point.y, m_plot.right, point.y);
    ChartLine(dc, point.x, m_plot.top, point.x, m_plot.bottom);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void EChartBase::_DrawTrackingcross(HDC dc, POINT point, bool erasePrevious)
{
    const RECT& plot = m_plot;
    // Outside the plot nothing is touched, so the last cross stays where it was. For an axis with
    // a scale, these strict bounds also keep _CalcValueByY from widening the limits.
    if (!(plot.left < point.x && point.x < plot.right && plot.top < point.y && point.y < plot.bottom)) return;
    if (!m_axes.count(0) || !m_memDC) return;
    ::BitBlt(dc, 0, 0, plot.left, plot.bottom + 30, m_memDC, 0, 0, SRCCOPY);
    ::BitBlt(dc, plot.right, 0, plot.left, plot.bottom + 30, m_memDC, plot.right, 0, SRCCOPY);
    XorCross(dc, point);

    HFONT font = ChartFont(FW_NORMAL);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    for (int id = 0; id < 2; ++id) {
        auto axis = m_axes.find(id);
        if (axis == m_axes.end()) continue;
        wchar_t label[64];
        std::swprintf(label, 64, L"%.*f", axis->second.decimals, static_cast<double>(_CalcValueByY(point.y, id)));
        const SIZE size = TextSize(dc, label);
        RECT box { 0, point.y - size.cy / 2 - 2, 0, point.y + size.cy / 2 + 2 };
        box.left = id == 0 ? plot.left - size.cx - 8 : plot.right + 4;
        box.right = id == 0 ? plot.left - 4 : plot.right + size.cx + 8;
        LabelBox(dc, box, label, m_labelBoxColor, m_labelTextColor);
    }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);

    // A position of (0, 0) stands for "no cross on screen"; OnMouseLeave and switching the cross
    // off set it.
    if (erasePrevious && m_crossPos.x != 0 && m_crossPos.y != 0) XorCross(dc, m_crossPos);
    m_crossPos = point;
}

// ---- Mouse ----

void EChartBase::_SetSelPoint(POINT point)
{
    bool repaint = false;
    bool found = false;
    for (auto& [id, group] : m_groups)
        for (ChartData& series : group) {
            // An old selection needs a repaint as well, to take its mark away.
            repaint = repaint || series.selected >= 0;
            series.selected = -1;
            // Columns cannot be selected, and the first hit wins. The loop still runs on to clear
            // the other series, so one point at most is selected.
            if (series.kind != 0 || found) continue;
            const int w2 = 2 * series.penWidth;
            const std::size_t n = std::min(series.slots.size(), m_xPos.size());
            for (std::size_t j = 0; j < n && !found; ++j) {
                if (IsEmpty(series.slots[j].value)) continue;
                const int py = _CalcY(static_cast<float>(series.slots[j].value), id);
                // A pen width of 2 gives a reach of 4 pixels in each direction.
                if (std::abs(point.x - m_xPos[j]) <= w2 && std::abs(point.y - py) <= w2) {
                    series.selected = static_cast<int>(j);
                    found = true;
                }
            }
        }
    if (repaint || found) Repaint();
}

// Returns the one series _SetSelPoint marked, if there is one.
EChartBase::ChartData* EChartBase::_FindSelNode()
{
    for (auto& [id, group] : m_groups)
        for (ChartData& series : group)
            if (series.kind == 0 && series.selected >= 0) return &series;
    return nullptr;
}

void EChartBase::_SetDragPoint(POINT point)
{
    for (auto& [id, group] : m_groups)
        for (ChartData& series : group) {
            if (series.kind != 0 || series.dragEnabled != 1) continue;
            const int w2 = 2 * series.penWidth;
            const std::size_t n = std::min(series.slots.size(), m_xPos.size());
            for (std::size_t j = 0; j < n; ++j) {
                DrawData& slot = series.slots[j];
                if (IsEmpty(slot.value)) continue;
                const int py = _CalcY(static_cast<float>(slot.value), id);
                if (std::abs(point.x - m_xPos[j]) <= w2 && std::abs(point.y - py) <= w2) {
                    // Points into the shown series and is valid only until the groups are rebuilt;
                    // Updata ends the drag before it does that.
                    m_dragTarget = &slot;
                    m_dragAxis = id;
                    std::wmemcpy(m_dragName, series.name, 64);
                    return;
                }
            }
        }
}

void EChartBase::OnLButtonDown(UINT, CPoint point)
{
    // Keeps move and release messages coming when the pointer leaves the window during a drag.
    SetCapture();
    if (m_drawPoints) {
        _SetDragPoint(point);
        // Fires on each press while points are drawn, whether or not one was hit.
        if (m_dragFn) m_dragFn(0, m_dragName, m_parent);
    }
    Default();
}

void EChartBase::OnMouseMove(UINT, CPoint point)
{
    // Windows reports a leave once per request, so tracking is requested again on the first move
    // after each OnMouseLeave.
    if (!m_leaveArmed) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = HOVER_DEFAULT;
        ::TrackMouseEvent(&track);
        m_leaveArmed = true;
    }
    if (m_drawPoints) {
        if (m_dragTarget) {
            // A drag changes the value only; the x of the point is fixed.
            const float value = _CalcValueByY(point.y, m_dragAxis);
            m_dragTarget->value = value;
            // Writes through to the staged point, without which the next Updata would bring the
            // old value back.
            if (m_dragTarget->source) *m_dragTarget->source = value;
            Repaint();
        } else {
            _SetSelPoint(point);
        }
    }
    if (m_crossOn) {
        HDC dc = ::GetDC(m_hWnd);
        _DrawTrackingcross(dc, point, true);
        ::ReleaseDC(m_hWnd, dc);
    }
    Default();
}

void EChartBase::OnLButtonUp(UINT, CPoint)
{
    ::ReleaseCapture();
    // The callback runs before the name is cleared, since it receives that name.
    if (m_dragTarget) {
        if (m_dragFn) m_dragFn(1, m_dragName, m_parent);
        m_dragName[0] = 0;
    }
    m_dragTarget = nullptr;
    Default();
}

void EChartBase::OnLButtonDblClk(UINT, CPoint point)
{
    ChartData* selected = _FindSelNode();
    // A double click on the selected point reports it; anywhere else it switches the cross on or
    // off.
    if (selected && static_cast<std::size_t>(selected->selected) < m_keyOrder.size()) {
        if (m_pointFn) {
            // A local whose address goes to the callback, so the callback has to copy the value
            // before it returns.
            float x = KeyToX(m_keyOrder[static_cast<std::size_t>(selected->selected)]);
            m_pointFn(0, reinterpret_cast<unsigned long>(selected->name), reinterpret_cast<unsigned long>(&x),
                      reinterpret_cast<unsigned long>(m_parent), reinterpret_cast<unsigned long>(this));
        }
    } else {
        m_crossOn = !m_crossOn;
        if (m_crossOn) {
            HDC dc = ::GetDC(m_hWnd);
            _DrawTrackingcross(dc, point, true);
            ::ReleaseDC(m_hWnd, dc);
        } else {
            m_crossPos = POINT { 0, 0 };
            Repaint();
        }
    }
    Default();
}

void EChartBase::OnMouseLeave()
{
    if (m_crossOn) {
        // Hides the cross while the mode stays on; the next move inside the plot draws it again.
        m_crossPos = POINT { 0, 0 };
        Repaint();
    }
    m_leaveArmed = false;
    Default();
}

void EChartBase::OnTimer(UINT_PTR)
{
    Repaint();
    Default();
}

// ---- Window ----

int EChartBase::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    HDC dc = ::GetDC(m_hWnd);
    // Lives as long as the window. The bitmap to draw on follows in OnSize.
    m_memDC = ::CreateCompatibleDC(dc);
    ::ReleaseDC(m_hWnd, dc);
    return 0;
}

void EChartBase::OnDestroy()
{
    if (m_memDC) ::DeleteDC(m_memDC);
    m_memDC = HDC();
    Default();
}

void EChartBase::OnSize(UINT, int cx, int cy)
{
    Default();
    // A minimised window reports zero sizes, and the old bitmap is then kept.
    if (cx > 0 && cy > 0) {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = cx;
        info.bmiHeader.biHeight = -cy;  // the layer keeps sections top-down in 32 bits
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = ::GetDC(m_hWnd);
        const HBITMAP made = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
        ::ReleaseDC(m_hWnd, dc);
        if (made) {
            // The image stays selected: the cross restores its label strips from it.
            if (m_memDC) ::SelectObject(m_memDC, made);
            // Only now can the old bitmap go, because the new one has taken its place in the
            // memory DC. If creation failed, the old one stays in use.
            if (m_bitmap) ::DeleteObject(m_bitmap);
            m_bitmap = made;
        }
    }
    m_plot.left = m_margin[0];
    m_plot.top = m_margin[1];
    m_plot.right = cx - m_margin[2];
    // Never above the top, so a window too low for its margins gives a height of 0, which
    // _CalcYAxis skips.
    m_plot.bottom = std::max(cy - m_margin[3], m_margin[1]);
    // Both scales depend on m_plot and have to follow it.
    _CalcYAxis();
    _CalcXAxis();
}

void EChartBase::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    _DrawIt(dc);
    ::EndPaint(m_hWnd, &ps);
}

BOOL EChartBase::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased: _DrawIt covers the whole client area, and a separate erase
    // would flicker.
    return TRUE;
}

// ---- EChart's texts and read-back ----

namespace {
// Returns false when the stored text would not change, which spares the callers a repaint. Only
// the first 255 characters are compared, as no more are kept.
bool StoreText(wchar_t (&dest)[256], const wchar_t* text)
{
    const wchar_t* from = text ? text : L"";
    if (std::wcsncmp(dest, from, 255) == 0) return false;
    std::size_t n = 0;
    while (n < 255 && from[n]) ++n;
    std::wmemcpy(dest, from, n);
    dest[n] = 0;
    return true;
}
}  // namespace

void EChart::SetTitleTxt(const wchar_t* text)
{
    if (StoreText(m_titleText, text)) Repaint();
}

void EChart::ShowDataTxt(const wchar_t* text)
{
    if (StoreText(m_dataText, text)) Repaint();
}

// Counts the series of the first group only, the same group GetCurData indexes.
int EChart::GetCurDataNum() const
{
    return m_groups.empty() ? 0 : static_cast<int>(m_groups.begin()->second.size());
}

// Finds the slot of one series under the cross. The pointer leads into the shown data and is
// invalid after the next Updata.
DrawData* EChart::GetCurData(int index)
{
    if (!m_crossOn || m_groups.empty()) return nullptr;
    std::vector<ChartData>& group = m_groups.begin()->second;
    if (index < 0 || static_cast<std::size_t>(index) >= group.size()) return nullptr;
    std::vector<DrawData>& slots = group[static_cast<std::size_t>(index)].slots;
    // Slot and position must match one to one here, so a line with more slots than positions gives
    // null.
    if (m_xPos.empty() || m_xPos.size() != slots.size()) return nullptr;
    const int x = m_crossPos.x;
    const std::size_t n = m_xPos.size();
    for (std::size_t j = 0; j < n; ++j) {
        // Each position owns the pixels up to halfway to its neighbours, and the outer ones reach
        // the plot edges. With positions 60, 160 and 260, an x of 120 lies in 110 to 210 and gives
        // the middle slot.
        const int from = j == 0 ? m_plot.left : (m_xPos[j - 1] + m_xPos[j]) / 2;
        const int to = j + 1 == n ? m_plot.right : (m_xPos[j] + m_xPos[j + 1]) / 2;
        if (from <= x && x < to) return &slots[j];
    }
    return x < m_plot.right ? &slots.back() : nullptr;
}
