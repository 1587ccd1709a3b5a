// zvn_make_demo OUT [START.zsn]: writes the demo game, a small 800x600
// mahjong game made from nothing, into OUT: the program "OUT/mahjong/
// MAHJONG.EXE" (only its folder and name count), its game folder
// "MAHJONG/" and the "MJ/", "Data/", "Track/", "Event/" and "System/" files
// that the match and the other native modes open.
// START replaces the demo's start scenario (end-to-end tests build their
// games with it). Every picture, label and sound is drawn or synthesised
// here, and the same build gives the same bytes every time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"
#include "graphics/dib_plane_impl.h"
#include "mahjong/rules/mj_records.h"
#include "platform/cp932.h"
#include "platform/sj.h"
#include "text/text_draw.h"
#include "text/zft_file.h"

namespace {

namespace fs = std::filesystem;

fs::path g_Root;  // the program folder, OUT/mahjong

// name: CP932, as the game names it; the disk holds the UTF-8 name.
fs::path OnDisk(const std::string& name) { return g_Root / fs::u8path(zvn::Cp932ToUtf8(name)); }

bool g_Failed = false;

void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const fs::path path = OnDisk(name);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "zvn_make_demo: cannot write %s\n", path.string().c_str());
    g_Failed = true;
  }
}

// A definition or scenario file: CP932 lines ended by CR LF.
void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string Join(const std::vector<int>& values) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) s.append(i ? "," : "").append(std::to_string(values[i]));
  return s;
}

ZTextDraw* g_Text = nullptr;

// The transparent colour of keyed pictures ("$CGF" names with ":@0,0:").
constexpr std::uint32_t kKey = 0xFF00FF;
// The rules screen's choices: a checked one is filled amber, the others blue.
constexpr std::uint32_t kCheckedFill = 0xE0A020;
constexpr std::uint32_t kUncheckedFill = 0x304060;
constexpr int kRuleButtonW = 52;
constexpr int kRuleButtonH = 18;

// A 0xRRGGBB picture drawn at build time.
class Canvas {
 public:
  Canvas(int w, int h, std::uint32_t colour) : m_W(w), m_H(h), m_Pixels(static_cast<std::size_t>(w) * h, colour) {}
  int W() const { return m_W; }
  int H() const { return m_H; }
  std::uint32_t At(int x, int y) const { return m_Pixels[static_cast<std::size_t>(y) * m_W + x]; }
  void Set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < m_W && y < m_H) m_Pixels[static_cast<std::size_t>(y) * m_W + x] = c;
  }
  void Blend(int x, int y, std::uint32_t c, int alpha) {
    if (x < 0 || y < 0 || x >= m_W || y >= m_H || alpha <= 0) return;
    // Over the key the edges fade to black, never to the key's colour.
    const std::uint32_t b = At(x, y) == kKey ? 0 : At(x, y);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int v = (static_cast<int>((c >> shift) & 255) * alpha + static_cast<int>((b >> shift) & 255) * (255 - alpha)) / 255;
      out |= static_cast<std::uint32_t>(v) << shift;
    }
    Set(x, y, out);
  }
  void Fill(int x, int y, int w, int h, std::uint32_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
  void Frame(int x, int y, int w, int h, int thick, std::uint32_t c) {
    Fill(x, y, w, thick, c);
    Fill(x, y + h - thick, w, thick, c);
    Fill(x, y, thick, h, c);
    Fill(x + w - thick, y, thick, h, c);
  }
  void Disc(double cx, double cy, double r, std::uint32_t c) {
    for (int y = static_cast<int>(cy - r) - 1; y <= cy + r + 1; ++y)
      for (int x = static_cast<int>(cx - r) - 1; x <= cx + r + 1; ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        Blend(x, y, c, static_cast<int>(std::fmax(0.0, std::fmin(1.0, r - d + 0.5)) * 255));
      }
  }
  void Ring(double cx, double cy, double r, double thick, std::uint32_t c) {
    for (int y = static_cast<int>(cy - r) - 1; y <= cy + r + 1; ++y)
      for (int x = static_cast<int>(cx - r) - 1; x <= cx + r + 1; ++x) {
        const double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - (r - thick / 2));
        Blend(x, y, c, static_cast<int>(std::fmax(0.0, std::fmin(1.0, thick / 2 - d + 0.5)) * 255));
      }
  }
  // CP932 text of size px centred on (cx, cy), letter by letter.
  void Text(const std::string& sj, int size, std::uint32_t colour, int cx, int cy, bool bold = false) {
    std::deque<CDIBPlane> pieces;  // planes do not move
    int total = 0, height = 0;
    for (std::size_t i = 0; i < sj.size();) {
      const std::size_t len = zvn::CharLength(sj, i);
      ZTextDrawInfo r;
      r.m_Font = 0;
      r.m_Size = size;
      // The renderer takes the colour as 0xBBGGRR.
      r.m_Color = static_cast<int>((colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF));
      r.m_Antialias = 2;
      r.m_Bold = bold;
      r.m_Text = sj.substr(i, len);
      i += len;
      int w = 0, h = 0;
      g_Text->Measure(r, &w, &h);
      pieces.emplace_back();
      if (w <= 0 || h <= 0) continue;
      pieces.back().CreateFilled(w, h, 0);
      pieces.back().GetHasAlphaRef() = true;
      g_Text->Draw(r, pieces.back());
      total += w;
      height = std::max(height, h);
    }
    int x = cx - total / 2;
    const int y = cy - height / 2;
    for (CDIBPlane& p : pieces) {
      const int w = p.Impl().GetWidth();
      for (int j = 0; j < p.Impl().GetHeight(); ++j)
        for (int i = 0; i < w; ++i) {
          const std::uint32_t v = p.Impl().GetRow(j)[i];
          Blend(x + i, y + j, v & 0xFFFFFF, static_cast<int>(v >> 24));
        }
      x += w;
    }
  }
  void Paste(const Canvas& c, int x, int y) {
    for (int j = 0; j < c.H(); ++j)
      for (int i = 0; i < c.W(); ++i) Set(x + i, y + j, c.At(i, j));
  }
  Canvas Turned(int quarter) const {  // quarter turns clockwise
    Canvas out(quarter % 2 ? m_H : m_W, quarter % 2 ? m_W : m_H, 0);
    for (int y = 0; y < m_H; ++y)
      for (int x = 0; x < m_W; ++x) {
        if (quarter == 1) out.Set(m_H - 1 - y, x, At(x, y));
        else if (quarter == 2) out.Set(m_W - 1 - x, m_H - 1 - y, At(x, y));
        else if (quarter == 3) out.Set(y, m_W - 1 - x, At(x, y));
        else out.Set(x, y, At(x, y));
      }
    return out;
  }
  void Darken(int percent) {
    for (std::uint32_t& p : m_Pixels) {
      if (p == kKey) continue;  // transparent stays transparent
      std::uint32_t out = 0;
      for (int shift = 0; shift < 24; shift += 8) out |= (((p >> shift) & 255) * (100 - percent) / 100) << shift;
      p = out;
    }
  }
  void Save(const std::string& name) const {
    WriteBytes(name, zvn::EncodeBitmap24(m_W, m_H, [this](int x, int y) { return At(x, y); }));
  }
  // With an alpha channel: opaque, the clear colour fully transparent. The
  // match copies such cells into cells of its own that have alpha, where a
  // picture without it would copy as transparent.
  void SaveWithAlpha(const std::string& name) const {
    WriteBytes(name, zvn::EncodeZgaStored(m_W, m_H, [this](int x, int y) {
                 const std::uint32_t c = At(x, y);
                 return c == kKey ? c : 0xFF000000u | c;
               }));
  }

 private:
  int m_W, m_H;
  std::vector<std::uint32_t> m_Pixels;
};

// ---------------------------------------------------------------- tiles

constexpr int kFaces = 39;  // faces 0..37 and the back 38
enum class TileLook { Plain, Lit, Taken };

Canvas TileFace(int t, int w, int h, TileLook look) {
  const bool back = t == 38;
  Canvas c(w, h, back ? 0xD9822B : look == TileLook::Lit ? 0xFFF2A0 : 0xFAF6EA);
  c.Fill(w - 3, 0, 3, h, back ? 0xA65E18 : 0xC9BFA3);  // the tile's thickness
  c.Fill(0, h - 3, w, 3, back ? 0xA65E18 : 0xC9BFA3);
  c.Frame(0, 0, w, h, 1, 0x3A3A3A);
  const int small = h * 2 / 5;
  if (back) {
    c.Frame(4, 4, w - 10, h - 10, 1, 0xF2B36B);
  } else if (t < 30) {
    const int suit = t / 10;
    const int n = t % 10 == 0 ? 5 : t % 10;
    const bool red = t % 10 == 0;
    static const char* const kNumerals[] = {"", "一"_sj, "二"_sj, "三"_sj, "四"_sj, "五"_sj, "六"_sj, "七"_sj, "八"_sj, "九"_sj};
    static const char* const kDigits[] = {"", "１"_sj, "２"_sj, "３"_sj, "４"_sj, "５"_sj, "６"_sj, "７"_sj, "８"_sj, "９"_sj};
    const std::uint32_t ink = red ? 0xE01010 : suit == 0 ? 0x101010 : suit == 1 ? 0x1040B0 : 0x107030;
    const int mid = (h - 3) / 2;
    if (suit == 0) {
      c.Text(kNumerals[n], small, ink, (w - 3) / 2, mid / 2 + 2, true);
      c.Text("萬"_sj, small, red ? 0xE01010 : 0xC01818, (w - 3) / 2, mid + mid / 2, true);
    } else {
      c.Text(kDigits[n], small, ink, (w - 3) / 2, mid / 2 + 2, true);
      const double cx = (w - 3) / 2.0, cy = mid + mid / 2.0, r = (w - 3) * 0.28;
      if (suit == 1) {
        c.Ring(cx, cy, r, r * 0.45, ink);
        c.Disc(cx, cy, r * 0.3, red ? 0xE01010 : 0xC02020);
      } else {
        for (int k = -1; k <= 1; k += 2) {
          const int bx = static_cast<int>(cx + k * r * 0.55 - r * 0.2);
          c.Fill(bx, static_cast<int>(cy - r), std::max(2, static_cast<int>(r * 0.4)), static_cast<int>(2 * r), ink);
          c.Fill(bx - 1, static_cast<int>(cy), std::max(2, static_cast<int>(r * 0.4)) + 2, 1, 0xFAF6EA);
        }
      }
    }
  } else if (t >= 31 && t <= 37) {
    static const char* const kHonours[] = {"東"_sj, "南"_sj, "西"_sj, "北"_sj, "白"_sj, "發"_sj, "中"_sj};
    const std::uint32_t inks[] = {0x101010, 0x101010, 0x101010, 0x101010, 0, 0x107030, 0xD01010};
    if (t == 35)
      c.Frame(w / 5, h / 6, w - 3 - 2 * (w / 5), h - 3 - 2 * (h / 6), 2, 0x2050C0);
    else
      c.Text(kHonours[t - 31], h * 3 / 5, inks[t - 31], (w - 3) / 2, (h - 3) / 2, true);
  }
  if (look == TileLook::Taken) c.Darken(35);
  return c;
}

