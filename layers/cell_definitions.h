// The cell lines every cell-based definition file shares:
//   $CGF  image names (load options allowed), relative to the file's folder
//   #DIV  first cell, image, x, y, w, h, columns, rows   a grid of cells
//   #UNT  first cell, image, columns, rows               the whole image in equal cells
//   #RNG  cell, image, left, top, right, bottom          one rectangle
//   #ALL  cell, image                                    the whole image
//   #EFC  cell, w, h, effect, parameter, c1, c2, c3      an effect cell
//   #POS  cell, x, y                                     a draw offset
//   #SFT  first cell, count, x, y                        one offset for a run
//   #ALN  first cell, count, hmode, vmode, x, y          an anchored offset for a run
#pragma once

#include <cstdint>

class ZCellControl;
class ZScriptFile;

// Builds the cells of the file's lines into a fresh control, then `extra`
// empty cells behind them. An incomplete tuple ends the loading where it
// stands; an entry naming no image, no valid run of cells or a cell
// outside the control gets an error line and is skipped.
void LoadCellDefinitions(ZScriptFile& file, ZCellControl& cells, int extra);

// The colour an effect cell of #EFC keeps: RGB for the fill, add and
// subtract effects, hue, saturation + 100 and lightness + 100 for HSL, 0
// for the others.
uint32_t MakeEffectColour(int effect, int parameter, int c1, int c2, int c3);
