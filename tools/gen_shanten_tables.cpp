// Writes the shanten tables of the normal winning shape: for every count
// vector of one number suit (nine kinds) and of the honours (seven kinds)
// holding at most fourteen tiles, the most partial sets each split of the
// tiles into complete sets, partial sets and single tiles reaches, by the
// number of complete sets and by whether a pair is among the partials.
//   gen_shanten_tables OUT.inc
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kMaxTiles = 14;
constexpr int kMaxSets = 4;
constexpr std::int8_t kNone = -64;  // unreachable; sums stay negative

// pmax[pair][sets]: most partial sets, or kNone.
using Frontier = std::array<std::int8_t, 2 * (kMaxSets + 1)>;

struct Group {
  int size;
  int count[3];  // tiles taken from kinds i, i + 1, i + 2
  int sets, partials, pair;
};

class Suit {
 public:
  Suit(int kinds, bool numbers) : kinds_(kinds), numbers_(numbers) {
    // ways[j][r]: vectors of kinds j.. holding at most r tiles.
    ways_.assign(kinds_ + 1, std::vector<std::uint32_t>(kMaxTiles + 1, 0));
    for (int r = 0; r <= kMaxTiles; ++r) ways_[kinds_][r] = 1;
    for (int j = kinds_ - 1; j >= 0; --j) {
      for (int r = 0; r <= kMaxTiles; ++r) {
        for (int v = 0; v <= 4 && v <= r; ++v) ways_[j][r] += ways_[j + 1][r - v];
      }
    }
    offset_.assign(kinds_, std::vector<std::array<std::uint32_t, 5>>(kMaxTiles + 1));
    for (int i = 0; i < kinds_; ++i) {
      for (int r = 0; r <= kMaxTiles; ++r) {
        std::uint32_t sum = 0;
        for (int v = 0; v <= 4; ++v) {
          offset_[i][r][v] = sum;
          if (v <= r) sum += ways_[i + 1][r - v];
        }
      }
    }
    memo_.assign(ways_[0][kMaxTiles], Frontier{});
    done_.assign(memo_.size(), false);
  }

  std::uint32_t Count() const { return ways_[0][kMaxTiles]; }

  std::uint32_t Rank(const std::vector<int>& c) const {
    std::uint32_t rank = 0;
    int r = kMaxTiles;
    for (int i = 0; i < kinds_; ++i) {
      rank += offset_[i][r][c[i]];
      r -= c[i];
    }
    return rank;
  }

  const Frontier& Of(std::vector<int>& c) {
    const std::uint32_t rank = Rank(c);
    if (done_[rank]) return memo_[rank];
    Frontier best;
    best.fill(kNone);
    int first = 0;
    while (first < kinds_ && c[first] == 0) ++first;
    if (first == kinds_) {
      best[0] = 0;
    } else {
      // Every split orders its groups by their lowest kind, so the groups
      // holding the lowest tile present are all there is to try.
      const Group groups[] = {
          {1, {1, 0, 0}, 0, 0, 0}, {2, {2, 0, 0}, 0, 1, 1}, {3, {3, 0, 0}, 1, 0, 0},
          {2, {1, 1, 0}, 0, 1, 0}, {2, {1, 0, 1}, 0, 1, 0}, {3, {1, 1, 1}, 1, 0, 0},
      };
      for (const Group& g : groups) {
        const bool runs = g.count[1] + g.count[2] > 0;
        if (runs && !numbers_) continue;
        bool fits = true;
        for (int d = 0; d < 3; ++d) {
          if (g.count[d] == 0) continue;
          fits = fits && first + d < kinds_ && c[first + d] >= g.count[d];
        }
        if (!fits) continue;
        for (int d = 0; d < 3; ++d) {
          if (g.count[d]) c[first + d] -= g.count[d];
        }
        const Frontier sub = Of(c);
        for (int d = 0; d < 3; ++d) {
          if (g.count[d]) c[first + d] += g.count[d];
        }
        for (int pair = 0; pair < 2; ++pair) {
          for (int s = 0; s <= kMaxSets; ++s) {
            const std::int8_t p = sub[pair * (kMaxSets + 1) + s];
            if (p == kNone || s + g.sets > kMaxSets) continue;
            std::int8_t& to = best[(pair | g.pair) * (kMaxSets + 1) + s + g.sets];
            if (p + g.partials > to) to = static_cast<std::int8_t>(p + g.partials);
          }
        }
      }
    }
    memo_[rank] = best;
    done_[rank] = true;
    return memo_[rank];
  }

