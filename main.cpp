// zvn [PROGRAM]: plays the game whose program file is PROGRAM.
#include "engine/program_main.h"

int main(int argc, char** argv) { return ZvnMain(argc, argv); }
