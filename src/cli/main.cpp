#include <iostream>
#include <string>
#include <vector>

#include "cli/uCli.h"
#include "platform/uMemory.h"

int main(int argc, char** argv) {
  RetainFreedMemory();
  std::vector<std::string> args(argv + 1, argv + argc);
  xCliContext context{std::cin, std::cout, std::cerr};
  return RunDorvik(args, context);
}
