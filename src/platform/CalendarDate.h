#pragma once
// Calendar dates as whole days since 1970-01-01 (the proleptic Gregorian calendar), with the one text
// form the game reads and writes: YYYY-MM-DD.
#include <cstdint>
#include <optional>
#include <string>

namespace CalendarDate {

struct Date {
    int32_t year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
};

int64_t DayNumber(const Date& d);  // 1970-01-01 is 0
Date FromDayNumber(int64_t day);
int32_t DaysInMonth(int32_t year, int32_t month);
// Exactly four digits, '-', two, '-', two, naming a real date of the years 1..9999; else nothing.
std::optional<int64_t> Parse(const std::string& text);
std::string Format(int64_t day);  // "2027-01-02"
int64_t Today();                  // the local date now
const char* MonthName(int32_t month);  // "January"

}  // namespace CalendarDate
