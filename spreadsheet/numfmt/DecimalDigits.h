#pragma once

#include <string>

namespace tavlon::numfmt {

// A non-negative number as the office sees it before rounding for display: its first 15
// significant decimal digits. Rounding then works on these decimal digits, half away from
// zero, so that 2.675 shown with two decimals is 2.68 (the double below 2.675 would give
// 2.67).
class DecimalDigits {
 public:
  // REQUIRES: magnitude >= 0 and finite.
  explicit DecimalDigits(double magnitude);

  bool IsZero() const { return digits_.empty(); }
  // The number of digits before the decimal point when written without an exponent
  // (1 for 1.5, 0 for 0.5, -2 for 0.005).
  int PointPosition() const { return point_; }

  // Rounds to `decimals` digits after the decimal point (negative: to tens, hundreds...).
  void RoundTo(int decimals);
  // The digits of the whole part, without leading zeros ("" for zero).
  std::string WholeDigits() const;
  // The first `count` digits after the decimal point, zeros added as needed.
  std::string FractionDigits(int count) const;
  // Multiplies by 10^power.
  void Shift(int power) { point_ += IsZero() ? 0 : power; }

 private:
  std::string digits_;  // significant digits, no trailing zeros
  int point_ = 0;       // the value is 0.digits_ times 10^point_
};

}  // namespace tavlon::numfmt
