// Dev-time generator of the peer fixtures of the win evaluation tests.
// It deals random winning hands, scores them with the independent riichi
// library "@kobalab/majiang-core" 1.4.1 and writes one line per hand to
// win_fixtures.txt, which is committed: the C++ tests read it and need no
// node. Re-run with:  npm install && node gen_win_fixtures.js
//
// Line format (fields separated by ';', tiles in the tests' notation, digits
// then the suit letter m/p/s/z, 0 a red five):
//   concealed tiles; calls (p pon, c chi with the called tile last, k open
//   quad, a concealed quad, x added quad); winning tile; win situation (0
//   self-draw, 1 ron, 4 replacement draw, 5 robbing a quad); seat wind (0 or
//   2); prevailing wind; riichi (0/1/2); ippatsu; last tile; first turn; dora
//   indicators; ura indicators; yaku as "slot:han" pairs (dora slots 39+41
//   summed in 39, ura 40+42 in 40); fu (0 for yakuman); points as a ron.
"use strict";

const Majiang = require("@kobalab/majiang-core");
const fs = require("fs");

// Peer yaku names to our slots.
const kSlot = {
  "門前清自摸和": 47, "立直": 44, "ダブル立直": 45, "一発": 46, "海底摸月": 50, "河底撈魚": 51,
  "嶺上開花": 48, "槍槓": 49, "天和": 52, "地和": 53, "平和": 0, "断幺九": 1, "一盃口": 2,
  "翻牌 白": 3, "翻牌 發": 4, "翻牌 中": 5, "混全帯幺九": 8, "混老頭": 9, "三色同順": 10,
  "一気通貫": 11, "対々和": 12, "三色同刻": 13, "三暗刻": 14, "三槓子": 15, "小三元": 16,
  "七対子": 17, "二盃口": 20, "純全帯幺九": 21, "混一色": 22, "清一色": 23, "四暗刻": 24,
  "四暗刻単騎": 25, "大三元": 26, "字一色": 27, "小四喜": 28, "大四喜": 29, "緑一色": 30,
  "九蓮宝燈": 31, "純正九蓮宝燈": 32, "清老頭": 33, "四槓子": 34, "国士無双": 37,
  "国士無双十三面": 38, "ドラ": 39, "裏ドラ": 40, "赤ドラ": 43,
};
function slotOf(name) {
  if (name.startsWith("自風")) return 6;
  if (name.startsWith("場風")) return 7;
  if (!(name in kSlot)) throw new Error("unmapped yaku " + name);
  return kSlot[name];
}

// Our rule block set to the peer's rules: red fives one per suit, open
// tanyao, seven pairs at 25 fu, a double-wind pair at 4 fu, no rounding up
// to mangan, counted yakuman, several yakuman at once, double yakuman.
const rule = Majiang.rule({ "赤牌": { m: 1, p: 1, s: 1 }, "連風牌は2符": false, "切り上げ満貫あり": false });

