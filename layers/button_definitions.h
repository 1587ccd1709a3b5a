// The button lines every button-making definition file shares (numbers
// read in tuples, the first of each a button number):
//   #BPS b, x, y        position            #BDO b   checked
//   #BAB b, w, h        hit box             #BDD b   disabled
//   #BAG b, cell        box of a cell       #BDH b   hidden
//   #BAR b, cell        a cell's region     #BDR b   no result on a click
//   #BNP b, 4 images    unchecked states    #BTR b, mode   fit mode
//   #BSP b, 7 images    every state         #BDM b, dx, dy cursor point
//   #BNS b, 2 sounds    focus, press        #BSS b, 4 sounds
//   #BNF b, up, down, left, right   links (b < 0: the common ones)
//   #BNE b, the same and the four diagonals
//   #BCI b, left, top, right, bottom, flag, a, b, c   choice item
//   #BCP sound, #BOP sound   cancel and outside click on
#pragma once

#include <vector>

#include "layers/button_info.h"

class ZScriptFile;

// The index of the record with that number; -2 for a negative number, -1
// when no record has it.
int FindButtonInfo(const std::vector<ZButtonInfo>& buttons, int number);

// Fills the records (made by the caller with their numbers) and the common
// settings, key after key. A button number no record has, or a negative one
// where none is allowed, ends the reading after an error line; so does an
// incomplete tuple.
void ReadButtonDefinitions(ZScriptFile& file, std::vector<ZButtonInfo>& buttons, ZButtonCommonInfo& common);
