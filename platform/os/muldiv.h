// a * b / c as Windows computes it: the 64-bit product divided and rounded
// to the nearest integer, halves away from zero; -1 when c is 0 or the
// result does not fit in an int.
#pragma once

int MulDiv(int a, int b, int c);
