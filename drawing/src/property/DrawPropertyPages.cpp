/*
 * Builds the two tab pages of the property dialog, one for parameters and one for anchor points.
 * Each page is made from an in-memory template; its OnInitDialog then lays a child editor over a
 * placeholder control and puts static column headings above it. The editor gets its data just
 * before it is created, so a page's own data has to be set before the page's Create is called.
 */
#include "drawing/property/DrawPropertyPages.h"

#include "drawing/entity/EntityImplBase.h"
#include "drawing/property/PropertyTemplates.h"
#include "sdk/util/DpiScale.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(DlgTabParam, CDialogEx)
IMPLEMENT_DYNAMIC(DlgTabPoint, CDialogEx)

namespace {

struct PageHeading {
    int id;
    const wchar_t* text;
    int left;
    int right;
};

// The parameter headings stand over a pen row's colour, width and style columns.
constexpr PageHeading ParamHeadings[] = { { 1513, L"颜色", 110, 160 }, { 1514, L"粗细", 210, 260 }, { 1515, L"线型", 280, 330 } };
constexpr PageHeading PointHeadings[] = { { 1521, L"时间", 170, 220 }, { 1522, L"价格", 300, 350 } };
constexpr int PageHeadingTop = 10;

// Takes the placeholder's screen rectangle and turns it into the page's client coordinates, which
// MoveWindow on a child expects. A missing placeholder gives an empty rectangle.
CRect PagePlaceholderRect(CWnd& page, int id)
{
    CRect rect;
    if (CWnd* placeholder = page.GetDlgItem(id)) {
        placeholder->GetWindowRect(&rect);
        page.ScreenToClient(&rect);
    }
    return rect;
}

void MakePageHeading(CWnd& page, CStatic& heading, const PageHeading& place, int height)
{
    heading.Create(place.text, WS_CHILD | WS_VISIBLE, CRect(place.left, PageHeadingTop, place.right, PageHeadingTop + height), &page,
                   place.id);
    heading.SetFont(page.GetFont());
}

}  // namespace

DlgTabParam::DlgTabParam() : CDialogEx(TemplateId)
{
    m_lpDialogTemplate = PropertyDialogTemplate(TemplateId);
}

DlgTabParam::~DlgTabParam()
{
    // The window goes while the editor and the headings, which are members, still exist.
    if (m_hWnd) DestroyWindow();
}

BOOL DlgTabParam::Create(CWnd* parent) { return CreateIndirect(PropertyDialogTemplate(TemplateId), parent); }

BOOL DlgTabParam::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CRect place = PagePlaceholderRect(*this, PlaceholderId);
    // Must come before Create: the editor builds its rows from the set in its own OnInitDialog,
    // which runs inside Create.
    m_editor.SetParameterSet(m_parameters);
    if (m_editor.Create(this)) {
        m_editor.MoveWindow(&place, TRUE);
        m_editor.ShowWindow(SW_SHOW);
    }
    // The cast cuts the fraction: at a scale of 1.5 the height is 22, from 22.5.
    const int height = static_cast<int>(15 * GetDpiScaleX());
    for (int i = 0; i < 3; ++i) MakePageHeading(*this, m_headings[i], ParamHeadings[i], height);
    return TRUE;
}

DlgTabPoint::DlgTabPoint() : CDialogEx(TemplateId)
{
    m_lpDialogTemplate = PropertyDialogTemplate(TemplateId);
}

DlgTabPoint::~DlgTabPoint()
{
    if (m_hWnd) DestroyWindow();
}

void DlgTabPoint::SetAnchorSource(int decimals, std::shared_ptr<EntityImplBase> impl, Utility::Handle<CoordTransI> transform)
{
    m_decimals = decimals;
    m_impl = std::move(impl);
    m_transform = std::move(transform);
}

BOOL DlgTabPoint::Create(CWnd* parent) { return CreateIndirect(PropertyDialogTemplate(TemplateId), parent); }

BOOL DlgTabPoint::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CRect place = PagePlaceholderRect(*this, PlaceholderId);
    m_editor.SetEntityImpl(m_impl);
    m_editor.SetCoordTrans(m_transform);
    m_editor.SetDecimals(m_decimals);
    if (m_editor.Create(this)) {
        m_editor.MoveWindow(&place, TRUE);
        m_editor.ShowWindow(SW_SHOW);
    }
    // The anchor headings keep their height at every DPI.
    for (int i = 0; i < 2; ++i) MakePageHeading(*this, m_headings[i], PointHeadings[i], 15);
    return TRUE;
}

}  // namespace Veko::LineKit
