// The script number: a signed 64-bit integer scaled by 100,000,000, and the
// arithmetic every script expression uses on it. No operation here has
// undefined behaviour: sums wrap as 64-bit two's complement, results that
// leave the range saturate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using ZFixed = std::int64_t;

namespace zvn {

inline constexpr ZFixed kFixedOne = 100000000;
// "No value": what definition readers and several getters give for nothing.
inline constexpr ZFixed kFixedNone = -kFixedOne;
// 999,999,999.99999999: where products, quotients and powers saturate.
inline constexpr ZFixed kFixedSaturated = 99999999999999999;
inline constexpr ZFixed kFixedMax = INT64_MAX;

constexpr ZFixed IntToFixed(std::int64_t n) {
  // Wraps like the 64-bit product it stands for, without the overflow.
  return static_cast<ZFixed>(static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(kFixedOne));
}

// Integer part truncated toward zero, clamped to the 32-bit range.
constexpr int FixedToInt(ZFixed v) {
  ZFixed q = v / kFixedOne;
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int>(q);
}
inline bool FixedToFlag(ZFixed v) { return FixedToInt(v) != 0; }
inline ZFixed FlagToFixed(bool b) { return b ? kFixedOne : 0; }

constexpr ZFixed FixedAdd(ZFixed x, ZFixed y) {
  return static_cast<ZFixed>(static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(y));
}
constexpr ZFixed FixedSub(ZFixed x, ZFixed y) {
  return static_cast<ZFixed>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y));
}
constexpr ZFixed FixedNegate(ZFixed y) { return y == INT64_MIN ? INT64_MAX : -y; }
ZFixed FixedMultiply(ZFixed x, ZFixed y);
ZFixed FixedDivide(ZFixed x, ZFixed y);
// Remainder with the sign of x; 0 for a divisor of 0.
ZFixed FixedModulo(ZFixed x, ZFixed y);
// Integer quotient times one; 0 for a divisor of 0.
ZFixed FixedIntegerDivide(ZFixed x, ZFixed y);
ZFixed FixedPower(ZFixed x, ZFixed y);
// Truncates toward zero; NaN gives 0, out of range saturates.
ZFixed FixedFromDouble(double d);

}  // namespace zvn

// Decimal text to a number: up to the first ',', a '-' anywhere negates,
// '.' (re)starts the fraction, at most 8 fraction digits (truncated), every
// other byte ignored. Only the first 127 bytes are read; an integer part
// beyond the range saturates.
ZFixed ParseFixedPoint(std::string_view text);
// Shortest exact decimal form: 1.5, 3, -0.25, 0.00000001.
std::string FixedToStr(ZFixed v);
