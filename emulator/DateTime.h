// Calendar values of the printer model: dates and times as the printer keeps and reports them.
// No validation: a date such as 31/02/2024 is kept as given, the way a request carries it.
#pragma once

#include <chrono>
#include <string>

namespace emulator {

struct Date {
  int day = 1, month = 1, year = 2000;
  friend bool operator==(const Date&, const Date&) = default;
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

struct DateTime {
  Date date;
  TimeOfDay time;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// dd/mm/yyyy and hh:mm:ss, zero-padded.
std::string FormatDate(const Date& date);
std::string FormatTime(const TimeOfDay& time);
// yyyymmdd as a number, for ordering dates.
int DateKey(const Date& date);
// Local wall-clock time of an instant.
DateTime LocalDateTime(std::chrono::system_clock::time_point instant);

}  // namespace emulator
