// The block search must find what the byte-by-byte search finds, for every start, on texts
// dense and sparse in marked bytes, with pairs split across block edges and at the text's end.
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quellin {
namespace {

template <std::size_t A, std::size_t L, std::size_t N>
void ExpectPathsAgree(const ByteMarks<A, L, N>& marks, std::string_view alphabet) {
  std::mt19937 random(12);
  for (int round = 0; round < 400; ++round) {
    std::string text(random() % 70, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (std::size_t at = 0; at <= text.size(); ++at) {
      const std::size_t expected = marks.NextInScalar(text, at);
      ASSERT_EQ(marks.NextIn(text, at), expected) << "text \"" << text << "\" from " << at;
#if defined(__SSE2__)
      ASSERT_EQ(marks.NextInBlocks(text, at), expected) << "text \"" << text << "\" from " << at;
#endif
    }
  }
}

TEST(ByteMarks, BlocksFindWhatScalarFinds) {
  // Mostly plain bytes, so that whole blocks pass without a hit.
  const std::string sparse = std::string(40, 'x') + "<%>\"\t \r\n";
  const std::string dense = "<%>=\" \t\r\nenENx";
  for (const std::string& alphabet : {sparse, dense}) {
    SCOPED_TRACE(alphabet);
    ExpectPathsAgree(ByteMarks<2, 0, 0>({'\r', '\n'}, {}, {}), alphabet);
    ExpectPathsAgree(ByteMarks<0, 2, 2>({}, {'<', '%'}, {'%', '>'}), alphabet);
    ExpectPathsAgree(ByteMarks<4, 1, 1>({'<', '>', '"', '\''}, {'%'}, {'>'}), alphabet);
    ExpectPathsAgree(ByteMarks<5, 1, 2>({'"', '\t', '\xB3', '<', '%'}, {' '}, {' ', '\t'}),
                     alphabet);
    ExpectPathsAgree(ByteMarks<2, 2, 2>({'\0', '\r'}, {'e', 'E'}, {'n', 'N'}), alphabet);
  }
}

// Bytes above 127 compare as the same bytes in both paths (the blocks compare signed lanes).
TEST(ByteMarks, HighBytes) {
  const ByteMarks<1, 1, 1> marks({'\xB3'}, {'\xC2'}, {'\xB3'});
  const std::string text = std::string(20, '\xC3') + "\xC2\xB3" + std::string(20, '\xB3');
  EXPECT_EQ(marks.NextIn(text, 0), 20u);
  EXPECT_EQ(marks.NextIn(text, 21), 21u);
  EXPECT_EQ(marks.NextIn(std::string(33, '\xC2'), 0), 33u);
}

}  // namespace
}  // namespace quellin
