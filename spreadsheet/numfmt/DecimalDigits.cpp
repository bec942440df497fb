#include "spreadsheet/numfmt/DecimalDigits.h"

#include <charconv>
#include <cstdlib>

namespace tavlon::numfmt {

DecimalDigits::DecimalDigits(double magnitude) {
  if (magnitude == 0) return;
  char buffer[32] = {};
  // d.dddddddddddddde±x, as printf's "%.14e" writes it (at a fraction of its cost)
  std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific, 14);
  // The point moved out in place, so that one assignment builds the digits (an append
  // after a character trips GCC 12's -Wrestrict).
  buffer[1] = buffer[0];
  digits_.assign(buffer + 1, 15);
  point_ = std::atoi(buffer + 17) + 1;
  while (!digits_.empty() && digits_.back() == '0') digits_.pop_back();
}

void DecimalDigits::RoundTo(int decimals) {
  const int keep = point_ + decimals;
  if (keep >= static_cast<int>(digits_.size())) return;
  if (keep < 0) {
    digits_.clear();
    return;
  }
  const bool up = digits_[static_cast<std::size_t>(keep)] >= '5';
  digits_.resize(static_cast<std::size_t>(keep));
  if (up) {
    int at = keep - 1;
    while (at >= 0 && digits_[static_cast<std::size_t>(at)] == '9') {
      digits_.pop_back();
      --at;
    }
    if (at < 0) {
      digits_ = "1";
      ++point_;
    } else {
      ++digits_[static_cast<std::size_t>(at)];
    }
  }
  while (!digits_.empty() && digits_.back() == '0') digits_.pop_back();
  if (digits_.empty()) point_ = 0;
}

std::string DecimalDigits::WholeDigits() const {
  if (point_ <= 0) return "";
  std::string whole = digits_.substr(0, static_cast<std::size_t>(point_));
  whole.resize(static_cast<std::size_t>(point_), '0');
  return whole;
}

std::string DecimalDigits::FractionDigits(int count) const {
  std::string fraction;
  for (int i = 0; i < count; ++i) {
    const int at = point_ + i;
    fraction += (at >= 0 && at < static_cast<int>(digits_.size()))
                    ? digits_[static_cast<std::size_t>(at)]
                    : '0';
  }
  return fraction;
}

}  // namespace tavlon::numfmt
