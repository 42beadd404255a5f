/*
 * Turns the printer's date and time values into padded text, checks that they exist, gives dates a
 * sortable number and shifts them by seconds through std::chrono. The functions share no state and
 * change none of their arguments. Formatting, DateKey and AddSeconds take the fields as given, so
 * a value of doubtful origin has to pass ExistingDate and ExistingTime first.
 */
#include "emulator/DateTime.h"

#include <ctime>

namespace emulator {

namespace {

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

std::string FourDigits(int value) {
  std::string text = std::to_string(value);
  while (text.size() < 4) text.insert(text.begin(), '0');
  return text;
}

}  // namespace

std::string FormatDate(const Date& date) {
  return TwoDigits(date.day) + "/" + TwoDigits(date.month) + "/" + FourDigits(date.year);
}

std::string FormatTime(const TimeOfDay& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

bool ExistingDate(const Date& date) {
  // February counts 29 days here; the final test takes the 29th back unless the year is leap. 2000
  // passes, 1900 does not.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
  if (date.day < 1 || date.day > kDays[date.month - 1]) return false;
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  return date.month != 2 || date.day != 29 || leap;
}

bool ExistingTime(const TimeOfDay& time) {
  return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 &&
         time.second >= 0 && time.second <= 59;
}

// Month and day together stay below 10000, so the year decides first: 5 March 2024 gives 20240305.
int DateKey(const Date& date) {
  return date.year * 10000 + date.month * 100 + date.day;
}

DateTime LocalDateTime(std::chrono::system_clock::time_point instant) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm counts months from 0 and years from 1900.
  return DateTime{Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900},
                  TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec}};
}

DateTime AddSeconds(const DateTime& when, std::int64_t seconds) {
  using namespace std::chrono;
  const sys_days day =
      year_month_day{year(when.date.year), month(static_cast<unsigned>(when.date.month)),
                     std::chrono::day(static_cast<unsigned>(when.date.day))};
  const sys_seconds at = day + hours(when.time.hour) + minutes(when.time.minute) +
                         std::chrono::seconds(when.time.second) + std::chrono::seconds(seconds);
  // floor rounds down before 1970 too, which keeps the time of day from going negative.
  const sys_days newDay = floor<days>(at);
  const year_month_day ymd(newDay);
  const hh_mm_ss<std::chrono::seconds> clock(at - newDay);
  return {{static_cast<int>(static_cast<unsigned>(ymd.day())),
           static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())},
          {static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
           static_cast<int>(clock.seconds().count())}};
}

}  // namespace emulator