// Tile image rows: image number = row offset + face.
struct TileRow {
  int offset, w, h, quarter;
  TileLook look;
};

const std::vector<TileRow>& TileRows() {
  static const std::vector<TileRow> rows = {
      {0, 39, 53, 0, TileLook::Plain},    // the user's hand
      {40, 39, 53, 0, TileLook::Plain},   // set tiles, tiles taken out
      {80, 39, 53, 1, TileLook::Plain},   // lying sideways
      {120, 39, 53, 0, TileLook::Lit},    // the winning tile
      {240, 30, 42, 0, TileLook::Plain},  // the computer's hand
      {280, 30, 40, 0, TileLook::Plain},  // river, dora, the computer's sets
      {320, 30, 40, 2, TileLook::Plain},  // the computer's river
      {360, 30, 40, 1, TileLook::Plain},  // riichi tiles, sideways set tiles
      {440, 30, 40, 0, TileLook::Taken},  // called river tiles
      {480, 30, 40, 2, TileLook::Taken},
      {520, 30, 40, 1, TileLook::Taken},
  };
  return rows;
}

void MakeTiles() {
  int height = 0, width = 0;
  for (const TileRow& r : TileRows()) {
    height += r.quarter % 2 ? r.w : r.h;
    width = std::max(width, kFaces * (r.quarter % 2 ? r.h : r.w));
  }
  Canvas sheet(width, height, 0);
  std::string div = "#DIV=";
  int y = 0;
  for (const TileRow& r : TileRows()) {
    const int w = r.quarter % 2 ? r.h : r.w, h = r.quarter % 2 ? r.w : r.h;
    for (int t = 0; t < kFaces; ++t) sheet.Paste(TileFace(t, r.w, r.h, r.look).Turned(r.quarter), t * w, y);
    if (div.size() > 5) div += ",";
    div += Join({r.offset, 0, 0, y, w, h, kFaces, 1});
    y += h;
  }
  sheet.Save("MJ/tiles.bmp");
  WriteLines("MJ/麻雀牌.zan"_sj, {"; tiles: image number = row + face", "$CGF=\"tiles.bmp\"", div});
}

// ---------------------------------------------------------------- pictures

// A button's four state images (disabled, normal, focused, pressed) in one strip.
Canvas ButtonStrip(int w, int h, const std::string& label, std::uint32_t colour, bool vertical) {
  Canvas c(4 * w, h, kKey);
  const std::uint32_t fills[] = {0x707070, colour, 0xFFD040, 0xC08000};
  for (int s = 0; s < 4; ++s) {
    // A button without a colour of its own is a frame over its picture.
    if (colour != kKey) c.Fill(s * w, 0, w, h, fills[s]);
    c.Frame(s * w, 0, w, h, 2, s == 2 ? 0xFFFFFF : 0x202020);
    const std::uint32_t ink = s == 0 ? 0xB0B0B0 : 0xFFFFFF;
    if (vertical) {
      int n = 0;
      for (std::size_t i = 0; i < label.size(); i += zvn::CharLength(label, i)) ++n;
      int k = 0;
      for (std::size_t i = 0; i < label.size(); ++k) {
        const std::size_t len = zvn::CharLength(label, i);
        c.Text(label.substr(i, len), w - 12, ink, s * w + w / 2, h / 2 + (2 * k - n + 1) * (w - 10) / 2, true);
        i += len;
      }
    } else {
      c.Text(label, std::min(h - 10, 22), ink, s * w + w / 2, h / 2, true);
    }
  }
  return c;
}

// A whole-screen picture with a title.
void Scene(const std::string& name, std::uint32_t top, std::uint32_t bottom, const std::string& title) {
  Canvas c(800, 600, 0);
  for (int y = 0; y < 600; ++y) {
    std::uint32_t colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((top >> shift) & 255), b = static_cast<int>((bottom >> shift) & 255);
      colour |= static_cast<std::uint32_t>(a + (b - a) * y / 599) << shift;
    }
    c.Fill(0, y, 800, 1, colour);
  }
  if (!title.empty()) c.Text(title, 40, 0xFFFFFF, 400, 300, true);
  c.Save(name);
}

// A character's face of radius r centred on (cx, cy): hair of the
// character's colour, eyes and a smile.
void Face(Canvas& c, double cx, double cy, double r, std::uint32_t hair, bool grey) {
  const std::uint32_t skin = grey ? 0x909090 : 0xF0D0B0;
  if (grey) hair = 0x606060;
  c.Disc(cx, cy - r * 0.12, r * 1.08, hair);
  c.Disc(cx, cy, r, skin);
  // The fringe: the top of the face, row by row inside its circle.
  for (int y = static_cast<int>(cy - r); y < cy - r * 0.45; ++y) {
    const double half = std::sqrt(std::max(0.0, r * r - (y + 0.5 - cy) * (y + 0.5 - cy)));
    c.Fill(static_cast<int>(cx - half), y, static_cast<int>(2 * half), 1, hair);
  }
  // A smile: the lower half of a ring.
  c.Ring(cx, cy + r * 0.25, r * 0.3, std::max(1.5, r * 0.05), grey ? 0x505050 : 0xC04040);
  c.Fill(static_cast<int>(cx - r * 0.4), static_cast<int>(cy - r * 0.1), static_cast<int>(r * 0.8),
         static_cast<int>(r * 0.35), skin);
  for (int side = -1; side <= 1; side += 2) {
    c.Disc(cx + side * r * 0.36, cy + r * 0.05, r * 0.13, 0x202020);
    c.Disc(cx + side * r * 0.33, cy + r * 0.01, r * 0.04, 0xFFFFFF);
  }
}

void MakeCharacterSelection() {
  // The background (an animation entry) and the two portraits as buttons.
  Canvas back(800, 600, 0x1C2A48);
  back.Text("対戦相手を選んでください"_sj, 32, 0xFFFFFF, 400, 50, true);
  back.Save("MJ/select_back.bmp");
  const char* const names[] = {"ミサヤ"_sj, "ルコナ"_sj};
  const std::uint32_t colours[] = {0x8040A0, 0x2080A0};
  std::vector<std::string> lines = {"; the character selection: buttons 0 and 1",
                                    "$CGF=\"select_back.bmp\",\"select_0.bmp\",\"select_1.bmp\"", "#ALL=8,0",
                                    "#DIV=0,1,0,0,340,470,4,1,4,2,0,0,340,470,4,1", "#BFC=-1,0,1", "#BBP=0,8,0,0",
                                    "#BPS=0,40,110,1,440,110", "#BAB=0,340,470,1,340,470",
                                    "#BNP=0,0,1,2,3,1,4,5,6,7"};
  for (int c = 0; c < 2; ++c) {
    Canvas strip(4 * 340, 470, 0);
    const std::uint32_t fills[] = {0x404040, colours[c], colours[c] + 0x303030, 0x202020};
    for (int s = 0; s < 4; ++s) {
      strip.Fill(s * 340, 0, 340, 470, fills[s]);
      strip.Frame(s * 340, 0, 340, 470, 4, s == 2 ? 0xFFE060 : 0xE0E0E0);
      Face(strip, s * 340 + 170, 180, 90, colours[c] - 0x202020, s == 0);
      strip.Text(names[c], 44, s == 0 ? 0xA0A0A0 : 0xFFFFFF, s * 340 + 170, 330, true);
    }
    strip.Save("MJ/select_" + std::to_string(c) + ".bmp");
  }
  WriteLines("MJ/キャラ選択通常.zbt"_sj, lines);
  // The free selection is the same page, which a right click leaves.
  lines[0] = "; the free selection: buttons 0 and 1, cancel";
  lines.push_back("#BCP=-1");
  WriteLines("MJ/キャラ選択フリー.zbt"_sj, lines);
  Canvas heart(32, 32, kKey);
  heart.Disc(10, 11, 7.5, 0xE02040);
  heart.Disc(21, 11, 7.5, 0xE02040);
  for (int y = 12; y < 29; ++y) heart.Fill(3 + (y - 12) * 13 / 17, y, 26 - 2 * ((y - 12) * 13 / 17), 1, 0xE02040);
  heart.Save("MJ/heart.bmp");
  WriteLines("MJ/キャラ選択通常ICON.zan"_sj, {"; a heart per won match", "$CGF=\":@0,0:heart.bmp\"", "#ALL=0,0"});
  Scene("MJ/麻雀Loading0.jpg"_sj, 0x302050, 0x100818, "Loading…"_sj);
  Scene("MJ/麻雀Loading1.jpg"_sj, 0x103050, 0x081018, "Loading…"_sj);
}

// The sixteen items, in inventory order.
const char* const kItemNames[16] = {"配牌アップ"_sj, "ドラ増量"_sj, "役牌集め"_sj, "対子集め"_sj, "清一色"_sj, "国士無双"_sj,
                                    "大三元"_sj, "四暗刻"_sj, "配牌交換"_sj, "相手手牌"_sj, "ツモ牌捨て"_sj, "嶺上ツモ"_sj,
                                    "裏ドラ確認"_sj, "一発保証"_sj, "聴牌確認"_sj, "流局回避"_sj};

