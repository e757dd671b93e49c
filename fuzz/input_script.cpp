// The --input replay script, as the desktop runner reads it.
#include "platform/render/input_script.h"

#include <sstream>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(fuzz::Text(data, size)));
  std::string error;
  (void)platform::ParseInputScript(in, error);
  return 0;
}
