/*
 * Finds the font file for a face name, and the families that cover a language, through fontconfig.
 * Both functions take the same lock before they touch the one shared configuration, which is
 * loaded on the first call. A face name goes through the alias table or is converted to UTF-8,
 * then becomes a search pattern, and what is needed from the best match is copied out before the
 * match is released. Without a configuration both return an empty result.
 */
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

std::mutex g_Lock;

// Call with g_Lock held.
FontConfig& Config() {
  static FontConfig fc;
  return fc;
}

}  // namespace

ZFontFaceFile ResolveFontFace(const std::string& faceName) {
  std::lock_guard<std::mutex> guard(g_Lock);
  FontConfig& fc = Config();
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
  // The configuration's own rules and then the defaults have to be in the pattern before
  // FcFontMatch, which compares fonts with the completed pattern.
  FcConfigSubstitute(fc.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult found = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fc.config, pattern, &found);
  FcPatternDestroy(pattern);
  if (!match) return result;
  FcChar8* file = nullptr;
  // The string belongs to the match, so it is copied into the result before the match is
  // destroyed.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    result.path = reinterpret_cast<const char*>(file);
  }
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
  FcChar8* name = nullptr;
  // One font can list several family names. The first is reported, but a hit on a later one also
  // counts: asked for B, a match listing A and B gives family A and installed true.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const char* n = reinterpret_cast<const char*>(name);
    if (i == 0) result.family = n;
    if (SameFamily(n, family)) result.installed = true;
  }
  FcPatternDestroy(match);
  if (result.path.empty()) result.installed = false;
  return result;
}

std::vector<std::string> ListFontFamilies(const char* language) {
  std::lock_guard<std::mutex> guard(g_Lock);
  FontConfig& fc = Config();
  std::vector<std::string> families;
  if (!fc.config) return families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcLangSet* languages = FcLangSetCreate();
  if (pattern && objects && languages && FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language))) {
    // The pattern keeps its own copy of the language set, so the set is still destroyed below.
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    if (FcFontSet* fonts = FcFontList(fc.config, pattern, objects)) {
      for (int f = 0; f < fonts->nfont; ++f) {
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(fonts->fonts[f], FC_FAMILY, i, &name) == FcResultMatch; ++i) {
          families.emplace_back(reinterpret_cast<const char*>(name));
        }
      }
      FcFontSetDestroy(fonts);
    }
  }
  if (languages) FcLangSetDestroy(languages);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  return families;
}

}  // namespace zvn