// A definition file's picture list and cell lines, gathered as its pictures
// are drawn; the pictures lie in the definition file's own folder.
class Definitions {
 public:
  explicit Definitions(std::string folder) : m_Folder(std::move(folder)) {}
  // Saves a picture and lists it; keyed pictures take their key from the
  // top-left pixel, which is made clear here.
  int Image(const Canvas& c, const std::string& file, bool keyed) {
    if (keyed) {
      Canvas copy = c;
      copy.Set(0, 0, kKey);
      copy.Save(m_Folder + file);
    } else {
      c.Save(m_Folder + file);
    }
    return Listed(file, keyed);
  }
  // Lists a picture saved for another file.
  int Listed(const std::string& file, bool keyed) {
    m_Images.push_back("\"" + std::string(keyed ? ":@0,0:" : "") + file + "\"");
    return static_cast<int>(m_Images.size()) - 1;
  }
  // Cells cell, cell + 1, ... cut from a row of n pictures w x h.
  void Strip(int cell, int image, int w, int h, int n) {
    m_Lines.push_back("#DIV=" + Join({cell, image, 0, 0, w, h, n, 1}));
  }
  void Still(int cell, int image) { m_Lines.push_back("#ALL=" + Join({cell, image})); }
  void Line(const std::string& line) { m_Lines.push_back(line); }
  void Write(const std::string& name, const std::string& comment) const {
    std::string cgf = "$CGF=";
    for (std::size_t i = 0; i < m_Images.size(); ++i) cgf.append(i ? "," : "").append(m_Images[i]);
    std::vector<std::string> lines = {"; " + comment, cgf};
    lines.insert(lines.end(), m_Lines.begin(), m_Lines.end());
    WriteLines(m_Folder + name, lines);
  }

 private:
  std::string m_Folder;
  std::vector<std::string> m_Images;
  std::vector<std::string> m_Lines;
};

// The button lines of a page, gathered button by button.
struct ButtonLines {
  std::vector<int> bfc, bps, bab, bnp, bsp, bdm, bmg;
  void Add(int number, int x, int y, int w, int h) {
    bfc.push_back(number);
    bps.insert(bps.end(), {number, x, y});
    bab.insert(bab.end(), {number, w, h});
  }
  void Lines(Definitions& d) const {
    d.Line("#BFC=" + Join(bfc));
    if (!bmg.empty()) d.Line("#BMG=" + Join(bmg));
    d.Line("#BPS=" + Join(bps));
    d.Line("#BAB=" + Join(bab));
    if (!bnp.empty()) d.Line("#BNP=" + Join(bnp));
    if (!bsp.empty()) d.Line("#BSP=" + Join(bsp));
    if (!bdm.empty()) d.Line("#BDM=" + Join(bdm));
  }
};

// "MJ/麻雀ダイアログ.zbt": the action buttons, the prompt buttons and the
// draw patterns of the selection and the prompts; "MJ/麻雀ダイアログEFC.zan":
// the prompts' growing entries (the same pictures under the same numbers),
// the marks over tiles that may not be chosen and the item picture.
void MakeDialogButtons() {
  Definitions page("MJ/"), growing("MJ/");
  ButtonLines buttons;
  // Draw numbers 0..30 are the patterns the selection and the prompts set.
  buttons.bfc.assign(31, -1);
  auto still = [&](int cell, const Canvas& c, const std::string& file) { page.Still(cell, page.Image(c, file, true)); };
  // Action buttons 1..7: upright labels, 38 x 100 from y 407.
  struct Action {
    int number, x;
    const char* label;
    std::uint32_t colour;
  };
  const Action actions[] = {{1, 628, "ロン"_sj, 0xC02020}, {2, 668, "ポン"_sj, 0x2060C0}, {3, 708, "チー"_sj, 0x20A060},
                            {4, 748, "カン"_sj, 0x806020}, {5, 708, "リーチ"_sj, 0xC04080}, {6, 748, "続行"_sj, 0x406080}};
  auto action = [&](int number, int x, int y, int w, int h, const char* label, std::uint32_t colour, bool upright) {
    const int cell = 200 + 4 * number;
    page.Strip(cell, page.Image(ButtonStrip(w, h, label, colour, upright), "dlg_b" + std::to_string(number) + ".bmp", true),
               w, h, 4);
    buttons.Add(number, x, y, w, h);
    buttons.bnp.insert(buttons.bnp.end(), {number, cell, cell + 1, cell + 2, cell + 3});
    // The automatic play's target: (x + 20, 487) for an action button.
    buttons.bdm.insert(buttons.bdm.end(), {number, upright ? 20 : w / 2, upright ? 80 : h / 2});
  };
  for (const Action& a : actions) action(a.number, a.x, 407, 38, 100, a.label, a.colour, true);
  // The item button lies under the action buttons, beside the drawn tile.
  action(7, 670, 532, 110, 40, "アイテム"_sj, 0x8060C0, false);
  // Prompt entries, on both files: buttons 10..22 with their images (even
  // plain, odd focused) and the titles.
  auto both = [&](int cell, const Canvas& c, const std::string& file, int w, int n) {
    page.Strip(cell, page.Image(c, file, false), w, 30, n);
    growing.Strip(cell, growing.Listed(file, false), w, 30, n);
  };
  struct Prompt {
    int number, image;
    const char* label;
    int width;
  };
  std::vector<Prompt> prompts;
  for (int i = 0; i < 8; ++i) prompts.push_back({10 + i, 40 + 2 * i, kItemNames[i], 350});
  prompts.push_back({18, 56, "使う"_sj, 350});
  prompts.push_back({19, 58, "使わない"_sj, 350});
  // A one-button message answers with 20, a question with 21 (yes) or 22.
  prompts.push_back({20, 80, "ＯＫ"_sj, 420});
  prompts.push_back({21, 82, "はい"_sj, 420});
  prompts.push_back({22, 84, "いいえ"_sj, 420});
  for (const Prompt& p : prompts) {
    Canvas strip(2 * p.width, 30, 0);
    for (int s = 0; s < 2; ++s) {
      strip.Fill(s * p.width, 0, p.width, 30, s ? 0x305080 : 0x203050);
      strip.Frame(s * p.width, 0, p.width, 30, 1, s ? 0xFFE060 : 0x8090B0);
      strip.Text(p.label, 20, 0xFFFFFF, s * p.width + p.width / 2, 15, true);
    }
    both(p.image, strip, "dlg_p" + std::to_string(p.number) + ".bmp", p.width, 2);
    buttons.Add(p.number, 190, 300, p.width, 30);
    buttons.bnp.insert(buttons.bnp.end(), {p.number, p.image, p.image, p.image + 1, p.image + 1});
    buttons.bdm.insert(buttons.bdm.end(), {p.number, p.width / 2, 15});
  }
  // Titles: message prompts 100 + t, the item list 78, one item 62 + item.
  const char* const titles[] = {"九種九牌で流局しますか？"_sj, "ＣＯＭが九種九牌で流局しました"_sj,
                                "ＰＣの流し満貫です"_sj,      "ＣＯＭの流し満貫です"_sj,
                                "両者の流し満貫です"_sj,      "四槓散了で流局します"_sj};
  auto title = [&](int number, const std::string& text, int width) {
    Canvas c(width, 30, 0x102040);
    c.Frame(0, 0, width, 30, 1, 0xFFFFFF);
    c.Text(text, 20, 0xFFFFFF, width / 2, 15, true);
    both(number, c, "dlg_t" + std::to_string(number) + ".bmp", width, 1);
  };
  for (int t = 0; t < 6; ++t) title(100 + t, titles[t], 420);
  title(78, "使うアイテムを選んでください"_sj, 350);
  for (int i = 8; i < 16; ++i) title(62 + i, std::string(kItemNames[i]) + "を使いますか？"_sj, 350);
  // Counts 30 + n beside the entries.
  for (int n = 0; n < 10; ++n) {
    Canvas c(30, 30, kKey);
    c.Text(std::string("×"_sj) + std::to_string(n), 18, 0xFFFF80, 15, 15, true);
    still(30 + n, c, "dlg_n" + std::to_string(n) + ".bmp");
  }
  // Frames over the running sub-step's button (17 + sub-step).
  for (int s = 0; s < 6; ++s) {
    Canvas c(38, 100, kKey);
    c.Frame(0, 0, 38, 100, 3, 0xFFE020);
    still(17 + s, c, "dlg_f" + std::to_string(s) + ".bmp");
  }
  Canvas turn(40, 24, kKey);
  turn.Text("ＣＯＭ"_sj, 16, 0xFF6060, 20, 12, true);
  still(27, turn, "dlg_turn.bmp");
  Canvas hint(40, 40, kKey);
  hint.Disc(20, 20, 16, 0x20C040);
  hint.Text("推"_sj, 20, 0xFFFFFF, 20, 20, true);
  still(28, hint, "dlg_hint.bmp");
  // The hover frame stands 3 pixels before the user's tile; the computer's
  // 8 before and 21 above its tile, with a pointer over it.
  Canvas hoverUser(45, 59, kKey), hoverCom(46, 66, kKey), overlay(45, 59, kKey), pass(39, 53, kKey),
      passCom(30, 42, kKey);
  hoverUser.Frame(0, 0, 45, 59, 3, 0xFFE020);
  hoverCom.Frame(5, 18, 36, 48, 3, 0xFFE020);
  for (int y = 2; y < 14; ++y) hoverCom.Fill(23 - (14 - y) / 2, y, 2 * ((14 - y) / 2) + 1, 1, 0xFFE020);
  for (int y = 3; y < 56; y += 2)
    for (int x = 4 - y % 4 / 2; x < 42; x += 2) overlay.Set(x, y, 0xFFF080);
  pass.Text("パス"_sj, 14, 0x2040C0, 19, 26, true);
  passCom.Text("パス"_sj, 11, 0x2040C0, 15, 21, true);
  still(110, hoverUser, "dlg_hover0.bmp");
  still(120, hoverCom, "dlg_hover1.bmp");
  still(121, overlay, "dlg_overlay.bmp");
  still(130, pass, "dlg_pass0.bmp");
  still(140, passCom, "dlg_pass1.bmp");
  buttons.Lines(page);
  // The selection and the prompts show the buttons they use.
  page.Line("#BDH=" + Join(std::vector<int>(buttons.bfc.begin() + 31, buttons.bfc.end())));
  page.Line("#BCP=-1");
  page.Line("#BOP=-1");
  page.Write("麻雀ダイアログ.zbt"_sj, "the selection's buttons and the prompts");

  // Tiles that may not be chosen are dimmed: the user's (120), the computer's (121).
  const int tiles[2][2] = {{39, 53}, {30, 42}};
  for (int row = 0; row < 2; ++row) {
    Canvas dim(tiles[row][0], tiles[row][1], kKey);
    for (int y = 0; y < dim.H(); ++y)
      for (int x = (y + 1) % 2; x < dim.W(); x += 2) dim.Set(x, y, 0x202020);
    growing.Still(120 + row, growing.Image(dim, "efc_dim" + std::to_string(row) + ".bmp", true));
  }
  // The item picture of a one-item prompt (130 + item) and its count (150 + n).
  for (int i = 0; i < 16; ++i) {
    Canvas c(160, 64, 0xF0E8C8);
    c.Frame(0, 0, 160, 64, 3, i < 8 ? 0x304878 : 0x487830);
    c.Text(kItemNames[i], 20, 0x202020, 80, 32, true);
    growing.Still(130 + i, growing.Image(c, "efc_item" + std::to_string(i) + ".bmp", false));
  }
  for (int n = 0; n < 10; ++n) {
    Canvas c(48, 48, kKey);
    c.Disc(24, 24, 22, 0x203050);
    c.Text(std::string("×"_sj) + std::to_string(n), 20, 0xFFFF80, 24, 24, true);
    growing.Still(150 + n, growing.Image(c, "efc_count" + std::to_string(n) + ".bmp", true));
  }
  growing.Write("麻雀ダイアログEFC.zan"_sj, "the prompts' growing entries, the dimmed tiles and the item picture");
}