  // Every vector in rank order.
  template <typename F>
  void ForEach(F f) {
    std::vector<int> c(kinds_, 0);
    Walk(c, 0, kMaxTiles, f);
  }

  void PrintOffsets(FILE* out, const char* name) const {
    std::fprintf(out, "constexpr std::uint32_t %s[%d][%d][5] = {\n", name, kinds_, kMaxTiles + 1);
    for (int i = 0; i < kinds_; ++i) {
      std::fprintf(out, "  {");
      for (int r = 0; r <= kMaxTiles; ++r) {
        std::fprintf(out, "{%u,%u,%u,%u,%u},", offset_[i][r][0], offset_[i][r][1], offset_[i][r][2],
                     offset_[i][r][3], offset_[i][r][4]);
      }
      std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
  }

 private:
  template <typename F>
  void Walk(std::vector<int>& c, int i, int left, F& f) {
    if (i == kinds_) {
      f(c);
      return;
    }
    for (int v = 0; v <= 4 && v <= left; ++v) {
      c[i] = v;
      Walk(c, i + 1, left - v, f);
    }
    c[i] = 0;
  }

  int kinds_;
  bool numbers_;
  std::vector<std::vector<std::uint32_t>> ways_;
  std::vector<std::vector<std::array<std::uint32_t, 5>>> offset_;
  std::vector<Frontier> memo_;
  std::vector<bool> done_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_shanten_tables OUT.inc\n");
    return 2;
  }
  Suit numbers(9, true), honours(7, false);
  std::map<Frontier, int> patterns;
  std::vector<Frontier> order;
  auto index = [&](Suit& suit) {
    std::vector<int> table;
    suit.ForEach([&](std::vector<int>& c) {
      const Frontier f = suit.Of(c);
      auto [it, added] = patterns.emplace(f, static_cast<int>(order.size()));
      if (added) order.push_back(f);
      table.push_back(it->second);
    });
    return table;
  };
  const std::vector<int> numberTable = index(numbers);
  const std::vector<int> honourTable = index(honours);
  if (order.size() > 65535) {
    std::fprintf(stderr, "gen_shanten_tables: %zu patterns do not fit 16 bits\n", order.size());
    return 1;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Generated by tools/gen_shanten_tables.cpp; do not edit.\n");
  numbers.PrintOffsets(out, "kNumberRankOffset");
  honours.PrintOffsets(out, "kHonourRankOffset");
  std::fprintf(out, "constexpr std::int8_t kShantenPatterns[%zu][%d] = {\n", order.size(), 2 * (kMaxSets + 1));
  for (const Frontier& f : order) {
    std::fprintf(out, "{");
    for (std::int8_t v : f) std::fprintf(out, "%d,", v);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
  auto print = [&](const char* name, const std::vector<int>& table) {
    std::fprintf(out, "constexpr std::uint16_t %s[%zu] = {\n", name, table.size());
    for (size_t i = 0; i < table.size(); ++i) std::fprintf(out, "%d,%s", table[i], i % 32 == 31 ? "\n" : "");
    std::fprintf(out, "};\n");
  };
  print("kNumberPattern", numberTable);
  print("kHonourPattern", honourTable);
  return std::fclose(out) == 0 ? 0 : 1;
}
