#include "frame/common/QRCalcEngine.h"

#include "qrcalc/CalcInterface.h"

int QRCalcEngine::GetIndexCount() { return CalcInterface::GetIndexCount(); }

const tag_INDEXINFO* QRCalcEngine::GetIndexInfo(int position) { return CalcInterface::GetIndexInfo(position); }

int QRCalcEngine::GetGroupNum(std::int16_t kind) { return CalcInterface::GetGroupNum(kind); }

int QRCalcEngine::GetGroupID(std::int16_t kind, int position) { return CalcInterface::GetGroupID(kind, position); }

const char* QRCalcEngine::GetGroupName(std::int16_t kind, int group) { return CalcInterface::GetGroupName(kind, group); }