// "MJ/アイテムDLG.zbt": one button per item, the close buttons and undo.
void MakeItemButtons() {
  Definitions page("MJ/");
  ButtonLines buttons;
  auto add = [&](int number, int x, int y, int w, int h, const std::string& label, std::uint32_t colour) {
    const int cell = 4 * static_cast<int>(buttons.bfc.size());
    page.Strip(cell, page.Image(ButtonStrip(w, h, label, colour, false), "item_b" + std::to_string(number) + ".bmp", true),
               w, h, 4);
    buttons.Add(number, x, y, w, h);
    buttons.bnp.insert(buttons.bnp.end(), {number, cell, cell + 1, cell + 2, cell + 3});
  };
  // The item buttons frame the window's grid pictures.
  for (int i = 0; i < 16; ++i) add(1 + i, 20 + 190 * (i / 4), 100 + 100 * (i % 4), 180, 90, "", kKey);
  // Close (view and shop) in the same corner, undo all purchases.
  add(100, 760, 4, 36, 36, "×"_sj, 0x803030);
  add(101, 640, 500, 140, 40, "取り消し"_sj, 0x406040);
  add(102, 760, 4, 36, 36, "×"_sj, 0x803030);
  buttons.Lines(page);
  // Every button waits hidden until the window opens and shows its own.
  page.Line("#BDH=" + Join(buttons.bfc));
  page.Line("#BCP=-1");
  page.Write("アイテムDLG.zbt"_sj, "the item window's buttons");
}

// ---------------------------------------------------------------- layers

// Cells packed into one keyed picture, row by row; the lines of an
// animation file that cut them out.
class Sheet {
 public:
  void Add(int cell, const Canvas& c) { m_Cells.push_back({cell, c}); }
  void Write(const std::string& zan, const std::string& picture, const std::string& comment) const {
    int width = 800, height = 1, x = 0, y = 1, row = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& [cell, c] : m_Cells) {
      if (x + c.W() > width) {
        x = 0;
        y += row;
        row = 0;
      }
      width = std::max(width, c.W());
      at.push_back({x, y});
      x += c.W();
      row = std::max(row, c.H());
      height = std::max(height, y + c.H());
    }
    Canvas sheet(width, height, kKey);
    std::vector<std::string> lines = {"; " + comment, "$CGF=\":@0,0:" + picture + "\""};
    for (std::size_t i = 0; i < m_Cells.size(); ++i) {
      const Canvas& c = m_Cells[i].second;
      sheet.Paste(c, at[i].first, at[i].second);
      lines.push_back("#DIV=" + Join({m_Cells[i].first, 0, at[i].first, at[i].second, c.W(), c.H(), 1, 1}));
    }
    // Beside the file that lists it.
    const std::string path = zan.substr(0, zan.rfind('/') + 1) + picture;
    if (picture.ends_with(".zga"))
      sheet.SaveWithAlpha(path);
    else
      sheet.Save(path);
    WriteLines(zan, lines);
  }

 private:
  std::vector<std::pair<int, Canvas>> m_Cells;
};

// A label on a plate; kKey as the fill leaves only the letters.
Canvas Label(const std::string& text, int w, int h, int size, std::uint32_t ink, std::uint32_t fill,
             std::uint32_t frame = kKey) {
  Canvas c(w, h, fill);
  if (frame != kKey) c.Frame(0, 0, w, h, 2, frame);
  c.Text(text, size, ink, w / 2, h / 2, true);
  return c;
}

std::string Digit(int d) { return std::to_string(d); }

void MakeBackgrounds() {
  const char* const files[] = {"MJ/麻雀背景ミサヤ.zan"_sj, "MJ/麻雀背景ルコナ.zan"_sj};
  const char* const names[] = {"ミサヤ"_sj, "ルコナ"_sj};
  const std::uint32_t colours[] = {0x8040A0, 0x2080A0};
  const char* const moods[] = {"", "リーチ中"_sj, "勝ち"_sj, "聴牌"_sj, "負け"_sj};
  for (int c = 0; c < 2; ++c) {
    Sheet sheet;
    Canvas table(800, 600, 0x1E6B3A);
    for (int y = 0; y < 600; y += 4)
      for (int x = (y / 4) % 2 * 2; x < 800; x += 4) table.Set(x, y, 0x1A6034);
    table.Fill(0, 0, 130, 52, 0x103020);  // the round
    table.Frame(0, 0, 130, 52, 2, 0x60A070);
    table.Fill(6, 210, 160, 44, 0x103020);  // the computer's points
    table.Fill(630, 364, 166, 44, 0x103020);  // the user's points
    table.Fill(652, 324, 144, 38, 0x102030);  // the item points
    sheet.Add(0, table);
    Canvas picture(70, 100, colours[c]);
    Face(picture, 35, 42, 24, colours[c] - 0x202020, false);
    picture.Frame(0, 0, 70, 100, 2, 0xFFFFFF);
    picture.Text(names[c], 14, 0xFFFFFF, 35, 86, true);
    sheet.Add(1, picture);
    // Under the item points, above the user's: a rule between the two.
    Canvas rule(140, 18, kKey);
    rule.Fill(0, 14, 136, 2, 0xE0C060);
    sheet.Add(2, rule);
    // The deposits, honba and draws panel, framed by the match's mood.
    const std::uint32_t frames[] = {0x60A070, 0xFF6060, 0xFFE040, 0x60C0FF, 0x808080};
    for (int m = 0; m < 5; ++m) {
      Canvas panel(130, 160, 0x103020);
      panel.Frame(0, 0, 130, 160, 3, frames[m]);
      panel.Text("供託"_sj, 12, 0xC0E0C0, 50, 56);
      panel.Text("本場"_sj, 12, 0xC0E0C0, 107, 56);
      panel.Text("残り"_sj, 12, 0xC0E0C0, 62, 106);
      if (moods[m][0]) panel.Text(moods[m], 14, frames[m], 65, 80, true);
      sheet.Add(3 + m, panel);
    }
    sheet.Write(files[c], "back_" + std::to_string(c) + ".bmp", "the table and the opponent's picture");
  }
}

void MakeInfoPanel() {
  Sheet s;
  for (int d = 0; d < 10; ++d) {
    s.Add(d, Label(Digit(d), 24, 32, 24, 0xFFFFFF, kKey));
    s.Add(30 + d, Label(Digit(d), 10, 16, 13, 0xFFFFFF, kKey));
    s.Add(50 + d, Label(Digit(d), 22, 30, 24, 0xFFF0A0, kKey));
    s.Add(60 + d, Label(Digit(d), 22, 30, 24, 0xFFB0B0, kKey));
    s.Add(70 + d, Label(Digit(d), 22, 30, 24, 0xB0D0FF, kKey));
    s.Add(90 + d, Label(Digit(d), 20, 28, 22, 0x60FF60, kKey));
    s.Add(100 + d, Label(Digit(d), 20, 28, 22, 0xFF6060, kKey));
  }
  const char* const winds[] = {"東"_sj, "南"_sj, "西"_sj, "北"_sj};
  const char* const hands[] = {"一"_sj, "二"_sj, "三"_sj, "四"_sj};
  for (int w = 0; w < 2; ++w)
    for (int h = 1; h <= 4; ++h)
      s.Add(9 + 4 * w + h, Label(std::string(winds[w]) + hands[h - 1] + "局"_sj, 110, 32, 24, 0xFFFFFF, kKey));
  s.Add(26, Label("５本場"_sj, 60, 20, 14, 0xFFFF40, 0x803010));
  for (int k = 0; k < 4; ++k) {
    Canvas marker(57, 57, kKey), flash(57, 57, kKey);
    marker.Disc(28.5, 28.5, 27, k == 0 ? 0xC02020 : 0x304070);
    marker.Text(winds[k], 30, 0xFFFFFF, 28, 28, true);
    flash.Disc(28.5, 28.5, 27 - 4 * k, 0xFFFFA0);
    s.Add(40 + k, marker);
    s.Add(44 + k, flash);
  }
  s.Add(80, Label("点"_sj, 30, 30, 20, 0xFFF0A0, kKey));
  s.Add(81, Label("点"_sj, 30, 30, 20, 0xFFB0B0, kKey));
  s.Add(82, Label("pt", 30, 30, 18, 0xB0D0FF, kKey));
  s.Add(83, Label("+", 20, 28, 24, 0x60FF60, kKey));
  s.Add(84, Label("-", 20, 28, 24, 0xFF6060, kKey));
  s.Write("MJ/麻雀情報.zan"_sj, "info.bmp", "the info panel");
}

