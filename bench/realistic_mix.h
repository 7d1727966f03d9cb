// Text like the pages and scripts people bring to a beautifier, for the benchmarks: legacy
// Classic ASP pages (forms, tables filled in recordset loops, Select Case, Subs and Functions,
// includes, Response.Write with concatenation, SQL strings continued with "& _", comments of
// every kind, indented by hand or carelessly) and plain VBScript files of the same kind. Their
// statistics are those of real code (mix_statistics.h measures them); the typical mix of
// make_inputs.sh, far more repetitive, stays beside it as the repetitive case.
//
// Deterministic: the same size and key give the same bytes with every compiler and machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quellin::bench {

inline constexpr std::uint64_t kRealisticKey = 20270115;

// One page of Classic ASP, or one VBScript file, lines ending in CR LF.
std::string RealisticAspPage(std::uint64_t key);
std::string RealisticVbsFile(std::uint64_t key);

// Whole pages (files) one after another until the text holds at least `size` bytes.
std::string RealisticAspMix(std::size_t size, std::uint64_t key = kRealisticKey);
std::string RealisticVbsMix(std::size_t size, std::uint64_t key = kRealisticKey);

}  // namespace quellin::bench
