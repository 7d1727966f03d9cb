#include "script_line_form.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "short_block.h"

namespace quellin {

#if defined(__SSE2__)
namespace {

constexpr std::size_t kShortLine = 32;
// Measured: a few bytes cost less one at a time than copied into blocks.
constexpr std::size_t kFewestInBlocks = 4;

// What two blocks of a padded copy tell: bit k stands for byte k of the line.
struct ShortLineBits {
  std::uint32_t quotes = 0;
  std::uint32_t comment_marks = 0;  // apostrophes, and R or r before E or e
  std::uint32_t openings = 0;       // "<" and "(": a mark goes before them in a signature
  std::uint32_t closings = 0;       // ">": a mark goes after it
  std::uint32_t high = 0;           // bytes above 127
  std::uint32_t blanks = 0;         // marks in the plain form
  std::uint32_t colons = 0;
};

// The marks of a plain signature of the line's first bytes: one before them, one for each
// blank among them, one after them.
std::uint64_t PlainMarks(std::uint64_t blanks, std::size_t length) {
  const std::uint64_t in_code = (std::uint64_t{1} << length) - 1;
  return 1 | ((blanks & in_code) << 1) | (std::uint64_t{1} << (length + 1));
}

std::uint32_t Bits(__m128i hits) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
}

__m128i AnyOf(__m128i bytes, char a, char b) {
  return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)),
                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b)));
}

// The signature's form of sixteen plain bytes: capitals, and marks for blanks.
__m128i PlainForm(__m128i bytes) {
  const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                      _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
  const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
  const __m128i blanks = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
  return _mm_or_si128(_mm_and_si128(blanks, _mm_set1_epi8(kBoundary)),
                      _mm_andnot_si128(blanks, upper));
}

// The signature's form of one plain byte, as PlainForm gives it.
char PlainByteForm(char c) {
  if (c == ' ') return kBoundary;
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

// Whether a byte may start a comment or literal, or is not plain in a signature.
bool StopsPlainForm(char c) {
  return c == '"' || c == '\'' || (c | 0x20) == 'r' || c == '<' || c == '(' || c == '>' ||
         static_cast<unsigned char>(c) > 127;
}

// A line of a few bytes (glued code such as "<% x %>" leaves one) is read byte by byte: when
// none may start a comment or literal or stops the plain form, it has no comment and its
// signature is its plain form.
ScriptLineForm ReadFewBytes(std::string_view line, SignatureBuffer& buffer) {
  for (const char c : line) {
    if (StopsPlainForm(c)) return ReadScriptLineInParts(line, buffer);
  }
  char* const out = buffer.Room(kFewestInBlocks + 2 + kSignaturePadding);
  out[0] = kBoundary;
  std::uint64_t blanks = 0;
  bool colon = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    out[at + 1] = PlainByteForm(line[at]);
    blanks |= std::uint64_t{line[at] == ' '} << at;
    colon |= line[at] == ':';
  }
  return {line.size(), ClosedSignature(out, out + 1 + line.size()), PlainMarks(blanks, line.size()),
          colon};
}

// A short line as two blocks padded with zero, and the same moved on by one byte (for the
// byte after each). Put together in registers: a block read back from a copy just written
// waits until the copy has left the store buffer, which costs more than the rest of the line.
struct LineBlocks {
  __m128i bytes[2];
  __m128i next[2];
};

LineBlocks LineBlocksOf(std::string_view line) {
  const __m128i first = LoadUpTo16(line.data(), line.size());
  const __m128i second =
      line.size() > 16 ? LoadUpTo16(line.data() + 16, line.size() - 16) : _mm_setzero_si128();
  return {{first, second},
          {_mm_or_si128(_mm_srli_si128(first, 1), _mm_slli_si128(second, 15)),
           _mm_srli_si128(second, 1)}};
}

// A plain signature is written in whole blocks from its start: the first mark, the form of
// the code, the closing mark, then zeros. A block is read back soonest from a single write.
constexpr std::size_t kSignatureBlocks = 4;

// Writes the signature of the first `length` bytes of the plain forms at out.
void WritePlainSignature(char* out, const __m128i (&forms)[2], std::size_t length) {
  const __m128i mark = _mm_set1_epi8(kBoundary);
  const __m128i blocks[kSignatureBlocks] = {
      _mm_slli_si128(forms[0], 1),
      _mm_or_si128(_mm_srli_si128(forms[0], 15), _mm_slli_si128(forms[1], 1)),
      _mm_srli_si128(forms[1], 15), _mm_setzero_si128()};
  const auto closing = static_cast<char>(length + 1);
  for (std::size_t k = 0; k < kSignatureBlocks; ++k) {
    const __m128i places =
        _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                     _mm_set1_epi8(static_cast<char>(16 * k)));
    const __m128i kept = _mm_cmplt_epi8(places, _mm_set1_epi8(closing));
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(places, _mm_set1_epi8(closing)),
                                       _mm_cmpeq_epi8(places, _mm_setzero_si128()));
    const __m128i block = _mm_or_si128(_mm_and_si128(kept, blocks[k]), _mm_and_si128(marks, mark));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k), block);
  }
}

// The signature of a short line's code that holds literals or brackets, and its marks.
struct PiecedSignature {
  std::string_view signature;
  std::uint64_t marks;
};

// Bit k of `bits` as bit `place + k`, for bits that fit; a signature that long has no marks.
std::uint64_t MarksFrom(std::uint64_t bits, std::size_t place) {
  return place < kMarkBitsLongest ? bits << place : 0;
}

// The most a pieced signature's writing reaches: the first mark, two bytes for each byte of
// code, a block written whole past the last piece, the closing mark and the padding.
constexpr std::size_t kPiecedRoom = 1 + 2 * kShortLine + 2 * 16 + 1 + kSignaturePadding;

