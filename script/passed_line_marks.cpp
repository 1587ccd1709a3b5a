/*
 * Holds the installed marks object by plain pointer and never deletes it.
 */
#include "script/passed_line_marks.h"

namespace {
ZPassedLineMarks* g_Marks = nullptr;
}  // namespace

void SetPassedLineMarks(ZPassedLineMarks* marks) { g_Marks = marks; }
ZPassedLineMarks* GetPassedLineMarks() { return g_Marks; }
