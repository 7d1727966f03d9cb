// The copy without a library call must copy exactly the bytes asked for, at every length
// around its word sizes, and write nothing beside them.
#include "short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace quellin {
namespace {

TEST(ShortCopy, CopiesExactlyTheBytesAskedFor) {
  std::string source(80, ' ');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 50);
  for (std::size_t length = 0; length <= 70; ++length) {
    std::string target(90, '.');
    CopyShort(target.data() + 5, source.data() + 3, length);
    const std::string expected =
        std::string(5, '.') + source.substr(3, length) + std::string(85 - length, '.');
    ASSERT_EQ(target, expected) << length;
  }
}

}  // namespace
}  // namespace quellin
