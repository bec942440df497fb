#pragma once

#include <cstdint>

namespace tavlon::numfmt {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 0 only for serial 0
};

// The date of a serial number of Excel's 1900 date system: serial 1 is 1 January 1900,
// serial 60 is the 29 February 1900 that Excel counts (1900 was no leap year), serial 0 is
// "0 January 1900"; from serial 61 (1 March 1900) on, the days are the calendar's.
// REQUIRES: serial >= 0.
CivilDate DateOfSerial(std::int64_t serial);

}  // namespace tavlon::numfmt
