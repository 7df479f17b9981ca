// CDlgAbout (template 12004): the program's owner-drawn "about" window. It shows the product
// information the system management service publishes (version, web address, e-mail, support
// group, brand, registered product name and number, rights holder), opens the web address,
// the version history and an e-mail message on a click, and is dragged by any other point.
//
// Only http and https addresses are opened (and "mailto:" for the e-mail link); anything else,
// an empty address or a local path among them, is skipped, so a configured address can never
// start a program.
//
// Modal; user-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/BmpButton.h"
#include "platform/afx/afxdlgs.h"

namespace Gdiplus {
class Image;
}

class CDlgAbout : public CDialogEx {
public:
    static constexpr int IdClose = 12021;
    static constexpr int IdConfirm = 12022;
    static constexpr int BaseWidth = 360;
    static constexpr int BaseHeight = 240;
    static constexpr int RowStep = 25;

    enum class Link { Version, WebAddress, Email };

    explicit CDlgAbout(CWnd* parent = nullptr);
    ~CDlgAbout() override;

    BOOL OnInitDialog() override;

    // Where each link was last drawn (client coordinates); empty before the first paint.
    RECT LinkRect(Link link) const;
    // The drawn rows' labels, top to bottom, as the last paint drew them.
    const std::vector<std::wstring>& RowLabels() const { return m_rowLabels; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnClose();
    afx_msg void OnConfirm();
    DECLARE_MESSAGE_MAP()

private:
    struct LinkState {
        RECT rect {};
        bool hover { false };
    };
    void ReadTexts();
    void Layout();
    void CentreConfirmCaption(int buttonWidth);
    void PaintRows(HDC dc);
    // The link under the point; none outside them.
    LinkState* LinkAt(CPoint point, Link* which);
    void Open(Link link) const;

    COLORREF m_background { 0 };
    COLORREF m_border { 0 };
    COLORREF m_valueColor { 0 };
    std::unique_ptr<CFont> m_linkFont;
    std::unique_ptr<CFont> m_linkHoverFont;
    Gdiplus::Image* m_picture { nullptr };  // the theme's

    std::wstring m_version;
    std::wstring m_webAddress;
    std::wstring m_historyAddress;
    std::wstring m_rightsHolder;
    std::wstring m_supportGroup;
    std::wstring m_brand;
    std::wstring m_productName;
    std::wstring m_registration;
    std::wstring m_email;

    LinkState m_links[3];
    std::vector<std::wstring> m_rowLabels;
    CBmpButton m_close;
    CBmpButton m_confirm;
};

// Whether the address may be opened: http or https (any letter case), or "mailto:" when
// `mail` is set; never an empty address.
bool IsOpenableAboutAddress(const std::wstring& address, bool mail);
