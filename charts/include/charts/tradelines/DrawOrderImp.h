// The draw-line order service, "Veko.VekoTools.DrawOrder": the one order the user places by
// pointing at a price on a chart (its side, quantity and prices), drawn as a line and label into
// the chart the mouse is over, and the on/off state of the trade-line eraser. Finishing hands
// the order to the trade add-in's "EndDrawLineOrder" instruction.
//
// User-interface thread only (the charts' mouse and paint handlers, the dialog); no lock.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"

class DrawOrderImp : public virtual Veko::Interface::DrawOrderI, public Veko::Kernel::ServiceInterface {
public:
    DrawOrderImp();

    void AttachWindow(HWND window, int id) override;
    int SetPoint(int tag, const POINT* point) override;
    int FinishDrawOrder(int tag, const void* unused) override;
    int SetPendingPoint(int tag, const POINT* point) override;
    void SetParam(int tag, const Json::Value& params) override;
    void DrawLabel(HWND window, int id, HDC dc, const RECT* drawRect, const RECT* screenRect) override;
    bool IsActive() override { return m_active; }
    bool IsEraserActive() override { return m_eraser; }
    void Reserved8() override {}
    void Reserved9() override {}

    // The label's text as the next paint draws it.
    std::wstring LabelText();
    POINT Point() const { return m_point; }
    const Veko::STKPTR& Stock() const { return m_stock; }
    bool HasContract() const { return static_cast<bool>(m_contract); }

private:
    void InvalidateAttached();
    // The last price of the contract; false without its quote item.
    bool LastPrice(double& price);

    bool m_active { false };
    bool m_eraser { false };
    int m_amount { 0 };
    int m_side { 0 };
    double m_conditionPrice { 0 };
    double m_showPrice { 0 };
    bool m_condition { true };
    HWND m_wnd;
    int m_wndId { 0 };
    POINT m_point {};
    Veko::STKPTR m_stock { -1, L"", -1, -1 };
    RECT m_labelScreenRect {};
    std::shared_ptr<const Json::Value> m_contract;
};

// The service, made for the chart component's start.
Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeDrawOrderService();
