// A readable listing of a script or definition file as the reader stores
// it: every line with its source line number, code and postfix arguments,
// the definition lines, the labels, and the report lines loading raised.
// The text is CP932 like everything the engine holds.
#pragma once

#include <string>
#include <vector>

#include "script/script_file.h"

std::string DumpScriptFile(const ZScriptFile& file, const std::vector<std::string>& reportLines);