// The dice, the wait box's pieces, counts and tiles.
void MakePopups() {
  Sheet s;
  const std::uint32_t gold = 0xE0C060;
  s.Add(0, [&] { Canvas c(8, 55, gold); return c; }());
  s.Add(1, [&] { Canvas c(8, 55, gold); return c; }());
  s.Add(2, [&] {
    Canvas c(30, 15, kKey);
    for (int y = 0; y < 15; ++y) c.Fill(y, y, 30 - 2 * y, 1, gold);
    return c;
  }());
  for (int i = 3; i <= 6; ++i) s.Add(i, [&] { Canvas c(16, 8, kKey); c.Fill(0, 5, 16, 3, gold); return c; }());
  for (int n = 0; n <= 4; ++n) {
    s.Add(7 + n, Label(Digit(n), 14, 16, 14, 0xFFFFFF, kKey));
    s.Add(12 + n, Label(Digit(n), 14, 16, 14, 0xFF6060, kKey));
  }
  for (int kind = 1; kind <= 37; ++kind) {
    if (kind % 10 == 0) continue;
    s.Add(17 + kind, TileFace(kind, 28, 30, TileLook::Plain));
    s.Add(57 + kind, TileFace(kind, 28, 30, TileLook::Taken));
  }
  // Die faces 1..6 (100 + face), turned a little in each rolling frame.
  const int pips[6][6][2] = {{{1, 1}}, {{0, 0}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}},
                             {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
                             {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}};
  const int counts[6] = {1, 2, 3, 4, 5, 6};
  for (int frame = 0; frame < 6; ++frame)
    for (int face = 0; face < 6; ++face) {
      Canvas die(32, 32, kKey);
      die.Fill(1, 1, 30, 30, frame % 2 ? 0xF0F0F0 : 0xFFFFFF);
      die.Frame(1, 1, 30, 30, 1, 0x606060);
      for (int p = 0; p < counts[face]; ++p) {
        const int px = pips[face][p][0], py = pips[face][p][1];
        const int gx = frame % 3 == 1 ? py : px, gy = frame % 3 == 1 ? px : py;
        die.Disc(8 + 8 * gx, 8 + 8 * gy, face == 0 ? 5 : 3, face == 0 ? 0xD01010 : 0x202020);
      }
      s.Add(100 + face + 6 * frame, die);
    }
  s.Write("MJ/麻雀ポップアップ.zan"_sj, "popup.zga", "dice and the wait box");
}

// Banners (layer 14), the draw announcement (9), the call words and the
// result popup (15).
void MakeMessages() {
  Sheet banner;
  const char* const banners[] = {"交換する牌を選んでください"_sj, "５本場以上は二翻縛り"_sj, "暗槓は搶槓できません"_sj,
                                 "役がないので和了れません"_sj,  "八連荘"_sj,           "続けるとアイテムポイント＋200"_sj};
  for (int i = 0; i < 6; ++i) banner.Add(i, Label(banners[i], 420, 36, 22, 0xFFFFFF, 0x202840, 0xE0C060));
  banner.Write("MJ/麻雀簡易メッセージ.zan"_sj, "banner.bmp", "the banner lines");

  Sheet draw;
  draw.Add(0, Label("流局"_sj, 240, 90, 64, 0xFFFFFF, kKey));
  draw.Add(1, Label("聴牌"_sj, 200, 50, 40, 0xFFE040, kKey));
  draw.Add(2, Label("不聴"_sj, 200, 50, 40, 0xA0A0FF, kKey));
  draw.Add(3, Label("ＰＣ"_sj, 600, 40, 24, 0xFFFFFF, 0x203050));
  draw.Add(4, Label("ＣＯＭ"_sj, 600, 40, 24, 0xFFFFFF, 0x502030));
  draw.Write("MJ/麻雀流局.zan"_sj, "draw.bmp", "the draw announcement");

  Sheet call;
  const char* const words[] = {"ツモ"_sj, "ロン"_sj, "ポン"_sj, "チー"_sj, "カン"_sj, "リーチ"_sj};
  const std::uint32_t inks[] = {0xFF4040, 0xFF4040, 0x40A0FF, 0x40FF80, 0xFFA040, 0xFF40C0};
  for (int k = 0; k < 6; ++k) call.Add(42 + k, Label(words[k], 240, 100, 72, inks[k], kKey));
  // Particles: base + frame * variants + variant, sparks that open into a
  // thin ring as they age; the effect stretches them to 120 or 150 pixels.
  for (int base : {0, 18, 30}) {
    const int variants = base ? 2 : 3;
    const std::uint32_t colour = base == 0 ? 0xFFE040 : base == 18 ? 0x80C0FF : 0xFF80E0;
    for (int v = 0; v < variants; ++v)
      for (int f = 0; f < 6; ++f) {
        Canvas p(48, 48, kKey);
        if (f < 3)
          p.Disc(24, 24, 5 - f + v, v == 1 ? 0xFFFFFF : colour);
        else
          p.Ring(24, 24, 4 + 2 * f, 1.5, v == 1 ? 0xFFFFFF : colour);
        call.Add(base + f * variants + v, p);
      }
  }
  call.Add(60, Label("勝利"_sj, 64, 32, 26, 0xFFE040, kKey));
  call.Add(61, Label("敗北"_sj, 64, 32, 26, 0x80A0FF, kKey));
  call.Add(62, Label("あなたの勝ちです"_sj, 600, 60, 40, 0xFFE040, kKey));
  call.Add(63, Label("あなたの負けです"_sj, 600, 60, 40, 0x80A0FF, kKey));
  call.Add(64, Canvas(800, 600, 0x000000));
  call.Write("MJ/麻雀効果鳴き.zan"_sj, "call.bmp", "call words, particles and the result popup");
}

// The win screen (layer 8): yaku names by slot (20 + slot), han counts
// (80 + shown value), the heading, limit classes and the digits.
void MakeWinScreen() {
  const char* const yaku[58] = {
      "平和"_sj,     "断幺九"_sj,   "一盃口"_sj,   "役牌 白"_sj,  "役牌 發"_sj,  "役牌 中"_sj,   "自風牌"_sj,
      "場風牌"_sj,   "混全帯幺九"_sj, "混老頭"_sj, "三色同順"_sj, "一気通貫"_sj, "対々和"_sj,   "三色同刻"_sj,
      "三暗刻"_sj,   "三槓子"_sj,   "小三元"_sj,   "七対子"_sj,   "一色三順"_sj, "三連刻"_sj,   "二盃口"_sj,
      "純全帯幺九"_sj, "混一色"_sj, "清一色"_sj,   "四暗刻"_sj,   "四暗刻単騎"_sj, "大三元"_sj, "字一色"_sj,
      "小四喜"_sj,   "大四喜"_sj,   "緑一色"_sj,   "九蓮宝燈"_sj, "純正九蓮宝燈"_sj, "清老頭"_sj, "四槓子"_sj,
      "四連刻"_sj,   "大車輪"_sj,   "国士無双"_sj, "国士無双十三面"_sj, "ドラ"_sj, "裏ドラ"_sj, "槓ドラ"_sj,
      "槓裏ドラ"_sj, "赤ドラ"_sj,   "立直"_sj,     "ダブル立直"_sj, "一発"_sj,   "門前清自摸和"_sj, "嶺上開花"_sj,
      "搶槓"_sj,     "海底摸月"_sj, "河底撈魚"_sj, "天和"_sj,     "地和"_sj,     "人和"_sj,     "八連荘"_sj,
      "十三不塔"_sj, ""};
  Sheet s;
  for (int slot = 0; slot < 57; ++slot) s.Add(20 + slot, Label(yaku[slot], 170, 21, 17, 0xFFFFFF, 0x102040));
  for (int han = 1; han <= 19; ++han) s.Add(80 + han, Label(std::to_string(han) + "翻"_sj, 60, 21, 17, 0xFFE060, 0x102040));
  for (int k = 1; k <= 4; ++k)
    s.Add(130 + k, Label(std::to_string(k) + "00翻"_sj, 60, 21, 15, 0xFFE060, 0x102040));
  const char* const yakuman[] = {"役満"_sj, "二倍役満"_sj, "三倍役満"_sj};
  for (int k = 0; k < 3; ++k) s.Add(135 + k, Label(yakuman[k], 60, 21, 14, 0xFF8080, 0x102040));
  s.Add(138, Label("和了"_sj, 230, 17, 15, 0xFFFFFF, 0x803020));
  s.Add(139, Label("", 230, 21, 12, 0xFFFFFF, 0x102040));
  // By limit class: 5 is a counted yakuman, 5 + n an n-fold yakuman.
  const char* const limits[] = {"", "満貫"_sj, "跳満"_sj, "倍満"_sj, "三倍満"_sj, "数え役満"_sj, "役満"_sj,
                                "二倍役満"_sj, "三倍役満"_sj};
  for (int k = 0; k < 9; ++k) s.Add(140 + k, Label(limits[k], 100, 21, 17, 0xFF8080, 0x102040));
  s.Add(155, Label("親"_sj, 40, 21, 17, 0xFFFFFF, 0x803020));
  s.Add(156, Label("子"_sj, 40, 21, 17, 0xFFFFFF, 0x204080));
  s.Add(157, Label("符"_sj, 30, 21, 17, 0xFFFFFF, 0x102040));
  s.Add(158, Label("翻"_sj, 30, 21, 17, 0xFFFFFF, 0x102040));
  s.Add(159, Label("点"_sj, 30, 21, 17, 0xFFFFFF, 0x102040));
  for (int d = 0; d < 10; ++d) s.Add(160 + d, Label(Digit(d), 15, 21, 17, 0xFFFFFF, 0x102040));
  s.Write("MJ/麻雀役表示.zan"_sj, "win.zga", "the win screen");
}

