// The block search for a comment must find what the byte-by-byte search finds: quotes dense and
// sparse, REM in any case and inside words, R-E pairs across block edges.
#include "comment_start.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;

TEST(CommentStart, BlocksFindWhatScalarFinds) {
  // Mostly plain bytes, so that whole blocks pass, or stretches of several blocks; or packed
  // with the bytes that matter.
  const std::string rare = std::string(300, 'x') + "\"'RrEeMm _";
  const std::string sparse = std::string(30, 'x') + "\"'RrEeMm _";
  const std::string dense = "\"\"\"'RrEeMm _x";
  std::mt19937 random(5);
  for (const std::string& alphabet : {rare, sparse, dense}) {
    for (int round = 0; round < 4000; ++round) {
      std::string line(random() % 160, ' ');
      for (char& c : line) c = alphabet[random() % alphabet.size()];
      const std::size_t expected = CommentStartScalar(line);
      ASSERT_EQ(CommentStart(line), expected) << CLiteral(line);
#if defined(__SSE2__)
      ASSERT_EQ(CommentStartBlocks(line), expected) << CLiteral(line);
#endif
    }
  }
}

}  // namespace
}  // namespace quellin
