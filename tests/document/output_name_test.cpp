// Where a result is saved beside its input.
#include "output_name.h"

#include <gtest/gtest.h>

namespace quellin {
namespace {

TEST(OutputPathTest, PutsBeautifiedBeforeTheNamePart) {
  EXPECT_EQ(OutputPathOf("default.asp"), "beautified default.asp");
  EXPECT_EQ(OutputPathOf("web/default.asp"), "web/beautified default.asp");
  EXPECT_EQ(OutputPathOf("/srv/my web/beautified a.asp"),
            "/srv/my web/beautified beautified a.asp");
  EXPECT_EQ(OutputPathOf("./a b.htm"), "./beautified a b.htm");
}

}  // namespace
}  // namespace quellin
