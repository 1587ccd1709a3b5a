// The wall builder's files from hostile bytes. The first byte chooses the
// file: even, the stacking definition file, whose supply is then dealt,
// searched and drawn to its end; odd, the template file, whose first two
// templates then run a few generator passes, and what they built is played.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/stock.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/random.h"

namespace {

void WriteFile(const char* cp932Name, const std::uint8_t* data, std::size_t size) {
  PutFuzzFile(zvn::Cp932ToUtf8(cp932Name), data, size);
}

void PlayOut(ZMJStock& stock) {
  std::vector<HaiID> tiles;
  stock.GetHaipai(0, tiles);
  stock.GetHaipai(1, tiles);
  stock.GetYobiHai(0, 14, tiles);
  HaiID shown[5] = {-1, -1, -1, -1, -1}, under[5] = {-1, -1, -1, -1, -1};
  for (int i = 0; i < 6; ++i) stock.GetDoraView(shown, under);
  HaiID tile;
  for (int i = 0; i < 70; ++i) {
    if (i % 3 == 0) stock.AgariHaiSearch(i % 2, {i % 38, 35});
    stock.GetTumo(i % 2, tile, i % 3 == 0);
    stock.GetTumoForLastChance(tile, {i % 38});
  }
  stock.WriteTumikomiFile(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static CMersenneTwister mt;
  mt.SetSeed(data[0]);
  ZMJStock stock;
  stock.SetRandom([] { return mt.Get(); });
  stock.m_CrossScale = 100;
  MJRule().m_Slot[16] = data[0] % 4;
  if (data[0] % 2 == 0) {
    WriteFile(kTumikomiFile, data + 1, size - 1);
    stock.CreateStock(2);
    PlayOut(stock);
  } else {
    WriteFile(kStockTempleteFile, data + 1, size - 1);
    stock.LoadTemplete(kStockTempleteFile, "");
    if (stock.m_TempleteTbl.empty()) return 0;
    const ZMJStockTemplete& second = stock.m_TempleteTbl[stock.m_TempleteTbl.size() > 1 ? 1 : 0];
    stock.InitTempleteDirect(stock.m_TempleteTbl[0].m_Type, second.m_Type);
    // A few passes rather than the full bound: hostile templates mostly fail.
    for (int pass = 0; pass < 4 && stock.CreateStockFromTemplete(); ++pass) {
    }
    PlayOut(stock);
  }
  return 0;
}
