// Face names as games and the user's settings spell them (CP932), resolved
// to font files through fontconfig. The four Windows Japanese faces map to
// the IPA faces; any other name takes fontconfig's match for that family
// with the language "ja", so an unknown name still gets a Japanese face.
#pragma once

#include <string>
#include <vector>

namespace zvn {

struct ZFontFaceFile {
  // Empty when fontconfig knows no file at all.
  std::string path;
  int index = 0;
  // The matched family (UTF-8), for messages.
  std::string family;
  // False when the match is some other family than the one asked for.
  bool installed = false;
};

ZFontFaceFile ResolveFontFace(const std::string& faceName);

// Every family name (UTF-8) of the installed fonts that cover the language
// ("ja"), as fontconfig lists them: unsorted, possibly repeated.
std::vector<std::string> ListFontFamilies(const char* language);

}  // namespace zvn
