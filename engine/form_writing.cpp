#include "form_writing.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text_primitives.h"
#include "upper_table.h"

namespace quellin {

namespace {

// What a byte of code becomes in a form: one byte, or with spaced brackets two for a bracket,
// its mark before a "<" or "(" and after a ">"; a quote has no piece (length 0).
struct FormPiece {
  std::array<char, 2> bytes;
  std::uint8_t length;
  std::uint8_t unused = 0;  // four bytes a piece index faster than three
};

using FormPieces = std::array<FormPiece, 256>;

// Built at compile time: keyword lists are normalised while static objects are set up.
constexpr FormPieces MakeFormPieces(bool spaced_brackets) {
  FormPieces pieces{};
  for (int c = 0; c < 256; ++c) {
    const char form = c == ' ' ? kBoundary : static_cast<char>(kUpperTable[c]);
    pieces[c] = {{form, 0}, 1, 0};
  }
  pieces['"'] = {{0, 0}, 0, 0};
  if (spaced_brackets) {
    pieces['<'] = {{kBoundary, '<'}, 2, 0};
    pieces['('] = {{kBoundary, '('}, 2, 0};
    pieces['>'] = {{'>', kBoundary}, 2, 0};
  }
  return pieces;
}

constexpr FormPieces kSpacedPieces = MakeFormPieces(true);
constexpr FormPieces kPlainPieces = MakeFormPieces(false);

const FormPiece* PiecesFor(bool spaced_brackets) {
  return spaced_brackets ? kSpacedPieces.data() : kPlainPieces.data();
}

// Where a byte-by-byte stretch ended: the code's next byte, and the form's end.
struct Written {
  std::size_t next;
  char* end;
};

// Writes the form of the code from i on at `write`, byte by byte, until at least `end`: past it
// when a literal runs on beyond it.
Written WriteBytes(std::string_view code, std::size_t i, std::size_t end, const FormPiece* pieces,
                   char* const out, char* write) {
  for (; i < end; ++i) {
    // Branches on the length, which mostly go the same way, keep each write's place from
    // waiting for a table load.
    const FormPiece& piece = pieces[static_cast<unsigned char>(code[i])];
    if (piece.length == 1) {
      *write++ = piece.bytes[0];
    } else if (piece.length == 2) {
      std::memcpy(write, piece.bytes.data(), 2);
      write += 2;
    } else {
      const std::size_t close = code.find('"', i + 1);
      if (close != std::string_view::npos) {
        i = close;
      } else {
        write = std::copy(out, write, write);
      }
    }
  }
  return {i, write};
}

}  // namespace

char* WriteFormScalar(std::string_view code, bool spaced_brackets, char* const out) {
  const FormPiece* const pieces = PiecesFor(spaced_brackets);
  return WriteBytes(code, 0, code.size(), pieces, out, out).end;
}

#if defined(__SSE2__)
// Measured on typical pages and on text packed with brackets or quotes.
constexpr std::size_t kBytesAfterStop = 64;

namespace {

// The form of blocks of one spaced bracket repeated, from the block at i on, as long as they
// last: sixteen times the bracket's two bytes each, so that brackets standing packed cost
// less than a block of letters. Returns the form's end; i becomes the first byte not written.
char* WriteRepeatedPairs(std::string_view code, std::size_t& i, const FormPiece& piece,
                         char* write) {
  const __m128i pairs =
      _mm_unpacklo_epi8(_mm_set1_epi8(piece.bytes[0]), _mm_set1_epi8(piece.bytes[1]));
  const __m128i bracket = _mm_set1_epi8(code[i]);
  do {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(write), pairs);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(write + 16), pairs);
    write += 32;
    i += 16;
  } while (i + 16 <= code.size() &&
           _mm_movemask_epi8(_mm_cmpeq_epi8(
               _mm_loadu_si128(reinterpret_cast<const __m128i*>(code.data() + i)), bracket)) ==
               0xFFFF);
  return write;
}

}  // namespace

// A block is written whole, then kept up to its first byte that needs the table or a literal:
// a byte above 127, a quote, or a spaced bracket. From there on, the bytes go through
// the table for a while.
char* WriteFormBlocks(std::string_view code, bool spaced_brackets, char* const out) {
  const FormPiece* const pieces = PiecesFor(spaced_brackets);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i open = _mm_set1_epi8(spaced_brackets ? '<' : '"');
  const __m128i paren = _mm_set1_epi8(spaced_brackets ? '(' : '"');
  const __m128i close = _mm_set1_epi8(spaced_brackets ? '>' : '"');
  const __m128i before_a = _mm_set1_epi8('a' - 1);
  const __m128i after_z = _mm_set1_epi8('z' + 1);
  const __m128i case_bit = _mm_set1_epi8(0x20);
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i mark = _mm_set1_epi8(kBoundary);
  char* write = out;
  std::size_t i = 0;
  while (i + 16 <= code.size()) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(code.data() + i));
    const __m128i special =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, open)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, paren), _mm_cmpeq_epi8(bytes, close)));
    const __m128i lower =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, before_a), _mm_cmplt_epi8(bytes, after_z));
    const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, case_bit));
    const __m128i blanks = _mm_cmpeq_epi8(bytes, blank);
    const __m128i form = _mm_or_si128(_mm_and_si128(blanks, mark), _mm_andnot_si128(blanks, upper));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(write), form);
    // The sign bit marks the bytes above 127.
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(special)) |
                           static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if (stops == 0) {
      write += 16;
      i += 16;
      continue;
    }
    if (const FormPiece& piece = pieces[static_cast<unsigned char>(code[i])];
        piece.length == 2 &&
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(code[i]))) == 0xFFFF) {
      write = WriteRepeatedPairs(code, i, piece, write);
      continue;
    }
    // The rest of the block and a few more byte by byte: where such bytes stand packed,
    // trying a block again at once would cost more than the table.
    const std::size_t block_end = std::min(i + kBytesAfterStop, code.size());
    const std::size_t kept = static_cast<std::size_t>(std::countr_zero(stops));
    const Written written = WriteBytes(code, i + kept, block_end, pieces, out, write + kept);
    i = written.next;
    write = written.end;
  }
  return WriteBytes(code, i, code.size(), pieces, out, write).end;
}
#endif

char* WriteForm(std::string_view code, bool spaced_brackets, char* const out) {
#if defined(__SSE2__)
  // Most code is shorter than a block.
  if (code.size() < 16) return WriteFormScalar(code, spaced_brackets, out);
  return WriteFormBlocks(code, spaced_brackets, out);
#else
  return WriteFormScalar(code, spaced_brackets, out);
#endif
}

}  // namespace quellin
