// Calendar values of the printer model: dates and times as the printer keeps and reports them.
// The model keeps what it is given; a request's dates and times are checked as they are read
// (CorbexParameters).
#pragma once

#include <chrono>
#include <cstdint>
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
// A day of the calendar (years 1 to 9999), and a time of day.
bool ExistingDate(const Date& date);
bool ExistingTime(const TimeOfDay& time);
// yyyymmdd as a number, for ordering dates.
int DateKey(const Date& date);
// The date and time that many seconds later (earlier when negative).
DateTime AddSeconds(const DateTime& when, std::int64_t seconds);
// Local wall-clock time of an instant.
DateTime LocalDateTime(std::chrono::system_clock::time_point instant);

}  // namespace emulator
