// Plays seeded pairs of headless hands of the computer player against the
// plain bot of the strength harness and prints win, deal-in and draw rates
// with standard errors and the computer's mean net points per hand.
//   zvn_mahjong_strength [pairs=1000] [seed=1] [template csv]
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
  MJAI().InitTempleteDirect(1);
  const zvn::strength::Totals t = zvn::strength::PlayPairs(pairs, seed);
  std::printf("%s", zvn::strength::Report(t).c_str());
  SetErrorLogger(nullptr);
  return t.illegal == 0 && t.lostTiles == 0 ? 0 : 2;
}
