// The four drawing operators the manager makes by name: pick (select, drag, reshape, copy and
// delete), the general creator of one drawing type (click by click, Shift for level lines,
// Escape to cancel, a right release to end an open-ended drawing), delete on click and hide on
// click. Each handler answers the chart's event word: bits 0-15 repaint, 16-19 a drawing was
// concerned, 20-23 the pointer moved on, 31 the drawing layer owns the mouse.
//
// Without a current chart view a handler writes "ptrChartView is null pointer." to stderr and
// answers 0. A drawing is edited, saved and deleted under its own chart key, also when it shows
// on this chart from another period. A script error inside a drawing's move, anchor edit or hit
// test is reported as painting reports it, and the event answers as when nothing was hit.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "drawing/engine/DrawOperatorBase.h"
#include "drawing/engine/EntityI.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/core/Handle.h"

namespace Veko::LineKit {

inline constexpr const wchar_t* PickEntityName = L"PickEntity";
inline constexpr const wchar_t* DeleteEntityName = L"DeleteEntity";
inline constexpr const wchar_t* HideEntityName = L"HideEntity";

// The keys and the mouse flag the operators answer.
inline constexpr UINT ShiftKey = 16;
inline constexpr UINT EscapeKey = 27;
inline constexpr UINT DeleteKey = 46;
inline constexpr UINT CtrlFlag = 0x0008;

// The parts of the event word.
inline constexpr int OwnsMouseBit = static_cast<int>(0x80000000u);
inline constexpr int DrawingBit = 0x10000;
inline constexpr int MovedOnBit = 0x100000;
inline constexpr int EventWord(bool own, bool hit, bool repaint)
{
    return (own ? OwnsMouseBit : 0) | (hit ? DrawingBit : 0) | (repaint ? 1 : 0);
}

// What lies under the pointer on the current view's chart.
struct OperatorHit {
    std::shared_ptr<EntityI> drawing;
    int code { 0 };  // 1 an anchor, 2 the body
    int anchor { -1 };
    bool editable { false };
};

class OperatorBase : public DrawOperatorBase {
public:
    using DrawOperatorBase::DrawOperatorBase;

protected:
    using ViewHandle = Utility::Handle<Interface::ChartViewI>;

    // The current view, or empty with the message on stderr.
    static ViewHandle CurrentView();
    // Across periods when an option is on; only the view key's own list with `ownKeyOnly`.
    static OperatorHit HitAt(const ViewHandle& view, const gePoint& point, bool ownKeyOnly = false);
    // The key the drawing is kept under; the view's when it has none.
    static std::wstring KeyOf(const std::shared_ptr<EntityI>& drawing, const ViewHandle& view);
    static bool IsLocked(const std::shared_ptr<EntityI>& drawing);
    static void SetSelectedBit(const std::shared_ptr<EntityI>& drawing, bool on);
    // Clears the selected drawing's bit 0 and the selection; false when nothing was selected.
    static bool Deselect();
    static bool ShiftHeld();
    // A drawing's anchor in bar points; false without one.
    static bool AnchorOf(const std::shared_ptr<EntityI>& drawing, const EntityI::Transform& transform, unsigned index,
                         gePoint& point);
    // The line from `from` to `to` (bar points) in the drawing's own ".Line" style, on the view's
    // main canvas.
    static void DrawGuideLine(const ViewHandle& view, const std::shared_ptr<EntityI>& drawing, const gePoint& from,
                              const gePoint& to);
    // The hover tracking of the operators when nothing is dragged: whether anything changed.
    static bool TrackHover(const OperatorHit& hit);
    // Runs a drawing's operation; false (reported) when its script raised.
    static bool Guarded(const std::function<void()>& operation);
};

class PickEntity : public OperatorBase {
public:
    PickEntity() : OperatorBase(PickEntityName) {}

    // While set, a press on a drawing's body drags a copy of it, as Ctrl does.
    void SetCopyMode(bool on) { m_copy = on; }
    bool GetCopyMode() const { return m_copy; }

    int OnLButtonDown(UINT flags, const gePoint& point) override;
    int OnLButtonUp(UINT flags, const gePoint& point) override;
    int OnLButtonDblClk(UINT flags, const gePoint& point) override;
    int OnMouseMove(UINT flags, const gePoint& point) override;
    int OnKeyDown(UINT key, UINT flags) override;
    int OnKeyUp(UINT key, UINT flags) override;
    int OnRButtonDown(UINT flags, const gePoint& point) override;
    int OnRButtonUp(UINT flags, const gePoint& point) override;

private:
    int ShiftPreview(bool down);

    bool m_leftPressed { false };
    bool m_rightPressed { false };
    int m_dragAnchor { -1 };
    gePoint m_dragReference { 0.0, 0.0 };
    bool m_copy { false };
};

// Named after the drawing type it creates.
class EntGeneralCreator : public OperatorBase {
public:
    explicit EntGeneralCreator(std::wstring type) : OperatorBase(std::move(type)) {}

    int OnLButtonDown(UINT flags, const gePoint& point) override;
    int OnLButtonUp(UINT flags, const gePoint& point) override;
    int OnMouseMove(UINT flags, const gePoint& point) override;
    int OnKeyDown(UINT key, UINT flags) override;
    int OnKeyUp(UINT key, UINT flags) override;
    int OnRButtonDown(UINT flags, const gePoint& point) override;
    int OnRButtonUp(UINT flags, const gePoint& point) override;

private:
    // Files the drawing under the view's key and ends the creation.
    void Finish(const ViewHandle& view);
    void Cancel(const ViewHandle& view);
    int GuideLine(bool down);
};

// Acts on the clicked drawing of the view's own key: deletes or hides it.
class ClickOperator : public OperatorBase {
public:
    using OperatorBase::OperatorBase;

    int OnLButtonDown(UINT flags, const gePoint& point) override;
    int OnLButtonUp(UINT flags, const gePoint& point) override;
    int OnMouseMove(UINT flags, const gePoint& point) override;

protected:
    virtual void Act(const std::wstring& key, const std::wstring& identity) = 0;
};

class DeleteEntity : public ClickOperator {
public:
    DeleteEntity() : ClickOperator(DeleteEntityName) {}
    int OnKeyDown(UINT key, UINT flags) override;

protected:
    void Act(const std::wstring& key, const std::wstring& identity) override;
};

class HideEntity : public ClickOperator {
public:
    HideEntity() : ClickOperator(HideEntityName) {}

protected:
    void Act(const std::wstring& key, const std::wstring& identity) override;
};

}  // namespace Veko::LineKit
