// The draw-line order service as the charts' tests see it: the real service, recording the
// parameters handed to it and counting the finishes, which it leaves undone.
#pragma once

#include <vector>

#include "charts/tradelines/DrawOrderImp.h"
#include "sdk/json/value.h"

namespace chartstest {

class RecordingDrawOrder : public DrawOrderImp {
public:
    void SetParam(int tag, const Json::Value& params) override
    {
        params_.push_back(params);
        DrawOrderImp::SetParam(tag, params);
    }
    int FinishDrawOrder(int, const void*) override
    {
        ++finishes;
        return 1;
    }
    // Armed for a condition order, with the record emptied.
    void Arm()
    {
        Json::Value params(Json::objectValue);
        params[L"Enable"] = true;
        params[L"Amount"] = 1;
        params[L"Condition"] = true;
        SetParam(0, params);
        params_.clear();
        finishes = 0;
    }

    std::vector<Json::Value> params_;
    int finishes { 0 };
};

}  // namespace chartstest
