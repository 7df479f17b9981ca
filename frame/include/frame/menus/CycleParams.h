// The parameters of a K-line cycle chosen from the toolbar's cycle menu.
#pragma once

#include "sdk/json/value.h"

// The cycle menu's unit codes ("cycleType").
inline constexpr int CycleUnitMinutes = 143;
inline constexpr int CycleUnitHours = 144;
inline constexpr int CycleUnitDays = 145;
inline constexpr int CycleUnitWeeks = 146;
inline constexpr int CycleUnitMonths = 147;
inline constexpr int CycleUnitQuarters = 148;
inline constexpr int CycleUnitYears = 149;
inline constexpr int CycleUnitSeconds = 150;

// Writes the texts "Cycle" (none for a unit and count without a cycle), "Interval" (the count,
// or minutes for an hour count beyond 4) and "Assigned" = "1" into the object. A target that
// is neither null nor an object is left as it is.
void CycleToParams(Json::Value& target, int unit, int count);
