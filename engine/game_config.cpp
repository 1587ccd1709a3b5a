/*
 * Fills the configuration and path records from a game's boot definition file, and tells the
 * engine when the skip or auto mode has changed. ReadGameDefinition opens paths.m_BootFile, so
 * ResolvePaths must have set that name first. Single values are fetched by key with a default;
 * lists are walked by selecting a key and taking values until one fails. Reading can end early,
 * and whatever was stored up to then stays.
 */
#include "engine/game_config.h"

#include "engine/game_paths.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"
#include "script/script_file.h"

namespace {

const char* const kFontNames[] = {"ＭＳ ゴシック"_sj, "ＭＳ 明朝"_sj};
constexpr int kMaxScreenSide = 8192;

int Int(ZFixed v) { return zvn::FixedToInt(v); }

}  // namespace

ZGameConfig::ZGameConfig()
    : m_AboutText("\r\n\r\nCreated by Dirireva Zeza Zovid\r\n\r\nZVN runtime for Linux\r\n"),
      m_TextFont("ＭＳ ゴシック"_sj) {}

// Compares the mode with the value last reported and then records it, so a second call without a
// further change returns false. A mode switched on and off again between two calls goes
// unreported.
bool ZGameConfig::SkipModeChanged() {
  if (m_SkipRead == m_SkipReadShown) return false;
  m_SkipReadShown = m_SkipRead;
  return true;
}

bool ZGameConfig::AutoModeChanged() {
  if (m_AutoMode == m_AutoModeShown) return false;
  m_AutoModeShown = m_AutoMode;
  return true;
}

void ReadGameDefinition(ZGameConfig& config, ZGamePaths& paths, std::string& cursorFile, std::string& caption,
                        int& screenWidth, int& screenHeight) {
  ZScriptFile file;
  if (!file.Load(paths.m_BootFile, 0)) {
    ReportFileNotFound(paths.m_BootFile);
    return;
  }
  ZFixed n = 0;
  file.GetString("$GSS", paths.m_StartScenario, "");
  file.GetString("$GOU", paths.m_HomePage, "");
  file.GetString("$GCS", cursorFile, "");
  file.GetString("$GCP", caption, "Dirireva Zeza Zovid");
  file.GetNumber("#GFS", n, 0);
  config.m_DefaultScreenMode = Int(n);
  file.GetNumber("#GFF", n, 0);
  // Only two faces exist; any other number takes the first.
  const int font = Int(n) == 1 ? 1 : 0;
  config.m_GameFont = kFontNames[font];
  config.m_TextFont = config.m_GameFont;
  file.GetNumber("#GFC", n, zvn::IntToFixed(1));
  // The raw fixed-point number is tested, so a fraction counts as true too.
  config.m_GameUsesCD = n != 0;
  file.GetNumber("#GTA", n, zvn::IntToFixed(1));
  config.m_TextAntialias = Int(n);

  std::string text;
  file.SelectDefinition("$GAB");
  bool about = false;
  while (file.NextString(text, "")) {
    // The first line replaces the built-in text and later ones are appended: "A" and "B" give an
    // empty line, then A, then B. Without any line the constructor's text stays.
    if (!about) config.m_AboutText = "\r\n";
    about = true;
    config.m_AboutText += text + "\r\n";
  }
  file.SelectDefinition("$GFT");
  while (file.NextString(text, "")) paths.m_GraphicFonts.push_back(text);
  file.SelectDefinition("$GIV");
  while (file.NextString(text, "")) paths.m_VoicePrefixes.push_back(text);

  ZFixed pair[2] = {0, 0};
  file.SelectDefinition("#GWS");
  const int size = file.NextNumbers(pair, 2);
  // Nothing below is read in this case, so the screen size and the later settings keep the values
  // they had.
  if (size == -1) return;
  if (size == 0) {
    const int w = Int(pair[0]), h = Int(pair[1]);
    if (w >= 1 && w <= kMaxScreenSide && h >= 1 && h <= kMaxScreenSide) {
      screenWidth = w;
      screenHeight = h;
    } else {
      ReportErrorF("%s%d x %d%s", "定義行#GWS の画面サイズ "_sj, w, h, " が不正な値です."_sj);
    }
  }

  file.GetNumber("#GSC", n, zvn::IntToFixed(-1));
  config.m_GscValue = Int(n);
  file.GetString("$GCK", config.m_GckText, "");
  // The rule names must be collected before the #GUD rows, which refer to them by zero-based
  // index.
  std::vector<std::string> rules;
  file.SelectDefinition("$GUR");
  while (file.NextString(text, "")) rules.push_back(text);

  file.SelectDefinition("#GUD");
  ZFixed triple[3] = {0, 0, 0};
  // With "a" as the first rule, the row 200, 0, 16 adds 200, "a" and 16 at the same position of
  // three parallel lists. A row out of range ends the whole function: earlier rows stay, and the
  // save-screen position below is not read.
  while (file.NextNumbers(triple, 3) == 0) {
    const int method = Int(triple[0]), index = Int(triple[1]), vague = Int(triple[2]);
    if (method < 200 || method > 299) {
      ReportErrorF("%s", "定義行#GUD の「画面切替の方法の定義番号」が不正な値です."_sj);
      return;
    }
    if (index < 0 || index >= static_cast<int>(rules.size())) {
      ReportErrorF("%s", "定義行#GUD行 の「ルール画像のファイル番号」が不正な値です."_sj);
      return;
    }
    if (vague < 0) {
      ReportErrorF("%s", "定義行#GUD の「ぼかし値」が不正な値です."_sj);
      return;
    }
    config.m_TransMethods.push_back(method);
    config.m_TransRuleFiles.push_back(rules[index]);
    config.m_TransVagues.push_back(vague);
  }

  file.SelectDefinition("#GSP");
  if (file.NextNumbers(pair, 2) == 0) {
    config.m_SaveScreenX = Int(pair[0]);
    config.m_SaveScreenY = Int(pair[1]);
  }
}
