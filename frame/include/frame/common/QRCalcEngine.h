// The formula engine QRCalc as the frame's indicator menus and trees see it: a `CalcEngineI`
// over the engine's catalogue, which the chart component initialises.
#pragma once

#include "frame/common/CalcIndexAdaptor.h"

class QRCalcEngine : public CalcEngineI {
public:
    int GetIndexCount() override;
    const tag_INDEXINFO* GetIndexInfo(int position) override;
    int GetGroupNum(std::int16_t kind) override;
    int GetGroupID(std::int16_t kind, int position) override;
    const char* GetGroupName(std::int16_t kind, int group) override;
};
