// The processor feature level that picks the picture planes' implementation:
// 1 no CPUID, 2 no MMX, 3 MMX without conditional moves, 4 MMX and CMOV.
#pragma once

// Every machine reports 4 so that all of them draw the same pixels.
int GetCpuLevel();

// Tests select the plain implementation with this; 0 restores the real level.
void ForceCpuLevel(int level);
