#include "platform/os/font_face.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <mutex>
#include <string_view>

#include "platform/cp932.h"
#include "platform/sj.h"

namespace zvn {
namespace {

// Windows face names (full-width and ASCII spellings) and the IPA family
// that stands in for each.
struct FaceAlias {
  std::string_view name;
  const char* family;
};

const FaceAlias kAliases[] = {
    {"ＭＳ ゴシック"_sj, "IPAGothic"},   {"MS Gothic", "IPAGothic"},
    {"ＭＳ 明朝"_sj, "IPAMincho"},       {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐゴシック"_sj, "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
    {"ＭＳ Ｐ明朝"_sj, "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
};

bool SameFamily(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

// A configuration of our own, released at exit (fontconfig's default one is
// never freed), loaded once under the lock: loading is not thread-safe.
struct FontConfig {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~FontConfig() {
    if (config) FcConfigDestroy(config);
  }
};

}  // namespace

ZFontFaceFile ResolveFontFace(const std::string& faceName) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  static FontConfig fc;
  std::string family;
  for (const FaceAlias& alias : kAliases) {
    if (EqualsIgnoreAsciiCase(alias.name, faceName)) family = alias.family;
  }
  if (family.empty()) family = Cp932ToUtf8(faceName);

  ZFontFaceFile result;
  FcPattern* pattern = fc.config ? FcPatternCreate() : nullptr;
  if (!pattern) return result;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(fc.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult found = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fc.config, pattern, &found);
  FcPatternDestroy(pattern);
  if (!match) return result;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    result.path = reinterpret_cast<const char*>(file);
  }
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const char* n = reinterpret_cast<const char*>(name);
    if (i == 0) result.family = n;
    if (SameFamily(n, family)) result.installed = true;
  }
  FcPatternDestroy(match);
  if (result.path.empty()) result.installed = false;
  return result;
}

}  // namespace zvn
