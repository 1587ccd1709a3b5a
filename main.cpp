// zvn PROGRAM: plays the game whose program file is PROGRAM.
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "zvn: the engine application is not built yet; nothing to play.\n");
  return 0;
}