// mulberry32
let seed = 20261219;
function rand() {
  seed |= 0;
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (n) => Math.floor(rand() * n);

// A tile is "s" + digit with 0 for the red five, as the peer writes it.
class Wall {
  constructor() {
    this.left = {};
    for (const s of "mps") for (let n = 1; n <= 9; n++) this.left[s + n] = 4;
    for (let n = 1; n <= 7; n++) this.left["z" + n] = 4;
    this.red = { m: 1, p: 1, s: 1 };
  }
  take(s, n) {
    const k = s + n;
    if (!this.left[k]) return null;
    this.left[k]--;
    if (n === 5 && s !== "z" && this.red[s] && pick(3) === 0) {
      this.red[s] = 0;
      return s + "0";
    }
    if (n === 5 && s !== "z" && this.red[s] && this.left[k] === 0) {
      this.red[s] = 0;  // the last five of a suit is the red one
      return s + "0";
    }
    return k;
  }
}
const num = (t) => (t[1] === "0" ? 5 : +t[1]);
const order = (t) => "mpsz".indexOf(t[0]) * 10 + num(t) + (t[1] === "0" ? 0.5 : 0);
const sortTiles = (ts) => ts.slice().sort((a, b) => order(a) - order(b));

// Our notation of a tile list: digits grouped by suit.
function ours(tiles) {
  let out = "", suit = "";
  for (const t of tiles) {
    if (t[0] !== suit && suit) out += suit;
    if (t[0] !== suit) suit = t[0];
    out += t[1];
  }
  return out + suit;
}

function randomSuitPlan() {
  const r = rand();
  if (r < 0.2) return ["mps"[pick(3)]];                       // one suit
  if (r < 0.4) return ["mps"[pick(3)], "z"];                  // one suit and honours
  if (r < 0.5) return ["z", "z", "mps"[pick(3)]];             // honour heavy
  return ["m", "p", "s", "z"];
}

// Preset sets that steer some hands towards the sequence yaku: [suit,
// start] sequences, then a closed flag.
function randomPreset() {
  const r = rand();
  const s = "mps"[pick(3)];
  if (r < 0.25) {
    const n = 1 + pick(7);
    return { seqs: [["m", n], ["p", n], ["s", n]], closed: rand() < 0.7 };  // sanshoku
  }
  if (r < 0.45) return { seqs: [[s, 1], [s, 4], [s, 7]], closed: rand() < 0.7 };  // ittsu
  if (r < 0.6) {
    const n = 1 + pick(7);
    return { seqs: [[s, n], [s, n]], closed: true };  // iipeikou
  }
  if (r < 0.75) {
    return { seqs: [["mps"[pick(3)], pick(2) * 6 + 1], ["mps"[pick(3)], pick(2) * 6 + 1]], closed: rand() < 0.6,
             terminals: true };  // junchan, chanta
  }
  return { seqs: [], closed: true, sequencesOnly: true };  // pinfu
}

// Four sets and a pair; returns null when the wall ran short.
function dealSets(preset) {
  const wall = new Wall();
  const plan = preset && preset.terminals ? ["m", "p", "s"] : randomSuitPlan();
  const concealed = [];
  const calls = [];  // {ours, peer, tiles, quad}
  for (let i = 0; i < 5; i++) {
    let s = plan[pick(plan.length)];
    let n = s === "z" ? 1 + pick(7) : 1 + pick(9);
    const pair = i === 4;
    let seq = !pair && s !== "z" && n <= 7 && rand() < 0.55;
    if (preset && i < preset.seqs.length) {
      [s, n] = preset.seqs[i];
      seq = true;
    } else if (preset && preset.terminals) {
      n = pick(2) * 8 + 1;
      seq = !pair && rand() < 0.5;
      if (seq) n = n === 9 ? 7 : 1;
    } else if (preset && preset.sequencesOnly && !pair) {
      if (s === "z") s = "mps"[pick(3)];
      n = 1 + pick(7);
      seq = true;
    }
    const ns = pair ? [n, n] : seq ? [n, n + 1, n + 2] : [n, n, n];
    const tiles = [];
    for (const x of ns) {
      const t = wall.take(s, x);
      if (!t) return null;
      tiles.push(t);
    }
    const r = rand();
    if (pair || r < 0.62 || (preset && preset.closed)) {
      concealed.push(...tiles);
    } else if (seq) {
      // chi: the called tile goes last in our notation, marked "-" for the peer
      const c = pick(3);
      const called = tiles[c];
      const rest = tiles.filter((_, j) => j !== c);
      const peer = s + tiles.map((t, j) => t[1] + (j === c ? "-" : "")).join("");
      calls.push({ ours: "c" + ours([...rest, called]), peer, tiles });
    } else {
      const kind = r < 0.8 ? "p" : r < 0.87 ? "k" : r < 0.94 ? "a" : "x";
      if (kind === "p") {
        const st = sortTiles(tiles);
        calls.push({ ours: "p" + ours(st), peer: s + st.map((t) => t[1]).join("") + "=", tiles });
      } else {
        const extra = wall.take(s, n);
        if (!extra) return null;
        const all = sortTiles([...tiles, extra]);
        const digits = all.map((t) => t[1]).join("");
        const peer =
          kind === "k" ? s + digits + "=" : kind === "a" ? s + digits : s + digits.slice(0, 3) + "=" + digits[3];
        const ourTiles = kind === "x" ? [all[0], all[3], all[1], all[2]] : all;
        calls.push({ ours: kind + ours(ourTiles), peer, tiles: all, quad: true });
      }
    }
  }
  return { concealed, calls };
}

function dealSevenPairs() {
  const wall = new Wall();
  const kinds = new Set();
  const concealed = [];
  while (kinds.size < 7) {
    const s = "mpsz"[pick(4)];
    const n = s === "z" ? 1 + pick(7) : 1 + pick(9);
    if (kinds.has(s + n)) continue;
    kinds.add(s + n);
    concealed.push(wall.take(s, n), wall.take(s, n));
  }
  return { concealed, calls: [] };
}

function dealKokushi() {
  const wall = new Wall();
  const orphans = ["m1", "m9", "p1", "p9", "s1", "s9", "z1", "z2", "z3", "z4", "z5", "z6", "z7"];
  const concealed = orphans.map((t) => wall.take(t[0], +t[1]));
  const extra = orphans[pick(13)];
  concealed.push(wall.take(extra[0], +extra[1]));
  return { concealed, calls: [] };
}

function randomTile() {
  const s = "mpsz"[pick(4)];
  return s + (s === "z" ? 1 + pick(7) : pick(10));
}

const lines = [];
const total = 6000;
let skipped = 0;
while (lines.length < total) {
  const r = rand();
  const deal = r < 0.6 ? dealSets(null) : r < 0.85 ? dealSets(randomPreset()) : r < 0.97 ? dealSevenPairs() : dealKokushi();
  if (!deal) continue;
  const closed = deal.calls.every((c) => c.ours[0] === "a");
  const hasQuad = deal.calls.some((c) => c.quad);
  const winIndex = pick(deal.concealed.length);
  const win = deal.concealed[winIndex];
  const rest = sortTiles(deal.concealed.filter((_, j) => j !== winIndex));
  const tsumo = rand() < 0.5;
  let agariType = tsumo ? 0 : 1;
  const seat = pick(2) * 2, bakaze = pick(2);
  let reach = closed && rand() < 0.45 ? (rand() < 0.1 ? 2 : 1) : 0;
  const ippatsu = reach && rand() < 0.25 ? 1 : 0;
  let last = 0, first = 0, lingshang = false, qianggang = false;
  if (tsumo && hasQuad && rand() < 0.3) {
    agariType = 4;
    lingshang = true;
  } else if (!tsumo && rand() < 0.05) {
    agariType = 5;
    qianggang = true;
  } else if (rand() < 0.06) {
    last = 1;
  }
  if (tsumo && !lingshang && deal.calls.length === 0 && rand() < 0.02) {
    first = 1;
    reach = 0;
  }
  const nDora = 1 + deal.calls.filter((c) => c.quad).length;
  const dora = [], ura = [];
  for (let i = 0; i < nDora; i++) dora.push(randomTile());
  if (reach) for (let i = 0; i < nDora; i++) ura.push(randomTile());

  const bingpai = ours(rest).replace(/(\d+)([mpsz])/g, "$2$1");
  const peerHand =
    (tsumo ? bingpai + win : bingpai) + (deal.calls.length ? "," + deal.calls.map((c) => c.peer).join(",") : "");
  const shoupai = Majiang.Shoupai.fromString(peerHand);
  const param = Majiang.Util.hule_param({
    rule,
    zhuangfeng: bakaze,
    menfeng: seat,
    lizhi: reach,
    yifa: !!ippatsu,
    qianggang,
    lingshang,
    haidi: last ? (tsumo ? 1 : 2) : 0,
    tianhu: first ? (seat === 0 ? 1 : 2) : 0,
    baopai: dora,
    fubaopai: reach ? ura : null,
  });
  const result = Majiang.Util.hule(shoupai, tsumo ? null : win + "=", param);
  if (!result || !result.hupai || result.hupai.length === 0) {
    skipped++;  // no yaku: no scoring win on either side
    continue;
  }
  const slots = {};
  for (const h of result.hupai) {
    const s = slotOf(h.name);
    const v = typeof h.fanshu === "string" ? h.fanshu.length * 1000 : h.fanshu;
    slots[s] = (slots[s] || 0) + v;
  }
  const yaku = Object.keys(slots)
    .map(Number)
    .sort((a, b) => a - b)
    .map((s) => s + ":" + slots[s])
    .join(" ");
  // The points of the same win paid as a ron, as this game pays a self-draw.
  let base;
  if (result.damanguan) base = 8000 * result.damanguan;
  else {
    const f = result.fanshu;
    base = f >= 13 ? 8000 : f >= 11 ? 6000 : f >= 8 ? 4000 : f >= 6 ? 3000 : Math.min(result.fu << (2 + f), 2000);
  }
  const points = Math.ceil((base * (seat === 0 ? 6 : 4)) / 100) * 100;
  lines.push(
    [
      ours(rest), deal.calls.map((c) => c.ours).join(" "), ours([win]), agariType, seat, bakaze, reach, ippatsu,
      last, first, dora.map((t) => ours([t])).join(" "), ura.map((t) => ours([t])).join(" "), yaku,
      result.damanguan ? 0 : result.fu, points,
    ].join(";"));
}
fs.writeFileSync(__dirname + "/win_fixtures.txt", lines.join("\n") + "\n");
console.log(`${lines.length} hands written, ${skipped} without a yaku skipped`);
