/*
 * Folds ASCII case in CP932 text and converts between CP932 and UTF-8. Both directions share Run,
 * each with its own static iconv descriptor and lock, and the public functions differ only in
 * direction and in whether a bad byte is replaced or ends the conversion.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace zvn {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    std::size_t len = CharLength(out, i);
    // Trail bytes can equal ASCII letters: 0x83 0x41 is one character, so its 0x41 must not become
    // 0x61.
    if (len == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    i += len;
  }
  return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  // Lowering keeps the length, so texts of different sizes cannot match.
  if (a.size() != b.size()) return false;
  return AsciiLower(a) == AsciiLower(b);
}

namespace {

// iconv descriptors are not thread-safe; one pair guarded by a lock is enough
// for the few conversions the engine makes at its edges.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& ToCp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}

// Converts, replacing each byte that does not convert with '?' when lenient.
bool Run(Converter& c, std::string_view in, std::string& out, bool lenient) {
  std::lock_guard<std::mutex> guard(c.lock);
  out.clear();
  // Without a descriptor the result is empty and false, in lenient mode too.
  if (c.cd == reinterpret_cast<iconv_t>(-1)) return false;
  // Puts the descriptor back in its initial state, since an earlier strict call may have returned
  // midway.
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* inp = const_cast<char*>(in.data());
  std::size_t inleft = in.size();
  bool ok = true;
  char buf[1024];
  while (inleft > 0) {
    char* outp = buf;
    std::size_t outleft = sizeof buf;
    std::size_t r = iconv(c.cd, &inp, &inleft, &outp, &outleft);
    out.append(buf, static_cast<std::size_t>(outp - buf));
    // E2BIG only means buf is full; its bytes are already appended and the loop goes on from the
    // advanced inp.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      if (!lenient) return false;
      // Skipping a single byte guarantees progress, but a multi-byte UTF-8 character without a
      // CP932 form can give several '?'.
      out.push_back('?');
      ++inp;
      --inleft;
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* outp = buf;
  std::size_t outleft = sizeof buf;
  // A null input flushes whatever output the descriptor still holds.
  iconv(c.cd, nullptr, nullptr, &outp, &outleft);
  out.append(buf, static_cast<std::size_t>(outp - buf));
  return ok;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  Run(ToUtf8(), cp932, out, true);
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  Run(ToCp932(), utf8, out, true);
  return out;
}

bool TryCp932ToUtf8(std::string_view cp932, std::string& out) { return Run(ToUtf8(), cp932, out, false); }
bool TryUtf8ToCp932(std::string_view utf8, std::string& out) { return Run(ToCp932(), utf8, out, false); }

}  // namespace zvn