// The riichi sticks (layers 6 and 7) and both characters' cut-ins (16).
void MakeRiichi() {
  Sheet stick;
  Canvas bar(118, 10, 0xF8F8F0);
  bar.Frame(0, 0, 118, 10, 1, 0x808080);
  bar.Disc(59, 5, 3.5, 0xD01010);
  stick.Add(0, bar);
  stick.Write("MJ/麻雀リーチ棒.zmb"_sj, "stick.bmp", "the riichi stick");
  Sheet glow;
  for (int k = 0; k < 2; ++k) {
    Canvas c(118, 10, kKey);
    c.Frame(0, 0, 118, 10, 2, k ? 0xFFE040 : 0xFFFFFF);
    glow.Add(k, c);
  }
  glow.Write("MJ/麻雀リーチ棒効果.zan"_sj, "stick_glow.bmp", "the riichi stick's glow");

  const char* const files[] = {"MJ/麻雀リーチミサヤ.zan"_sj, "MJ/麻雀リーチルコナ.zan"_sj};
  const char* const names[] = {"ミサヤ"_sj, "ルコナ"_sj};
  const std::uint32_t colours[] = {0x8040A0, 0x2080A0};
  for (int c = 0; c < 2; ++c) {
    Sheet s;
    s.Add(0, Canvas(800, 600, 0x000000));
    Canvas figure(600, 600, kKey);
    Face(figure, 300, 220, 150, colours[c] - 0x202020, false);
    figure.Fill(150, 380, 300, 220, colours[c]);
    s.Add(1, figure);
    Canvas trail = figure;  // the afterimage left behind as it slides in
    trail.Darken(40);
    s.Add(4, trail);
    s.Add(2, Label(std::string(names[c]) + "「リーチ！」"_sj, 600, 80, 48, 0xFFFFFF, kKey));
    Canvas lines(800, 600, kKey);
    for (int y = 10; y < 600; y += 37) lines.Fill((y * 7) % 300, y, 500, 2, 0xFFFFFF);
    s.Add(3, lines);
    s.Write(files[c], "cutin_" + std::to_string(c) + ".bmp", "the riichi cut-in");
  }
}

// The item window's background (layer 12) under its buttons (13).
void MakeItemWindow() {
  static const int kPrices[16] = {20, 40, 40, 80, 120, 180, 200, 1000, 20, 40, 60, 100, 10, 80, 150, 250};
  Sheet s;
  for (int i = 0; i < 16; ++i) {
    Canvas item(180, 90, i < 8 ? 0x304878 : 0x487830);
    item.Frame(0, 0, 180, 90, 2, 0xC0C0C0);
    item.Text(kItemNames[i], 18, 0xFFFFFF, 90, 30, true);
    item.Text(std::to_string(kPrices[i]) + "pt", 15, 0xFFE080, 90, 68, true);
    s.Add(i, item);
  }
  for (int n = 0; n < 10; ++n) {
    // The count stands at the item's top right, 15 pixels before its edge.
    Canvas count(24, 20, kKey);
    count.Disc(12, 10, 9.5, 0x101828);
    count.Text(Digit(n), 14, 0xFFFF80, 12, 10, true);
    s.Add(20 + n, count);
    s.Add(30 + n, Label(Digit(n), 22, 30, 24, 0xFFFFFF, kKey));
  }
  s.Add(40, Canvas(800, 600, 0x101828));
  for (int mode = 0; mode < 2; ++mode) {
    s.Add(41 + mode, Label(mode ? "アイテム一覧"_sj : "アイテムショップ"_sj, 800, 50, 28, 0xFFFFFF, 0x203050));
    // Over the whole window: the label stands before the points at (652, 59).
    Canvas points(800, 100, kKey);
    points.Text("所持ポイント"_sj, 18, 0xFFFFFF, 585, 74, true);
    s.Add(43 + mode, points);
    s.Add(45 + mode, Label(mode ? "右クリックか×で閉じる"_sj : "クリックで購入、×で閉じる"_sj, 560, 30, 18,
                           0xC0C0C0, kKey));
  }
  s.Add(49, Label("pt", 30, 30, 20, 0xFFFFFF, kKey));
  Canvas cover(180, 90, kKey);
  for (int y = 0; y < 90; y += 2)
    for (int x = y % 4 / 2; x < 180; x += 2) cover.Set(x, y, 0x000000);
  s.Add(50, cover);
  s.Write("MJ/アイテムDLG背景.zan"_sj, "item_back.bmp", "the item window");
}

// The continue screen after a lost match: the picture (layer 0) and the
// buttons 23 (continue) and 24 (give up).
void MakeContinueScreen() {
  Scene("Event/ゲームオーバー0.jpg"_sj, 0x200810, 0x000000, "ＧＡＭＥ ＯＶＥＲ"_sj);
  Definitions page("MJ/");
  ButtonLines buttons;
  const struct {
    int number, x;
    const char* label;
    std::uint32_t colour;
  } choices[] = {{23, 200, "コンティニュー"_sj, 0x306030}, {24, 440, "あきらめる"_sj, 0x603030}};
  for (const auto& c : choices) {
    const int cell = 4 * static_cast<int>(buttons.bfc.size());
    page.Strip(cell, page.Image(ButtonStrip(160, 50, c.label, c.colour, false), "continue_" + std::to_string(c.number) + ".bmp", true),
               160, 50, 4);
    buttons.Add(c.number, c.x, 420, 160, 50);
    buttons.bnp.insert(buttons.bnp.end(), {c.number, cell, cell + 1, cell + 2, cell + 3});
  }
  buttons.Lines(page);
  page.Write("麻雀コンティニュー.zbt"_sj, "the continue screen");
}

// A button's seven state pictures in one strip: disabled, normal, focused,
// pressed, then the three checked ones, whose fill differs.
Canvas CheckStrip(int w, int h, const std::string& label, int size) {
  Canvas c(7 * w, h, 0);
  for (int s = 0; s < 7; ++s) {
    const bool checked = s >= 4;
    const int look = checked ? s - 3 : s;  // 0 disabled, 1 normal, 2 focused, 3 pressed
    c.Fill(s * w, 0, w, h, look == 0 ? 0x505050 : checked ? kCheckedFill : kUncheckedFill);
    c.Frame(s * w, 0, w, h, 1, look == 2 ? 0xFFFFFF : look == 3 ? 0x000000 : 0x8090A0);
    c.Text(label, size, checked ? 0x202020 : 0xFFFFFF, s * w + w / 2, h / 2, true);
  }
  return c;
}

