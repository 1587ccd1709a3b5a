// Random command lines, with too few, fitting and too many arguments of
// every kind, never make a handler fail: each scenario runs its frames and
// the services see only layer numbers 0 to 999.
#include <gtest/gtest.h>

#include <random>

#include "report_capture.h"
#include "script/command_table.h"
#include "testing/scale.h"
#include "testing/script_fakes.h"

namespace {

using zvn::testing::ScenarioTest;

class ExecutorRandomTest : public ScenarioTest {
 protected:
  zvn::testing::ReportCapture capture;
};

std::string RandomArgument(std::mt19937& rng) {
  // The values sit at and just past the limits: 999 and 1000 around the top layer number,
  // 5000000000 beyond 32 bits, strings where numbers may belong and names nobody declared. ":L" is
  // a label in each generated script and ":NO" is not, so a jump can find its target or miss it.
  static const char* const kArguments[] = {
      "0",         "1",          "-1",        "0.5",         "999",          "1000",      "2147483647",
      "-99999999", "5000000000", "#v",        "#v[3]",       "#w[#v]",       "$s",        "$s[1]",
      "\"\"",      "\"a.zbt\"",  "\":L\"",    "\":NO\"",     "\"main.zsn\"", "\"x.ztx\"", "\"missing.zsn\"",
      "\"t.zdt\"", "\"A=B\"",    "#v+$s",     "#undeclared", "3*#v-2"};
  return kArguments[rng() % (sizeof kArguments / sizeof kArguments[0])];
}

TEST_F(ExecutorRandomTest, RandomLinesRunWithoutFault) {
  Write("t.zdt", {"#DT1=1,2,3", "$DT6=\"a\"", "$DVL=\"a\"", "#DVN=1", ">aa"});
  std::vector<std::string> commands;
  // Cuts each table text to four characters, the length of a command such as @CIP, so that random
  // arguments can follow.
  for (const char* source : ZCommandTable::Sources()) commands.push_back(std::string(source).substr(0, 4));
  // The fixed seed and the plain modulo draw the same scripts on each run, so a failing scenario
  // can be repeated.
  std::mt19937 rng(1234);
  const int scripts = zvn::testing::Samples(300);
  for (int n = 0; n < scripts; ++n) {
    // A new runner per script keeps variables and logged calls of one scenario out of the next.
    ZScenarioRunner r;
    r.engine.settingsFile = (folder.Path() / "GAME.INI").string();
    r.vars.DefineWork("#v", 4);
    r.vars.DefineWork("#w", 4);
    r.vars.DefineWork("$s", 2);
    r.clickFrames = {2, 4};
    r.layers.choices = {1, 0, 2};
    std::vector<std::string> lines{":L"};
    for (int i = 0; i < 12; ++i) {
      std::string line = commands[rng() % commands.size()] + " ";
      const int count = static_cast<int>(rng() % 12);
      for (int a = 0; a < count; ++a) line.append(a ? "," : "").append(RandomArgument(rng));
      lines.push_back(line);
      if (rng() % 5 == 0) lines.push_back("text line#");
    }
    Write("main.zsn", lines);
    r.Start("main.zsn");
    r.Run(6);
    // Reports about bad arguments are expected here, so they are dropped unchecked instead of
    // piling up over the scenarios.
    capture.lines.clear();
    capture.logged().clear();
    for (const std::string& call : r.log.Calls()) {
      // Layer calls are logged as L and a number: "L12.PutText" passes this filter and atoi stops
      // at the dot with 12.
      if (call[0] != 'L' || call[1] < '0' || call[1] > '9') continue;
      const int layer = std::atoi(call.c_str() + 1);
      ASSERT_TRUE(layer >= 0 && layer <= 999) << call;
    }
  }
}

}  // namespace
