/*
 * Checks the fixed-point numbers of the scripts, 64-bit integers in which 100000000 stands for 1.
 * The tests go from text to number and back, through the arithmetic, and on to plain integers and
 * doubles. Most of the cases sit at the limits, where each operation has its own answer: some
 * saturate, some wrap and some give 0.
 */
#include "script/fixed.h"

#include <gtest/gtest.h>

namespace {

using zvn::kFixedOne;
using zvn::kFixedSaturated;

// Serves both directions: the parser test reads text and expects the number, the writer test
// converts the number and expects the text.
struct ParseCase {
  const char* text;
  ZFixed expected;
};

TEST(ParseFixedPoint, ReadsByTheNumberTextRule) {
  // Reading ends at the comma of "12,5", and spaces between digits are skipped. A minus counts
  // wherever it stands and a second one does not cancel it. The ninth decimal is dropped without
  // rounding. Values too large on the negative side stop at -kFixedMax, not at INT64_MIN.
  const ParseCase cases[] = {
      {"1.5", 150000000},
      {"12,5", 12 * kFixedOne},
      {"1.000000009", kFixedOne},
      {"--3", -3 * kFixedOne},
      {"", 0},
      {"abc", 0},
      {" 0 07 ", 7 * kFixedOne},
      {"3-", -3 * kFixedOne},
      {"1.2.5", 125 * kFixedOne / 100},  // a second '.' restarts the fraction count, digits keep accumulating
      {".00000001", 1},
      {"-0.25", -25000000},
      {"92233720368", 92233720368 * kFixedOne},
      {"99999999999", zvn::kFixedMax},             // integer part beyond the range saturates
      {"-99999999999", -zvn::kFixedMax},
      {"123456789012345678901234567890", zvn::kFixedMax},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFixedPoint(c.text), c.expected) << c.text;
}

TEST(ParseFixedPoint, ReadsOnly127Bytes) {
  // With 126 spaces the 5 is byte 127 and still read; one more space pushes it out and leaves 0.
  std::string text(126, ' ');
  EXPECT_EQ(ParseFixedPoint(text + "5"), 5 * kFixedOne);
  EXPECT_EQ(ParseFixedPoint(text + " 5"), 0);
}

TEST(FixedToStr, WritesTheShortestExactForm) {
  // Trailing zeros and a bare point are left out. INT64_MIN needs care because its positive
  // counterpart does not fit 64 bits, so its digits cannot come from simply negating it.
  const ParseCase cases[] = {
      {"1.5", 150000000},      {"3", 300000000},           {"-0.25", -25000000},
      {"0", 0},                {"0.00000001", 1},          {"-12.34567891", -1234567891},
      {"92233720368.54775807", INT64_MAX}, {"-92233720368.54775808", INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedToStr(c.expected), c.text);
}

TEST(FixedArithmetic, ProductsQuotientsAndRemainders) {
  // The operation runs while the table is built, so got already holds its result and name serves
  // to label a failure.
  struct Case {
    const char* name;
    ZFixed got, expected;
  };
  const ZFixed one = kFixedOne;
  // Products and quotients are cut toward zero, so -1/3 gives -33333333. The cap on a product does
  // not follow from the size of the result alone: 40000*40000 = 1.6e9 saturates, while 3e10*0.5 =
  // 1.5e10 is exact. Dividing by 0 gives 0 for all three kinds of division. "raw -1" is the
  // smallest negative step, and INT64_MIN divided by it has no 64-bit result, so it needs an
  // answer of its own. Addition and subtraction wrap around, whereas negating INT64_MIN gives
  // INT64_MAX.
  const Case cases[] = {
      {"1.5*1.5", zvn::FixedMultiply(150000000, 150000000), 225000000},
      {"40000*40000", zvn::FixedMultiply(40000 * one, 40000 * one), kFixedSaturated},
      {"-40000*40000", zvn::FixedMultiply(-40000 * one, 40000 * one), -kFixedSaturated},
      {"0.00000001*0.5", zvn::FixedMultiply(1, 50000000), 0},
      {"-2*3", zvn::FixedMultiply(-2 * one, 3 * one), -6 * one},
      {"-1.5*2.5", zvn::FixedMultiply(-150000000, 250000000), -375000000},
      {"3e10*0.5 (integer part beyond 32 bits)", zvn::FixedMultiply(30000000000 * one, one / 2), 15000000000 * one},
      {"3e10*3e10", zvn::FixedMultiply(30000000000 * one, 30000000000 * one), kFixedSaturated},
      {"max*max", zvn::FixedMultiply(INT64_MAX, INT64_MAX), kFixedSaturated},
      {"min*max", zvn::FixedMultiply(INT64_MIN, INT64_MAX), -kFixedSaturated},
      {"7/2", zvn::FixedDivide(7 * one, 2 * one), 350000000},
      {"1/3", zvn::FixedDivide(one, 3 * one), 33333333},
      {"-1/3", zvn::FixedDivide(-one, 3 * one), -33333333},
      {"5/0", zvn::FixedDivide(5 * one, 0), 0},
      {"0.000001/0.0000001", zvn::FixedDivide(100, 10), 10 * one},
      {"1000/0.0000001", zvn::FixedDivide(1000 * one, 10), kFixedSaturated},
      {"-1000/0.0000001", zvn::FixedDivide(-1000 * one, 10), -kFixedSaturated},
      {"min/-1", zvn::FixedDivide(INT64_MIN, -one), INT64_MAX},
      {"min/1", zvn::FixedDivide(INT64_MIN, one), INT64_MIN},
      {"7%2", zvn::FixedModulo(7 * one, 2 * one), one},
      {"-7%2", zvn::FixedModulo(-7 * one, 2 * one), -one},
      {"5.5%2", zvn::FixedModulo(550000000, 2 * one), 150000000},
      {"5%0", zvn::FixedModulo(5 * one, 0), 0},
      {"min%raw -1", zvn::FixedModulo(INT64_MIN, -1), 0},
      {"7\\2", zvn::FixedIntegerDivide(7 * one, 2 * one), 3 * one},
      {"-7\\2", zvn::FixedIntegerDivide(-7 * one, 2 * one), -3 * one},
      {"7\\0", zvn::FixedIntegerDivide(7 * one, 0), 0},
      {"min\\raw -1", zvn::FixedIntegerDivide(INT64_MIN, -1), kFixedSaturated},
      {"min\\raw 1", zvn::FixedIntegerDivide(INT64_MIN, 1), -kFixedSaturated},
      {"2^3", zvn::FixedPower(2 * one, 3 * one), 8 * one},
      {"4^0.5", zvn::FixedPower(4 * one, one / 2), 2 * one},
      {"2^-1", zvn::FixedPower(2 * one, -one), one / 2},
      {"10^20", zvn::FixedPower(10 * one, 20 * one), kFixedSaturated},
      {"-10^21", zvn::FixedPower(-10 * one, 21 * one), -kFixedSaturated},
      {"-1^0.5 (not a number)", zvn::FixedPower(-one, one / 2), 0},
      {"0^-1 (infinite)", zvn::FixedPower(0, -one), kFixedSaturated},
      {"max+1 wraps", zvn::FixedAdd(INT64_MAX, 1), INT64_MIN},
      {"min-1 wraps", zvn::FixedSub(INT64_MIN, 1), INT64_MAX},
      {"-min", zvn::FixedNegate(INT64_MIN), INT64_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(FixedConversions, IntegersAndDoubles) {
  EXPECT_EQ(zvn::FixedToInt(290000000), 2);
  EXPECT_EQ(zvn::FixedToInt(-290000000), -2);
  // Integer parts beyond 32 bits stop at the nearest limit instead of losing their upper bits.
  EXPECT_EQ(zvn::FixedToInt(INT64_MAX), INT32_MAX);
  EXPECT_EQ(zvn::FixedToInt(INT64_MIN), INT32_MIN);
  // One half is no set flag here, although the & operator of expressions takes 0.5 as true.
  EXPECT_FALSE(zvn::FixedToFlag(50000000));
  // Converting a double this large straight to an integer is undefined in C++, so the range has to
  // be checked first.
  EXPECT_EQ(zvn::FixedFromDouble(1e300), INT64_MAX);
  EXPECT_EQ(zvn::FixedFromDouble(-1e300), INT64_MIN);
  // The argument is already in fixed-point units: -2.9 becomes -2 steps of 0.00000001, not the
  // number -2.
  EXPECT_EQ(zvn::FixedFromDouble(-2.9), -2);
}

}  // namespace
