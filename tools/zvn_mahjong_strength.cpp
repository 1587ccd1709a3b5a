// Plays seeded pairs of headless hands of the computer player against each
// bot of the strength harness (plain, riichi, riichi and folding) and
// prints win, deal-in and draw rates with standard errors and the
// computer's mean net points per hand.
//   zvn_mahjong_strength [pairs=1000] [seed=1] [template csv] [bots=prf]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mahjong/rules/mj_ai.h"
#include "platform/error_logger.h"
#include "tests/mahjong/rules/ai_strength.h"

namespace {

// The kan condition logs every call; a long run keeps the log quiet.
class QuietLogger : public CErrorLogger {
 public:
  int Out(const char*, ...) override { return 0; }
  int OutString(const std::string&) override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  const std::string file = argc > 3 ? argv[3] : "tests/data/mahjong/ai_templete.csv";
  QuietLogger quiet;
  SetErrorLogger(&quiet);
  MJAI().LoadTemplete(ZPath::Absolute(file));
  if (MJAI().templates.empty()) {
    std::fprintf(stderr, "no templates in %s\n", file.c_str());
    SetErrorLogger(nullptr);
    return 1;
  }
  const std::string bots = argc > 4 ? argv[4] : "prf";
  bool clean = true;
  for (char b : bots) {
    zvn::strength::Bot bot;
    const char* name = "plain";
    if (b == 'r') bot.riichi = true, name = "riichi";
    else if (b == 'f') bot.riichi = bot.fold = true, name = "riichi and fold";
    else if (b != 'p') continue;
    MJAI().InitTempleteDirect(1);
    const zvn::strength::Totals t = zvn::strength::PlayPairs(pairs, seed, bot);
    std::printf("-- against the %s bot\n%s", name, zvn::strength::Report(t).c_str());
    std::fflush(stdout);
    clean = clean && t.illegal == 0 && t.lostTiles == 0;
  }
  SetErrorLogger(nullptr);
  return clean ? 0 : 2;
}
