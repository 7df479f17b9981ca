// The global options as the quote option cache meets them: the working tree and the shipped
// defaults tree, each shown in place by a data reference, with the references counted.
#pragma once

#include "ShellStage.h"

namespace zrfunctest {

using frametest::Handle;

class QuoteOptionTrees : public frametest::OptionTreeSvc {
public:
    Json::Value defaults;
    int workingReferences { 0 };
    int defaultReferences { 0 };

    Handle<Veko::CGlobalOptionDataRef> GetOptionDataRef(const Json::Value& useDefaults) override
    {
        const bool shipped = useDefaults.asBool();
        ++(shipped ? defaultReferences : workingReferences);
        return Handle<Veko::CGlobalOptionDataRef>(new frametest::OptionTreeReference(shipped ? defaults : tree));
    }

    Json::Value& Quote() { return tree[L"行情配置"]; }
};

}  // namespace zrfunctest
