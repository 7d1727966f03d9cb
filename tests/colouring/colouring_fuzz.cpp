// Feeds the page colouring the documents the tests know (the engine's table rows, the
// generated typical, damaged and tricky pages, and any files named) and a random stream of
// edits into each, and checks after every edit that each byte has a style and that colouring
// from the changed line gives what colouring the whole text gives. Built with the sanitizers
// it also finds any undefined step the colouring takes.
//
//   colouring_fuzz --table FILE [--rounds N | --seconds N] [--key N] [PAGE...]
//
// A round colours each document and edits it; --seconds repeats rounds, with new keys, until
// that time has passed. Exit status 1 on the first fault, which is printed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "coloured_document.h"
#include "document_maker.h"
#include "edit_stream.h"
#include "table_rows.h"

namespace {

using quellin::testing::ColouredDocument;
using quellin::testing::DocumentMaker;
using quellin::testing::EditStream;

constexpr int kEditsPerDocument = 40;
constexpr std::size_t kLongestEditedSlice = 16 * 1024;

struct Options {
  std::string table;
  long rounds = 1;
  long seconds = 0;
  std::uint32_t key = 1;
  std::vector<std::string> pages;
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "colouring_fuzz: %s\nusage: colouring_fuzz --table FILE [--rounds N | --seconds N] "
               "[--key N] [PAGE...]\n",
               why);
  std::exit(2);
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    const bool has_value = k + 1 < argc;
    if (argument == "--table" && has_value) {
      options.table = argv[++k];
    } else if (argument == "--rounds" && has_value) {
      options.rounds = std::atol(argv[++k]);
    } else if (argument == "--seconds" && has_value) {
      options.seconds = std::atol(argv[++k]);
    } else if (argument == "--key" && has_value) {
      options.key = static_cast<std::uint32_t>(std::atol(argv[++k]));
    } else if (argument.starts_with("--")) {
      Usage("unknown option or missing value");
    } else {
      options.pages.emplace_back(argument);
    }
  }
  if (options.table.empty()) Usage("--table is required");
  return options;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "colouring_fuzz: cannot read '%s'\n", path.c_str());
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A named page is coloured whole, and a random slice of it is edited: whole pages of
// megabytes would make each check, a colouring of the whole text, too slow to edit often.
class Round {
 public:
  explicit Round(std::uint32_t key) : edits_(key), maker_(key), rng_(key) {}

  bool Check(const std::string& what, std::string text) {
    ColouredDocument document(std::move(text));
    std::string fault = document.Fault();
    if (fault.empty()) fault = edits_.Run(document, kEditsPerDocument);
    if (fault.empty()) return true;
    std::fprintf(stderr, "colouring_fuzz: %s: %s\n", what.c_str(), fault.c_str());
    return false;
  }

  bool CheckPage(const std::string& path, const std::string& page) {
    if (!ColouredDocument(page).Fault().empty()) return Check(path, page);
    const std::size_t at = page.empty() ? 0 : rng_() % page.size();
    return Check(path + " (a slice)", page.substr(at, kLongestEditedSlice));
  }

  bool Generated() {
    return Check("a typical page", maker_.TypicalPage()) &&
           Check("a damaged page", maker_.DamagedPage()) &&
           Check("tricky fragments", maker_.Tricky(40));
  }

 private:
  EditStream edits_;
  DocumentMaker maker_;
  std::mt19937 rng_;
};

}  // namespace

int main(int argc, char** argv) try {
  const Options options = ReadOptions(argc, argv);
  const std::vector<std::string> rows = quellin::testing::TableRowDocuments(options.table);
  std::vector<std::string> pages;
  for (const std::string& path : options.pages) pages.push_back(ReadFile(path));

  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
  long round = 0;
  for (; round < options.rounds || elapsed() < std::chrono::seconds(options.seconds); ++round) {
    Round checks(options.key + static_cast<std::uint32_t>(round));
    for (const std::string& row : rows) {
      if (!checks.Check("a table row", row)) return 1;
    }
    for (std::size_t k = 0; k < pages.size(); ++k) {
      if (!checks.CheckPage(options.pages[k], pages[k])) return 1;
    }
    if (!checks.Generated()) return 1;
  }
  std::printf("colouring_fuzz: %ld rounds, %zu table rows and %zu pages each, no fault\n", round,
              rows.size(), pages.size());
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "colouring_fuzz: %s\n", error.what());
  return 2;
}
