// A readable listing of laid-out pages: every item with its kind, place,
// size, line height and gap, and its letter or tag. The text is CP932 like
// everything the engine holds.
#pragma once

#include <string>
#include <vector>

#include "script/script_file.h"
#include "text/text_item.h"

std::string DumpTextItems(const std::vector<ZTextItem>& items);

// Every text line of a loaded scenario laid out in an area width pixels
// wide, with the keywords ($TKY pairs), markup characters ($TMC triples)
// and default format ($TDF) the file defines.
std::string DumpTextScenario(ZScriptFile& file, int width);
