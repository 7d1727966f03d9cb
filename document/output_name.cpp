#include "output_name.h"

namespace quellin {

std::string OutputPathOf(std::string_view input_path) {
  const std::size_t name_start = input_path.rfind('/') + 1;  // 0 when there is no folder
  return std::string(input_path.substr(0, name_start)) + "beautified " +
         std::string(input_path.substr(name_start));
}

}  // namespace quellin
