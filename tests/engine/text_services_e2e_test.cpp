// The engine gives every text control the real back log, its variables
// for brace expressions and the game's antialias level; the headless
// program starts with the back log and without its stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/screen.h"
#include "script/value.h"
#include "script/variables.h"
#include "text/back_log.h"
#include "text/text_control.h"
#include "text/text_services.h"

namespace {

class TextServices : public zvn::testing::GameFolderTest {};

TEST_F(TextServices, TextControlsReachTheEnginesBackLogVariablesAndAntialias) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GTA = 0"});
  Write("main.zsn", {"@CWT 100000"});
  ZEngineServiceFactory factory(false);
  ZGameApp app(factory, probe, launcher);
  app.LoadConfiguration(ProgramPath());
  CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
  screen.SetDisplay(false, 640, 480, 0);
  app.Start(&screen);
  app.Variables()->DefineWork("#cnt", 1);
  app.Variables()->SetNumber(ZValue(0, "#cnt"), zvn::IntToFixed(42));

  TextControl control;
  control.AddTextArea(0, 0, 600, 200, true);
  control.SetText("n={#cnt}", 0, true);
  std::string letters;
  for (const ZTextItem& item : control.Items()) {
    if (item.m_Kind != ZTextItem::kLetter) continue;
    letters += item.m_Draw.m_Text;
    EXPECT_EQ(item.m_Draw.m_Antialias, 0);
  }
  EXPECT_EQ(letters, "n=42");
  EXPECT_EQ(zvn::TextBackLog().PageCount(), 2);
  app.Shutdown();
  zvn::SetTextAntialias(1);
}

TEST_F(TextServices, TheHeadlessProgramRunsWithTheRealBackLog) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@CWT 100"});
  zvn::testing::ScopedRecordingLogger log;
  std::vector<std::string> args{"--headless", "3", ProgramPath()};
  EXPECT_EQ(zvn::testing::RunZvn(args), 0);
  // No stand-in is left to say it is missing.
  EXPECT_FALSE(log.Contains("is not part of this program yet"));
  EXPECT_FALSE(log.Contains("back log"));
}

}  // namespace
