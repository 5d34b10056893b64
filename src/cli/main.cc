// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include <cstdio>

int main() {
  std::puts("solva-cli: not built yet");
  return 2;
}
