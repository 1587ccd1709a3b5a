/*
 * Maps a file name to a type number by its extension, and a type number to a new layer file object
 * through a table of creators. A caller gets the type first, can check which slot accepts it, and
 * then creates the object. The table is shared by the whole process, so a class registered at run
 * time affects each later creation of that type.
 */
#include "layers/layer_file.h"

#include <array>

#include "layers/files/zan_file.h"
#include "layers/files/zbt_file.h"
#include "layers/files/zcm_file.h"
#include "layers/files/zct_file.h"
#include "layers/files/zmb_file.h"
#include "layers/files/zpb_file.h"
#include "layers/zcg_file.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

constexpr int kTypeCount = 11;

// Index i holds the extension of type i + 1.
constexpr const char* kTypedExtensions[] = {"zan", "zbt", "ztx", "zpb", "zdg", "zst", "zct", "zsv", "zmb", "zcm"};
constexpr const char* kImageExtensions[] = {"bmp", "zga", "jpg", "jpeg"};

// Built on first use, so it can be called even during static initialisation. Types 3, 5, 6 and 8
// start without a creator.
std::array<ZLayerFileCreator, kTypeCount>& Registry() {
  static std::array<ZLayerFileCreator, kTypeCount> registry = [] {
    std::array<ZLayerFileCreator, kTypeCount> r;
    r[0] = [] { return std::make_unique<ZZcgFile>(); };
    r[1] = [] { return std::make_unique<ZZanFile>(); };
    r[2] = [] { return std::make_unique<ZZbtFile>(); };
    r[4] = [] { return std::make_unique<ZZpbFile>(); };
    r[7] = [] { return std::make_unique<ZZctFile>(); };
    r[9] = [] { return std::make_unique<ZZmbFile>(); };
    r[10] = [] { return std::make_unique<ZZcmFile>(); };
    return r;
  }();
  return registry;
}

}  // namespace

int GetLayerFileType(const std::string& fileName) {
  const std::string suffix = GetPathSuffix(fileName);
  if (suffix.empty()) return 0;
  // The bound must match the length of kTypedExtensions. "zan" is found at index 0 and gives type
  // 1.
  for (int i = 0; i < 10; ++i) {
    if (zvn::EqualsIgnoreAsciiCase(suffix, kTypedExtensions[i])) return i + 1;
  }
  for (const char* ext : kImageExtensions) {
    if (zvn::EqualsIgnoreAsciiCase(suffix, ext)) return 0;
  }
  ReportErrorF("%s", "未知のファイル形式を読み込もうとしています."_sj);
  return -1;
}

// Type 2 passes both slot tests, types 5 and 8 only the page test, and -1 neither.
bool IsReadySlotType(int type) { return type >= 0 && type < kTypeCount && type != 5 && type != 8; }

bool IsPageSlotType(int type) { return type == 2 || type == 5 || type == 8; }

ZLayerFileCreator RegisterLayerFileClass(int type, ZLayerFileCreator creator) {
  if (type < 0 || type >= kTypeCount) return {};
  ZLayerFileCreator old = std::move(Registry()[static_cast<size_t>(type)]);
  Registry()[static_cast<size_t>(type)] = std::move(creator);
  return old;
}

// The -1 of an unknown extension may be passed in: it fails the range check and ends in the error
// line and null.
std::unique_ptr<ZLayerFile> CreateLayerFile(int type, const std::string& fileName) {
  if (type >= 0 && type < kTypeCount) {
    const ZLayerFileCreator& creator = Registry()[static_cast<size_t>(type)];
    if (creator) return creator();
  }
  ReportErrorF("%s%s", "この形式のレイヤーファイルはまだ表示できません."_sj, fileName.c_str());
  return nullptr;
}
