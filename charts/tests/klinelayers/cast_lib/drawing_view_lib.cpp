// A component-like library with its own hidden copy of the SDK: a drawing view made here, and a
// transform made elsewhere cast to the drawing tools' interface here.
#include "sdk/component/ChartViewI.h"
#include "sdk/component/CoordTransI.h"
#include "sdk/core/Handle.h"

#define DRAWING_VIEW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class LibraryView : public Veko::Interface::ChartViewI {
public:
    void SetCoordTrans(Veko::Utility::Handle<Veko::LineKit::CoordTransI> t) override { trans = t; }
    Veko::Utility::Handle<Veko::LineKit::CoordTransI> GetCoordTrans() override { return trans; }
    Veko::Utility::Handle<Veko::LineKit::CoordTransI> trans;
};

}  // namespace

DRAWING_VIEW_EXPORT Veko::Utility::Shared* MakeLibraryView()
{
    auto* view = new LibraryView;
    view->IncRef();
    return view;
}

// The canvas x of bar 2 through a transform handed over as a bare shared object; -1 when it does
// not cast.
DRAWING_VIEW_EXPORT double CanvasXThroughCast(Veko::Utility::Shared* object)
{
    const auto trans = Veko::Utility::Handle<Veko::LineKit::CoordTransI>::DynamicCast(Veko::Utility::Handle<Veko::Utility::Shared>(object));
    return trans ? trans->Bar2CvsEx(Veko::LineKit::gePoint(2, 0)).x : -1;
}
