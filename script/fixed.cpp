#include "script/fixed.h"

#include <cmath>

namespace {
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
}  // namespace

namespace zvn {
namespace {

// An exact result that does not fit 64 bits takes the saturation value.
ZFixed Saturate(Int128 v) {
  if (v > INT64_MAX) return kFixedSaturated;
  if (v < INT64_MIN) return -kFixedSaturated;
  return static_cast<ZFixed>(v);
}

}  // namespace

ZFixed FixedMultiply(ZFixed x, ZFixed y) {
  ZFixed xi = x / kFixedOne, xf = x % kFixedOne;
  ZFixed yi = y / kFixedOne, yf = y % kFixedOne;
  // Integer parts of any size: their product is formed in 128 bits, so
  // operands beyond 32-bit integer parts saturate like every large product.
  Int128 whole = static_cast<Int128>(xi) * yi;
  if (whole >= 1000000000) return kFixedSaturated;
  if (whole <= -1000000000) return -kFixedSaturated;
  Int128 r;
  if (yf == 0)
    r = static_cast<Int128>(yi) * x;
  else if (xf == 0)
    r = static_cast<Int128>(xi) * y;
  else
    r = static_cast<Int128>(xi) * y + static_cast<Int128>(xf) * yi + (static_cast<Int128>(xf) * yf) / kFixedOne;
  return Saturate(r);
}

ZFixed FixedDivide(ZFixed x, ZFixed y) {
  if (x == 0 || y == 0) return 0;
  bool negative = (x < 0) != (y < 0);
  std::uint64_t a = x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
  std::uint64_t b = y < 0 ? 0 - static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(y);
  if (b < static_cast<std::uint64_t>(kFixedOne) &&
      static_cast<UInt128>(a) > static_cast<UInt128>(b) * 1000000000u)
    return negative ? -kFixedSaturated : kFixedSaturated;
  // a * 10^8 / b exactly; only the smallest value divided by -1.0 leaves the
  // range, and it saturates.
  UInt128 q = static_cast<UInt128>(a) * kFixedOne / b;
  Int128 s = negative ? -static_cast<Int128>(q) : static_cast<Int128>(q);
  if (s > INT64_MAX) return INT64_MAX;
  if (s < INT64_MIN) return INT64_MIN;
  return static_cast<ZFixed>(s);
}

ZFixed FixedModulo(ZFixed x, ZFixed y) {
  // x % -1 is 0 for every x; spelled out so that the smallest value cannot trap.
  if (y == 0 || y == -1) return 0;
  return x % y;
}

ZFixed FixedIntegerDivide(ZFixed x, ZFixed y) {
  if (y == 0) return 0;
  Int128 q = static_cast<Int128>(x) / y;
  return Saturate(q * kFixedOne);
}

ZFixed FixedPower(ZFixed x, ZFixed y) {
  double r = std::pow(static_cast<double>(x) / kFixedOne, static_cast<double>(y) / kFixedOne);
  if (std::isnan(r)) return 0;
  // Beyond 999,999,999.99999999 a power saturates like a product.
  if (r >= 1e9) return kFixedSaturated;
  if (r <= -1e9) return -kFixedSaturated;
  return FixedFromDouble(r * kFixedOne);
}

ZFixed FixedFromDouble(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<ZFixed>(d);
}

}  // namespace zvn

ZFixed ParseFixedPoint(std::string_view text) {
  // The working copy of a number text holds 127 bytes.
  if (text.size() > 127) text = text.substr(0, 127);
  bool negative = false, fraction = false, overflow = false;
  std::uint64_t mantissa = 0;
  int digits = 0;
  for (char c : text) {
    if (c == ',') break;
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      if (fraction) {
        if (digits >= 8) continue;
        ++digits;
      }
      if (mantissa > (UINT64_MAX - 9) / 10)
        overflow = true;
      else
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    }
  }
  // Ten to the power of the fraction digits missing to eight.
  static constexpr std::uint64_t kScale[9] = {100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};
  UInt128 raw = static_cast<UInt128>(mantissa) * kScale[digits];
  if (overflow || raw > static_cast<std::uint64_t>(INT64_MAX)) return negative ? -zvn::kFixedMax : zvn::kFixedMax;
  ZFixed v = static_cast<ZFixed>(raw);
  return negative ? -v : v;
}

std::string FixedToStr(ZFixed v) {
  std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string out = v < 0 ? "-" : "";
  out += std::to_string(m / static_cast<std::uint64_t>(zvn::kFixedOne));
  std::uint64_t f = m % static_cast<std::uint64_t>(zvn::kFixedOne);
  if (f != 0) {
    char digits[9];
    for (int i = 7; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + f % 10);
      f /= 10;
    }
    int n = 8;
    while (n > 0 && digits[n - 1] == '0') --n;
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  }
  return out;
}