// The rules screen: the background with a row per slot (layer 10), the
// choices i, i + 40 and i + 80 of slot i with 200 OK and 201 the defaults
// (layer 11), and an info line per slot (layer 12).
void MakeRulesScreen() {
  struct Slot {
    const char* name;
    std::vector<const char*> choices;
    const char* info;
  };
  const char* const off = "なし"_sj;
  const char* const on = "あり"_sj;
  const std::vector<Slot> slots = {
      {"後付け"_sj, {off, on}, "鳴いた後に役を確定させる和了を認めるかどうか"_sj},
      {"喰い替え"_sj, {"筋も禁止"_sj, "現物禁止"_sj, "自由"_sj}, "鳴いた直後に捨ててはいけない牌"_sj},
      {"五本場縛り"_sj, {off, on}, "五本場以上では二翻以上でないと和了れない"_sj},
      {"流局時の連荘"_sj, {"常に"_sj, "南場常に"_sj, "親聴牌"_sj}, "荒牌流局で親が続けるとき"_sj},
      {"四槓散了"_sj, {off, on}, "四つ目の槓で流局にする"_sj},
      {"九種九牌"_sj, {off, on}, "最初のツモで九種九牌なら流局にできる"_sj},
      {"不聴罰符"_sj, {off, "1500", "3000"}, "荒牌流局で聴牌していない者が払う点"_sj},
      {"積み棒"_sj, {off, "300", "1500"}, "一本場ごとに和了に加わる点"_sj},
      {"役満の複合"_sj, {off, on}, "役満どうしを重ねて数える"_sj},
      {"13翻以上"_sj, {"三倍満"_sj, "数え役満"_sj}, "13翻以上の手の扱い"_sj},
      {"切り上げ満貫"_sj, {off, on}, "30符以上の手の点数計算"_sj},
      {"連風牌の雀頭"_sj, {"2符"_sj, "4符"_sj}, "場風で自風の雀頭の符"_sj},
      {"特殊な符"_sj, {off, on}, "符計算の細則"_sj},
      {"裏ドラ"_sj, {off, on}, "立直して和了ったとき裏ドラを数える"_sj},
      {"カンドラ"_sj, {off, on}, "槓のたびに新しいドラをめくる"_sj},
      {"カン裏ドラ"_sj, {off, on}, "槓ドラの裏も数える"_sj},
      {"赤ドラ"_sj, {off, "赤Ａ"_sj, "赤Ｂ"_sj}, "赤い五の牌の入れ方"_sj},
      {"喰いタン"_sj, {off, on}, "鳴いた断幺九を認める"_sj},
      {"ツモ平和"_sj, {off, on}, "自摸和了の平和を認める"_sj},
      {"七対子"_sj, {"1翻50符"_sj, "2翻25符"_sj}, "七対子の翻と符"_sj},
      {"混老頭"_sj, {"3翻"_sj, "2翻"_sj}, "混老頭の翻"_sj},
      {"二盃口"_sj, {off, on}, "二盃口の数え方"_sj},
      {"ダブル役満"_sj, {off, on}, "四暗刻単騎・大四喜・純正九蓮・四槓子を二倍にする"_sj},
      {"發なし緑一色"_sj, {off, on}, "發を含まない緑一色を認める"_sj},
      {"純正九蓮"_sj, {off, on}, "純正九蓮宝燈を二倍役満にする"_sj},
      {"（予備）"_sj, {off, on}, "使われていない設定"_sj},
      {"一発"_sj, {off, on}, "立直後一巡以内の和了に一翻"_sj},
      {"一色三順"_sj, {off, on}, "ローカル役：一色三順"_sj},
      {"三連刻"_sj, {off, on}, "ローカル役：三連刻"_sj},
      {"四連刻"_sj, {off, on}, "ローカル役満：四連刻"_sj},
      {"大車輪"_sj, {off, on}, "ローカル役満：大車輪"_sj},
      {"人和"_sj, {off, on}, "最初の巡目の栄和を役満にする"_sj},
      {"八連荘"_sj, {off, on}, "親で八回続けて和了ると役満"_sj},
      {"特殊な分解"_sj, {off, on}, "手牌の分解の細則"_sj},
      {"流し満貫"_sj, {off, on}, "捨て牌が全て幺九牌なら満貫"_sj},
  };
  // The row of each slot; the others hold headings or nothing.
  auto rowOf = [](int slot) { return slot + (slot < 9 ? 1 : slot < 13 ? 3 : slot < 17 ? 5 : slot < 26 ? 6 : 8); };
  auto rowX = [](int row) { return row < 22 ? 30 : 430; };
  auto rowY = [](int row) { return 70 + 20 * (row % 22); };
  Canvas back(800, 600, 0x18303A);
  back.Text("ルール設定"_sj, 28, 0xFFFFFF, 130, 36, true);
  const struct {
    int row;
    const char* text;
  } headings[] = {{0, "基本"_sj}, {11, "点数計算"_sj}, {17, "ドラ"_sj}, {22, "役"_sj}, {33, "その他"_sj}};
  for (const auto& h : headings) {
    back.Fill(rowX(h.row), rowY(h.row) + 17, 334, 1, 0x80A0B0);
    back.Text(h.text, 15, 0xFFE080, rowX(h.row) + 40, rowY(h.row) + 9, true);
  }
  back.Fill(0, 540, 800, 60, 0x102028);
  for (int i = 0; i < kRuleSlots; ++i)
    back.Text(slots[static_cast<std::size_t>(i)].name, 13, 0xE0E8F0, rowX(rowOf(i)) + 80, rowY(rowOf(i)) + 10);
  back.Save("MJ/麻雀ルール背景.jpg"_sj);

  Definitions page("MJ/");
  ButtonLines buttons;
  std::vector<std::string> labels;  // a picture per label, its cells 7 × index
  auto cellOf = [&](const std::string& label, int w, int h, int size) {
    const auto at = std::find(labels.begin(), labels.end(), label);
    const int index = static_cast<int>(at - labels.begin());
    if (at == labels.end()) {
      labels.push_back(label);
      page.Strip(7 * index, page.Image(CheckStrip(w, h, label, size), "rule_b" + std::to_string(index) + ".bmp", false),
                 w, h, 7);
    }
    return 7 * index;
  };
  for (int i = 0; i < kRuleSlots; ++i) {
    const Slot& slot = slots[static_cast<std::size_t>(i)];
    for (std::size_t v = 0; v < slot.choices.size(); ++v) {
      const int number = i + 40 * static_cast<int>(v);
      const int cell = cellOf(slot.choices[v], kRuleButtonW, kRuleButtonH, 11);
      buttons.Add(number, rowX(rowOf(i)) + 170 + 55 * static_cast<int>(v), rowY(rowOf(i)) + 1, kRuleButtonW,
                  kRuleButtonH);
      buttons.bsp.insert(buttons.bsp.end(), {number, cell, cell + 1, cell + 2, cell + 3, cell + 4, cell + 5, cell + 6});
      // One choice a slot: slot i is radio group i + 1.
      buttons.bmg.insert(buttons.bmg.end(), {number, i + 1});
    }
  }
  const int ok = cellOf("決定"_sj, 150, 36, 18), reset = cellOf("標準に戻す"_sj, 150, 36, 18);
  buttons.Add(201, 470, 18, 150, 36);
  buttons.Add(200, 630, 18, 150, 36);
  buttons.bsp.insert(buttons.bsp.end(), {201, reset, reset + 1, reset + 2, reset + 3, reset + 4, reset + 5, reset + 6,
                                         200, ok, ok + 1, ok + 2, ok + 3, ok + 4, ok + 5, ok + 6});
  buttons.Lines(page);
  page.Line("#BCP=-1");
  page.Write("麻雀ルール.zbt"_sj, "the rules screen's choices");

  Sheet info;
  for (int i = 0; i < kRuleSlots; ++i) {
    Canvas c(800, 60, 0x102028);
    c.Text(slots[static_cast<std::size_t>(i)].name, 18, 0xFFE080, 120, 30, true);
    c.Text(slots[static_cast<std::size_t>(i)].info, 16, 0xFFFFFF, 500, 30);
    info.Add(i, c);
  }
  info.Write("MJ/麻雀ルールINFO.zan"_sj, "rule_info.bmp", "the rules screen's info lines");
}

// The options screen: the background (layer 0), the choices 6 + 10 v + i
// of option i and 200 OK (layer 1), and the three volume bars (layer 2).
void MakeOptionsScreen() {
  const int barY[3] = {134, 164, 194};
  Canvas back(800, 600, 0x202838);
  back.Text("オプション"_sj, 28, 0xFFFFFF, 120, 50, true);
  const char* const volumes[] = {"ＢＧＭ"_sj, "ボイス"_sj, "効果音"_sj};
  for (int i = 0; i < 3; ++i) {
    back.Text(volumes[i], 16, 0xE0E8F0, 90, barY[i] + 6, true);
    back.Fill(160, barY[i] - 2, 204, 16, 0x101018);  // the groove of a 200-pixel bar
  }
  struct Option {
    const char* name;
    std::vector<const char*> choices;  // by the value stored in "#opt"
  };
  const Option options[] = {{"難易度"_sj, {"ＨＡＲＤ"_sj, "ＮＯＲＭＡＬ"_sj, "ＥＡＳＹ"_sj}},
                            {"積み込み"_sj, {"あり"_sj, "なし"_sj}},
                            {"お助け表示"_sj, {"なし"_sj, "あり"_sj}},
                            {"マウス自動移動"_sj, {"なし"_sj, "あり"_sj}}};
  for (int i = 0; i < 4; ++i) back.Text(options[i].name, 18, 0xE0E8F0, 150, 280 + 60 * i + 18, true);
  back.Save("MJ/オプション背景.jpg"_sj);

  Definitions page("MJ/");
  ButtonLines buttons;
  int strips = 0;
  auto add = [&](int number, int x, int y, int w, int h, const std::string& label, int size) {
    const int cell = 7 * strips;
    page.Strip(cell, page.Image(CheckStrip(w, h, label, size), "option_b" + std::to_string(strips++) + ".bmp", false),
               w, h, 7);
    buttons.Add(number, x, y, w, h);
    buttons.bsp.insert(buttons.bsp.end(), {number, cell, cell + 1, cell + 2, cell + 3, cell + 4, cell + 5, cell + 6});
  };
  for (int i = 0; i < 4; ++i)
    for (std::size_t v = 0; v < options[i].choices.size(); ++v) {
      const int number = 6 + 10 * static_cast<int>(v) + i;
      add(number, 280 + 150 * static_cast<int>(v), 280 + 60 * i, 140, 36, options[i].choices[v], 18);
      buttons.bmg.insert(buttons.bmg.end(), {number, i + 1});  // one choice an option
    }
  add(200, 325, 530, 150, 40, "決定"_sj, 20);
  buttons.Lines(page);
  page.Line("#BCP=-1");
  page.Write("オプション.zbt"_sj, "the options screen's choices");

  // A bar shows the part of its base left of the mask's clear half; the
  // mask slides from -200 (empty) to 0 (full) and always overlaps the base.
  WriteBytes("MJ/option_bar.zga",
             zvn::EncodeZgaStored(200, 12, [](int, int y) { return 0xFF000000u | (y < 6 ? 0x60C0FFu : 0x3090E0u); }));
  WriteBytes("MJ/option_mask.zga", zvn::EncodeZgaStored(400, 12, [](int x, int) { return x < 200 ? 0xFF000000u : 0u; }));
  std::vector<int> bars;
  for (int i = 0; i < 3; ++i) bars.insert(bars.end(), {0, 1, 200, 0, 200, 1, 0, 0, -200, 0});
  WriteLines("MJ/オプションVOL.zpb"_sj, {"; the three volume bars, 0 to 200", "$CGF=\"option_bar.zga\",\"option_mask.zga\"",
                                          "#ALL=0,0,1,1", "#PBD=" + Join(bars)});
}

// The maker logo: a character that slides in on a trail (layer 1, "System/
// ころぽ工房キャラ.zmb", animation 0) and the logo (layer 2: 0 the logo, 1
// the character again).
void MakeLogo() {
  Canvas figure(130, 130, kKey);
  figure.Disc(65, 60, 50, 0x40A0E0);
  figure.Disc(47, 50, 8, 0xFFFFFF);
  figure.Disc(83, 50, 8, 0xFFFFFF);
  figure.Disc(49, 52, 4, 0x202020);
  figure.Disc(85, 52, 4, 0x202020);
  figure.Fill(45, 78, 40, 5, 0xFFFFFF);
  figure.Fill(30, 112, 70, 14, 0x2070B0);
  Sheet character;
  character.Add(0, figure);
  character.Write("System/ころぽ工房キャラ.zmb"_sj, "logo_figure.bmp", "the logo's character");
  Sheet logo;
  Canvas words(612, 200, kKey);
  words.Text("ＺＶＮ"_sj, 96, 0x2060A0, 306, 80, true);
  words.Text("麻雀デモ"_sj, 40, 0x404040, 306, 170, true);
  logo.Add(0, words);
  logo.Add(1, figure);
  logo.Write("System/ころぽ工房ロゴ.zan"_sj, "logo.bmp", "the maker logo");
}

