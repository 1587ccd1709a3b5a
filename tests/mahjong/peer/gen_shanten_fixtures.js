// Dev-time generator of the peer fixtures of the shanten and wait tests:
// random hands measured by "@kobalab/majiang-core" 1.4.1, written to
// shanten_fixtures.txt (committed; the C++ tests need no node). Re-run with:
//   npm install && node gen_shanten_fixtures.js
//
// Line format (';' separated, tiles in the tests' notation):
//   concealed tiles; calls (p pon, c chi with the called tile last);
//   drawn tile or empty; normal shanten; seven-pairs shanten ("x" when the
//   hand has calls); thirteen-orphans shanten (likewise); waits of a 13-tile
//   tenpai hand as kinds (without kinds the hand holds four of), or "-".
"use strict";

const Majiang = require("@kobalab/majiang-core");
const fs = require("fs");

let seed = 90210;
function rand() {
  seed |= 0;
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (n) => Math.floor(rand() * n);

const kKinds = [];
for (const s of "mps") for (let n = 1; n <= 9; n++) kKinds.push(s + n);
for (let n = 1; n <= 7; n++) kKinds.push("z" + n);
const kindNo = (t) => "mpsz".indexOf(t[0]) * 10 + +t[1];

function ours(tiles) {
  const sorted = tiles.slice().sort((a, b) => kindNo(a) - kindNo(b));
  let out = "", suit = "";
  for (const t of sorted) {
    if (t[0] !== suit && suit) out += suit;
    suit = t[0];
    out += t[1];
  }
  return out + suit;
}

function deal() {
  const left = {};
  for (const k of kKinds) left[k] = 4;
  const r = rand();
  const oneSuit = r < 0.3 ? "mps"[pick(3)] : null;
  const kinds = oneSuit ? kKinds.filter((k) => k[0] === oneSuit || (rand() < 0.1 && k[0] === "z")) : kKinds;
  const take = () => {
    for (;;) {
      const k = kinds[pick(kinds.length)];
      if (left[k] > 0) {
        left[k]--;
        return k;
      }
    }
  };
  const calls = [];
  const nCalls = rand() < 0.3 ? 1 + pick(2) : 0;
  for (let i = 0; i < nCalls; i++) {
    for (;;) {
      const k = kinds[pick(kinds.length)];
      const n = +k[1];
      if (k[0] !== "z" && n <= 7 && rand() < 0.5) {
        const ks = [k, k[0] + (n + 1), k[0] + (n + 2)];
        if (ks.some((x) => left[x] === 0)) continue;
        ks.forEach((x) => left[x]--);
        calls.push({ ours: "c" + ks[1][1] + ks[2][1] + ks[0][1] + k[0], peer: k[0] + n + "-" + (n + 1) + (n + 2) });
      } else {
        if (left[k] < 3) continue;
        left[k] -= 3;
        calls.push({ ours: "p" + n + n + n + k[0], peer: k[0] + n + n + n + "=" });
      }
      break;
    }
  }
  // Near-complete hands half of the time: sets and a pair with two tiles
  // replaced.
  const count = 13 - 3 * nCalls;
  let tiles = [];
  if (rand() < 0.5) {
    while (tiles.length < count + 1) {
      const k = kinds[pick(kinds.length)];
      const n = +k[1];
      const seq = k[0] !== "z" && n <= 7 && rand() < 0.5;
      const ks = tiles.length === 0 ? [k, k] : seq ? [k, k[0] + (n + 1), k[0] + (n + 2)] : [k, k, k];
      if (ks.some((x) => left[x] === 0) || (ks[0] === ks[1] && left[k] < ks.length)) continue;
      ks.forEach((x) => left[x]--);
      tiles.push(...ks);
    }
    tiles = tiles.slice(0, count + 1);
    for (let i = 0; i < 2; i++) {
      const j = pick(tiles.length);
      left[tiles[j]]++;
      tiles[j] = take();
    }
  } else {
    for (let i = 0; i <= count; i++) tiles.push(take());
  }
  const drawn = rand() < 0.5 ? tiles.pop() : null;
  if (!drawn) tiles = tiles.slice(0, count);
  return { tiles, drawn, calls };
}

const lines = [];
while (lines.length < 6000) {
  const { tiles, drawn, calls } = deal();
  const bingpai = ours(tiles).replace(/(\d+)([mpsz])/g, "$2$1") + (drawn ? drawn : "");
  const peer = bingpai + (calls.length ? "," + calls.map((c) => c.peer).join(",") : "");
  const shoupai = Majiang.Shoupai.fromString(peer);
  const normal = Majiang.Util.xiangting_yiban(shoupai);
  const qidui = Majiang.Util.xiangting_qidui(shoupai);
  const guoshi = Majiang.Util.xiangting_guoshi(shoupai);
  let waits = "-";
  if (!drawn && Majiang.Util.xiangting(shoupai) === 0) {
    waits = Majiang.Util.tingpai(shoupai).map((t) => kindNo(t)).sort((a, b) => a - b).join(" ");
  }
  lines.push([
    ours(tiles), calls.map((c) => c.ours).join(" "), drawn ? ours([drawn]) : "", normal,
    calls.length ? "x" : qidui, calls.length ? "x" : guoshi, waits,
  ].join(";"));
}
fs.writeFileSync(__dirname + "/shanten_fixtures.txt", lines.join("\n") + "\n");
console.log(`${lines.length} hands written`);
