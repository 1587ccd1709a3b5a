// The persistent variables: the variable declarations of the boot
// definition file (a pre-pass over its command lines) and the game scope
// kept in the "SGV" file across runs.
#pragma once

class ZGamePaths;
class ZVariableManager;

// The pre-pass runs the first 999 lines; a declaration after them is
// reported and not carried out. Without CDW or CDG lines (or without a
// boot file) the SGV name is emptied, so no file is read or written in
// this run. A damaged SGV file
// is refused whole (reported) and the declared values stay.
void LoadSystemFile(ZGamePaths& paths, ZVariableManager& vars, bool debug);
void SaveSystemFile(const ZGamePaths& paths, const ZVariableManager& vars, bool debug);