// The debug monitor's glyphs (layer 17, attached and hidden): 300 gauge and
// digit glyphs, 301 single-byte and 302 double-byte characters by their
// JIS row and cell, 400 a marker.
void MakeDebugGlyphs() {
  Canvas gauge(16 * 4, 2 * 6, kKey);
  for (int c = 0; c < 32; ++c) {
    const int x = c % 16 * 4, y = c / 16 * 6;
    if (c < 10)
      gauge.Text(Digit(c), 6, 0x000000, x + 2, y + 3);
    else
      gauge.Fill(x, y + 5 - (c - 10) % 6, 4, (c - 10) % 6 + 1, 0x2040C0);
  }
  gauge.SaveWithAlpha("MJ/debug_gauge.zga");
  Canvas single(16 * 6, 7 * 10, kKey);
  for (int code = 0; code < 112; ++code) {
    Canvas glyph(6, 10, kKey);
    const char letter = static_cast<char>(code + 16);
    if (letter > ' ' && letter < 127) glyph.Text(std::string(1, letter), 10, 0x000000, 3, 5);
    single.Paste(glyph, code % 16 * 6, code / 16 * 10);
  }
  single.SaveWithAlpha("MJ/debug_single.zga");
  Canvas twin(94 * 10, 43 * 10, kKey);
  for (int t = 1; t <= 94; ++t)
    for (int s = 9; s <= 10; ++s) twin.Frame((t - 1) * 10 + 1, s * 10 + 1, 8, 8, 1, 0x000000);
  for (int r = 1; r <= 47; ++r) {
    if (r >= 9 && r <= 12) continue;  // these rows hold no characters
    const int row = r <= 12 ? r - 1 : r - 5;
    for (int t = 1; t <= 94; ++t) {
      const int lead = (r - 1) / 2 + 0x81;
      const int trail = r % 2 ? t + 0x3F + (t >= 64 ? 1 : 0) : t + 0x9E;
      Canvas glyph(10, 10, kKey);
      glyph.Text(std::string{static_cast<char>(lead), static_cast<char>(trail)}, 10, 0x000000, 5, 5);
      twin.Paste(glyph, (t - 1) * 10, row * 10);
    }
  }
  twin.SaveWithAlpha("MJ/debug_double.zga");
  Canvas marker(8, 8, kKey);
  marker.Disc(4, 4, 3.5, 0xFF2020);
  marker.SaveWithAlpha("MJ/debug_marker.zga");
  WriteLines("MJ/デバグ汎用.zan"_sj,
             {"; the debug monitor's glyphs",
              "$CGF=\":@0,0:debug_gauge.zga\",\":@0,0:debug_single.zga\",\":@0,0:debug_double.zga\",\":@0,0:debug_marker.zga\"",
              "#ALL=300,0,301,1,302,2,400,3"});
}

// ---------------------------------------------------------------- tables

void MakeTables(const std::string& aiTemplete) {
  WriteBytes("Data/麻雀ＡＩ設定.csv"_sj, std::vector<std::uint8_t>(aiTemplete.begin(), aiTemplete.end()));
  // Wall templates of every type the wall builder asks for: the user's
  // difficulties 0..2 and items 10..17, the computer's columns 0..3 and its
  // character templates 20..23.
  std::vector<int> types = {0, 1, 2, 3};
  for (int t = 10; t < 18; ++t) types.push_back(t);
  for (int t = 20; t < 24; ++t) types.push_back(t);
  std::vector<std::vector<std::string>> rows;
  auto row = [&](const std::string& label, const std::function<std::string(int)>& cell) {
    std::vector<std::string> r = {label};
    for (int type : types) r.push_back(cell(type));
    rows.push_back(r);
  };
  auto fixed = [](const char* v) { return [v](int) { return std::string(v); }; };
  row("[template]", fixed("-"));
  row("name", [](int t) { return "T" + std::to_string(t); });
  row("type", [](int t) { return std::to_string(t); });
  row("rate", fixed("100"));
  row("[sets]", fixed("-"));
  row("-", fixed("-"));
  // The ordinary wall everywhere: the difficulty lies in the computer.
  row("sets min", fixed("4"));
  row("sets max", fixed("5"));
  row("pairs min", fixed("1"));
  row("pairs max", fixed("2"));
  row("[yaku]", fixed("-"));
  for (int k = 0; k < 5; ++k) {
    row("yaku rate", fixed("25"));
    row("yaku step", fixed("40"));
  }
  row("[shapes]", fixed("-"));
  row("sequences min", fixed("1"));
  row("triplets min", fixed("0"));
  row("middle min", fixed("1"));
  row("terminal min", fixed("1"));
  row("[rates]", fixed("-"));
  row("kanzai", fixed("10"));
  row("suituki", fixed("30"));
  row("tandoku", fixed("20"));
  row("[dora]", fixed("-"));
  row("-", fixed("-"));
  row("dora min", fixed("0"));
  row("[gather]", fixed("-"));
  row("-", fixed("-"));
  row("gather", fixed("有効牌"_sj));
  row("gather min", fixed("0"));
  row("gather max", fixed("0"));
  row("gather riichi", fixed("0"));
  std::vector<std::string> lines = {"wall templates of the demo"};
  for (const auto& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.size(); ++i) line += (i ? "," : "") + r[i];
    lines.push_back(line);
  }
  WriteLines("Data/麻雀ツミコミ設定.csv"_sj, lines);
  WriteLines("Data/麻雀ツミコミ共通.csv"_sj, {"wall settings of the demo", "label,common", "cross scale,0",
                                                "cross exponent,1"});
}

// ---------------------------------------------------------------- sound

std::vector<std::uint8_t> Wave(const std::vector<std::int16_t>& samples, int rate) {
  std::vector<std::uint8_t> b;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
  text("RIFF");
  u32(36 + bytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  text("data");
  u32(bytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return b;
}

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A tone of freq Hz gliding to freq2, ms long, with a short attack and decay.
void Tone(std::vector<std::int16_t>& out, double freq, double freq2, int ms, double volume) {
  const int n = kRate * ms / 1000;
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double f = freq + (freq2 - freq) * i / n;
    phase += 2 * kPi * f / kRate;
    const double env = std::fmin(1.0, i / 200.0) * std::fmin(1.0, (n - i) / 800.0);
    const double v = (std::sin(phase) + 0.3 * std::sin(2 * phase)) / 1.3;
    out.push_back(static_cast<std::int16_t>(std::lround(v * env * volume * 32767)));
  }
}

void MakeSounds() {
  // A different beep for each use, numbers 0..16.
  std::string sef = "$SEF=";
  for (int i = 0; i < 17; ++i) {
    std::vector<std::int16_t> s;
    const double base = 330 * std::pow(2.0, i / 8.0);
    Tone(s, base, base * (i % 2 ? 1.5 : 0.75), 60 + 10 * (i % 5), 0.5);
    if (i % 3 == 0) Tone(s, base * 1.5, base * 1.5, 50, 0.4);
    const std::string file = "se" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav";
    WriteBytes("MJ/SE/" + file, Wave(s, kRate));
    sef += (i ? ",\"SE/" : "\"SE/") + file + "\"";
  }
  WriteLines("MJ/SE効果音.zse"_sj, {"; the match's sound effects", sef});
  // Short music loops: the match, a won match, a lost match.
  const std::vector<std::vector<int>> tunes = {{0, 4, 7, 12, 7, 4, 5, 9, 12, 9, 7, 2},
                                               {0, 4, 7, 12, 16, 19, 24, 19},
                                               {12, 11, 7, 3, 0, 3, 2, -1}};
  for (std::size_t k = 0; k < tunes.size(); ++k) {
    std::vector<std::int16_t> s;
    for (int note : tunes[k]) {
      const double f = 262 * std::pow(2.0, note / 12.0);
      Tone(s, f, f, k == 2 ? 450 : 300, 0.3);
    }
    WriteBytes("Track/00" + std::to_string(k + 2) + ".wav", Wave(s, kRate));
  }
}

// ---------------------------------------------------------------- game

void MakeGame(const std::string& start) {
  WriteLines("MAHJONG/Game.ZVN", {"; the demo game", "$GSS=\"MAHJONG/start.zsn\"", std::string("$GCP=\"") + "麻雀デモ"_sj + "\"",
                                  // The music is in Track/, never on a CD.
                                  "#GWS=800,600", "#GFC=0", "@CDG #lvg[2],#itm[16],#iuf,#ipt,#opt[4],#fst",
                                  "@CDW #rul[35],#sop[2],#mtc,#res"});
  if (!start.empty()) {
    WriteBytes("MAHJONG/start.zsn", std::vector<std::uint8_t>(start.begin(), start.end()));
    return;
  }
  std::vector<int> rules;
  for (int i = 0; i < kRuleSlots; ++i) rules.push_back(ZMJRule::DefaultValue(i));
  rules[16] = 2;
  WriteLines("MAHJONG/start.zsn",
             {"; the demo's start scenario: settings on the first run, then one match after the other",
              "@CIF #fst!=0,\":EVR\"",
              // NORMAL, no stacking off, recommendation icons on; some item points.
              "@CSS #opt,1,0,1,0", "@CSS #ipt,3000", "@CSS #fst,1", ":EVR", "@CSS #rul," + Join(rules),
              "@CSS #sop,#opt[0],#opt[1]", ":MAT", "@CIP 100", "@CIR #res", "@CSS #mtc,#mtc+1",
              "@FWN \"matches\",#mtc", "@FWN \"result\",#res",
              // Both characters beaten: the selection could not end any more.
              "@CIF #lvg[0]>=5&#lvg[1]>=5,\":RST\"", "@CJP \":MAT\"", ":RST", "@CSS #lvg,0,0",
              "@CJP \":MAT\""});
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: zvn_make_demo AI_TEMPLATE.csv OUT [START.zsn]\n");
    return 2;
  }
  const std::string aiTemplete = ReadAll(argv[1]);
  if (aiTemplete.empty()) {
    std::fprintf(stderr, "zvn_make_demo: cannot read %s\n", argv[1]);
    return 2;
  }
  std::string start;
  if (argc == 4) {
    start = ReadAll(argv[3]);
    if (start.empty()) {
      std::fprintf(stderr, "zvn_make_demo: cannot read %s\n", argv[3]);
      return 2;
    }
  }
  g_Root = fs::path(argv[2]) / "mahjong";
  // Files are written over, never the folder removed: the settings,
  // progress and saves of the player stay.
  std::error_code error;
  fs::create_directories(g_Root / "MAHJONG", error);
  std::string userFont = "ＭＳ ゴシック"_sj;
  ZZftFile fonts(userFont);
  ZTextDraw text(&fonts);
  g_Text = &text;
  MakeGame(start);
  MakeTiles();
  MakeCharacterSelection();
  MakeDialogButtons();
  MakeItemButtons();
  MakeBackgrounds();
  MakeInfoPanel();
  MakePopups();
  MakeMessages();
  MakeWinScreen();
  MakeRiichi();
  MakeItemWindow();
  MakeContinueScreen();
  MakeRulesScreen();
  MakeOptionsScreen();
  MakeLogo();
  MakeDebugGlyphs();
  MakeTables(aiTemplete);
  MakeSounds();
  return g_Failed ? 1 : 0;
}