// The code before `comment` (a line of at most 32 bytes) is written piece by piece: each plain
// stretch as blocks of its plain form, read where it stands; the bytes of left_out (the
// literals with their quotes) not at all; each bracket with its mark.
PiecedSignature WritePiecedSignature(std::string_view line, std::size_t comment,
                                     const ShortLineBits& bits, std::uint32_t left_out,
                                     SignatureBuffer& buffer) {
  const std::uint32_t openings = bits.openings & ~left_out;
  const std::uint32_t closings = bits.closings & ~left_out;
  const std::uint32_t pieces_end = left_out | openings | closings;
  char* const out = buffer.Room(kPiecedRoom);
  out[0] = kBoundary;
  std::size_t written = 1;
  std::uint64_t marks = 1;
  for (std::size_t at = 0; at < comment;) {
    const std::uint32_t ahead = pieces_end >> at;
    const std::size_t plain = std::min(
        ahead == 0 ? comment : static_cast<std::size_t>(std::countr_zero(ahead)), comment - at);
    if (plain > 0) {
      const __m128i first = LoadUpTo16(line.data() + at, std::min<std::size_t>(plain, 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), PlainForm(first));
      if (plain > 16) {
        const __m128i second = LoadUpTo16(line.data() + at + 16, plain - 16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written + 16), PlainForm(second));
      }
      const std::uint64_t in_piece = (std::uint64_t{1} << plain) - 1;
      marks |= MarksFrom((bits.blanks >> at) & in_piece, written);
      written += plain;
      at += plain;
      if (at == comment) break;
    }
    if (((left_out >> at) & 1) != 0) {
      at += static_cast<std::size_t>(std::countr_one(left_out >> at));
    } else if (((closings >> at) & 1) != 0) {
      out[written] = '>';
      out[written + 1] = kBoundary;
      marks |= MarksFrom(2, written);
      written += 2;
      ++at;
    } else {
      out[written] = kBoundary;
      out[written + 1] = line[at];
      marks |= MarksFrom(1, written);
      written += 2;
      ++at;
    }
  }
  const std::string_view signature = ClosedSignature(out, out + written);
  marks |= MarksFrom(1, written);
  return {signature, signature.size() <= kMarkBitsLongest ? marks : 0};
}

}  // namespace

ScriptLineForm ReadScriptLineBlocks(std::string_view line, SignatureBuffer& buffer) {
  if (line.size() < kFewestInBlocks) return ReadFewBytes(line, buffer);
  if (line.size() > kShortLine) return ReadScriptLineInParts(line, buffer);
  const LineBlocks blocks = LineBlocksOf(line);
  ShortLineBits bits;
  __m128i forms[2] = {};
  // A line of sixteen bytes or fewer is in the first block; the second would add nothing.
  const int halves = line.size() <= 16 ? 1 : 2;
  for (int half = 0; half < halves; ++half) {
    const __m128i bytes = blocks.bytes[half];
    const __m128i next = blocks.next[half];
    // With the bit 0x20 set, R and r give r, and E and e give e.
    const __m128i case_bit = _mm_set1_epi8(0x20);
    const __m128i rem =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(bytes, case_bit), _mm_set1_epi8('r')),
                      _mm_cmpeq_epi8(_mm_or_si128(next, case_bit), _mm_set1_epi8('e')));
    const __m128i apostrophes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\''));
    const int shift = 16 * half;
    bits.quotes |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))) << shift;
    bits.comment_marks |= Bits(_mm_or_si128(rem, apostrophes)) << shift;
    bits.openings |= Bits(AnyOf(bytes, '<', '(')) << shift;
    bits.closings |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))) << shift;
    // The sign bit marks the bytes above 127.
    bits.high |= Bits(bytes) << shift;
    bits.blanks |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))) << shift;
    bits.colons |= Bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(':'))) << shift;
    forms[half] = PlainForm(bytes);
  }
  // Bit k of inside is set when byte k stands inside a literal (its opening quote counts in).
  std::uint32_t inside = bits.quotes;
  // Written out: the compiler keeps such a loop a loop.
  inside ^= inside << 1;
  inside ^= inside << 2;
  inside ^= inside << 4;
  inside ^= inside << 8;
  inside ^= inside << 16;
  std::size_t comment = line.size();
  for (std::uint32_t marks = bits.comment_marks & ~inside; marks != 0; marks &= marks - 1) {
    const auto at = static_cast<std::size_t>(std::countr_zero(marks));
    if (at < line.size() && StartsCommentAt(line, at)) {
      comment = at;
      break;
    }
  }
  const std::uint32_t in_code =
      comment >= kShortLine ? ~std::uint32_t{0} : (std::uint32_t{1} << comment) - 1;
  const bool colon = (bits.colons & in_code) != 0;
  if (((bits.quotes | bits.openings | bits.closings | bits.high) & in_code) != 0) {
    // A literal left open at the code's end, or a byte above 127 outside literals, is read
    // as the parts read it.
    const std::uint32_t left_out = (inside | bits.quotes) & in_code;
    if (((inside >> (comment - 1)) & 1) != 0 || (bits.high & in_code & ~left_out) != 0) {
      const std::string_view signature = CodeSignature(line.substr(0, comment), buffer);
      return {comment, signature, MarksOf(signature), colon};
    }
    const PiecedSignature pieced = WritePiecedSignature(line, comment, bits, left_out, buffer);
    return {comment, pieced.signature, pieced.marks, colon};
  }
  char* const out = buffer.Room(kSignatureBlocks * 16);
  WritePlainSignature(out, forms, comment);
  return {comment, std::string_view(out, comment + 2), PlainMarks(bits.blanks, comment), colon};
}
#endif

}  // namespace quellin
