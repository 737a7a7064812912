#include "machine/dos/dos_time.h"

namespace machine::dos {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;

}  // namespace

uint32_t PackDateTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  if (year < kFirstYear) return (1u << 5 | 1u) << 16;
  if (year > kLastYear) return (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
  uint32_t date = static_cast<uint32_t>((year - kFirstYear) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  uint32_t time = static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return date << 16 | time;
}

std::time_t UnpackDateTime(uint32_t date_time) {
  uint32_t date = date_time >> 16;
  uint32_t time = date_time & 0xFFFF;
  std::tm local{};
  local.tm_year = static_cast<int>(date >> 9) + kFirstYear - 1900;
  local.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  local.tm_mday = static_cast<int>(date & 0x1F);
  local.tm_hour = static_cast<int>(time >> 11);
  local.tm_min = static_cast<int>((time >> 5) & 0x3F);
  local.tm_sec = static_cast<int>((time & 0x1F) * 2);
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace machine::dos
