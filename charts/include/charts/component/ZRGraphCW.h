// CZRGraphCW: the chart library's content-window provider. It lists its 24 window types and
// makes the single chart and panel windows, the multi-stock windows and the page windows by
// exact type name, through the window makers (ChartWindowMakers). A multi-stock or page window
// is made only when every inner window type it needs is registered with the content-window
// service. The caller's parameters are never changed: the combined windows get a copy with
// "Type" set to the requested type.
//
// Threads: the user-interface thread; it holds no state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/component/ContentWindowProviderI.h"

namespace zrgraph {

using ContentWindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

class CZRGraphCW : public Veko::Interface::ContentWindowProviderI {
public:
    ContentWindowHandle CreateContentWindow(const std::wstring& type,
                                            Veko::Interface::ContentWindowParams& params) override;
    // Built anew on every call.
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override;

    // "MultiVekoTrend", "MultiVekoKLine" (after the inner-type check) and "MultiCycle"; empty
    // for any other type.
    static ContentWindowHandle CreateMultiStockWindow(const std::wstring& type,
                                                      const Veko::Interface::ContentWindowParams& params);
    // The twelve page types (after the inner-type check) and "MiniQuotatioList".
    static ContentWindowHandle CreatePageWindow(const std::wstring& type,
                                                const Veko::Interface::ContentWindowParams& params);
    // True when every type is registered, or when the service or its list is missing.
    static bool InnerTypesRegistered(const std::vector<std::wstring>& types);
    // The inner types a combined type needs; null for a type that is not combined.
    static const std::vector<std::wstring>* InnerTypesOf(const std::wstring& type);
};

}  // namespace zrgraph
