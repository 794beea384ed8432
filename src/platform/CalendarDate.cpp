/*
 * Converts between civil dates and a running count of days by integer arithmetic, with each year
 * starting in March so that the leap day comes last. DayNumber and FromDayNumber undo each other.
 * Parse and Today end in the former and Format starts from the latter, so callers can compare and
 * add days as plain integers.
 */
#include "platform/CalendarDate.h"

#include <cstdio>
#include <ctime>

namespace CalendarDate {

// Days from civil: eras of 400 years, each 146097 days, counted from 0000-03-01.
int64_t DayNumber(const Date& d) {
    const int64_t y = (int64_t)d.year - (d.month <= 2 ? 1 : 0);
    // Division rounds towards zero, so a negative year is shifted first: y = -1 gives era -1 and
    // yoe 399, which keeps yoe within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (d.month + 9) % 12;
    // mp counts months from March (0) to February (11). For 1970-01-01 mp is 10 and doy 306; with
    // era 4 and yoe 369 the sum is 719468, so the result is 0.
    const int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date FromDayNumber(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On an era's last day, doe = 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    Date d;
    d.day = (int32_t)(doy - (153 * mp + 2) / 5 + 1);
    d.month = (int32_t)(mp < 10 ? mp + 3 : mp - 9);
    d.year = (int32_t)(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<int64_t> Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int32_t parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < lengths[p]; ++i) {
            const char c = text[(size_t)(starts[p] + i)];
            if (c < '0' || c > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    Date d{parts[0], parts[1], parts[2]};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return DayNumber(d);
}

std::string Format(int64_t day) {
    const Date d = FromDayNumber(day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", (int)d.year, (int)d.month, (int)d.day);
    return buf;
}

int64_t Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // With no local time to be had, the UTC day stands in.
    if (!localtime_r(&now, &local)) return (int64_t)(now / 86400);
    return DayNumber({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

const char* MonthName(int32_t month) {
    static const char* const kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

}  // namespace CalendarDate
