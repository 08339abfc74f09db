// The arguments arrive as the bytes the shell gave, which are UTF-8 on any system esplay plays on.
#include "esplay/esplay.h"

int main(int argc, char** argv) {
  return esplay::RunEsplay(std::vector<std::string>(argv + 1, argv + argc));
}
