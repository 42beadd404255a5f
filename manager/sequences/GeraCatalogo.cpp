// nimbral-catalogo <folder>: writes the command-sequence tool's eleven catalogue files, made from
// the command table, into the program folder at build time.
#include <cstdio>
#include <string>

#include "manager/sequences/Catalogo.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nimbral-catalogo <folder>\n");
    return 2;
  }
  std::string pasta = argv[1];
  if (pasta.back() != '/') pasta += '/';
  if (!nimbral::GravaCatalogo(pasta)) {
    std::fprintf(stderr, "nimbral-catalogo: cannot write into %s\n", pasta.c_str());
    return 1;
  }
  return 0;
}
