// The _sj literal: a UTF-8 source literal converted to CP932 bytes at
// compile time. Engine text is CP932 throughout; sources are UTF-8.
//   const char* q = "ゲームを終了しますか？"_sj;
// A character without a CP932 form is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvn::sj {

struct Pair {
  char32_t code;
  std::uint16_t cp932;
};

inline constexpr Pair kTable[] = {
#include "cp932_table.inc"
};

template <std::size_t N>
struct Utf8Literal {
  char bytes[N];
};

constexpr std::uint16_t Lookup(char32_t c) {
  std::size_t lo = 0, hi = sizeof kTable / sizeof kTable[0];
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (kTable[mid].code < c)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == sizeof kTable / sizeof kTable[0] || kTable[lo].code != c)
    throw "character has no CP932 form";
  return kTable[lo].cp932;
}

// Calls out(byte) for every CP932 byte of the UTF-8 text.
template <std::size_t N, class Out>
constexpr void Convert(const Utf8Literal<N>& s, Out out) {
  std::size_t i = 0;
  while (i + 1 < N) {
    unsigned char b = static_cast<unsigned char>(s.bytes[i]);
    char32_t c;
    std::size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else {
      throw "character has no CP932 form";
    }
    if (i + len > N - 1) throw "truncated UTF-8";
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s.bytes[i + k]) & 0x3F);
    i += len;
    if (c < 0x80) {
      out(static_cast<char>(c));
      continue;
    }
    std::uint16_t code = Lookup(c);
    if (code > 0xFF) out(static_cast<char>(code >> 8));
    out(static_cast<char>(code & 0xFF));
  }
}

template <char... Cs>
inline constexpr Utf8Literal<sizeof...(Cs) + 1> kSource{{Cs..., '\0'}};

template <char... Cs>
constexpr std::size_t Length() {
  std::size_t n = 0;
  Convert(kSource<Cs...>, [&n](char) { ++n; });
  return n;
}

template <char... Cs>
constexpr std::array<char, Length<Cs...>() + 1> Encode() {
  std::array<char, Length<Cs...>() + 1> a{};
  std::size_t n = 0;
  Convert(kSource<Cs...>, [&](char c) { a[n++] = c; });
  a[n] = '\0';
  return a;
}

template <char... Cs>
inline constexpr auto kEncoded = Encode<Cs...>();

}  // namespace zvn::sj

// The string literal operator template (a GNU extension that g++ and clang
// share) keeps the text as a character pack: clang 14 crashes printing
// diagnostics that involve class-type template arguments holding arrays.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename C, C... Cs>
constexpr const char* operator""_sj() {
  static_assert(sizeof(C) == 1, "_sj takes narrow literals");
  return zvn::sj::kEncoded<static_cast<char>(Cs)...>.data();
}
#pragma GCC diagnostic pop
