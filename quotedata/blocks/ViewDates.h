// The dates of the recent-view file: the local calendar date, its text form and an entry's age.
// Saving and pruning both use the local date, so an entry ages at the user's midnight.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Veko::ViewDates {

// Today by the local clock, or the date a test set.
std::chrono::year_month_day Today();
// Tests fix the date; nullopt goes back to the clock.
void SetTodayForTesting(std::optional<std::chrono::year_month_day> date);

// "%4d-%02d-%02d".
std::wstring Format(std::chrono::year_month_day date);
// Whole days from the text's date to today; 0 when the text is no valid "year-month-day" date
// or is not earlier than today.
int AgeInDays(const std::wstring& text, std::chrono::year_month_day today);

}  // namespace Veko::ViewDates
