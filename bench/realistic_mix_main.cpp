// realistic_mix: writes the realistic mix for the whole-process benchmarks, and prints the
// statistics of any text beside those of real code.
//
//   realistic_mix write FOLDER   realistic-{1,4,8,64}.asp, realistic-8.vbs and
//                                realistic-pages/ (6,000 small pages in 60 folders)
//   realistic_mix stats FILE...  each file's statistics; exit status 1 when one is outside
//                                the range of real code
//   realistic_mix check          the statistics of the generated mixes; exit status 1 when
//                                one is outside the range of real code
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "mix_statistics.h"
#include "realistic_mix.h"

namespace {

using quellin::bench::kRealisticKey;
namespace fs = std::filesystem;

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr int kSmallPages = 6000;
constexpr int kSmallPageFolders = 60;

bool WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file.flush()) return true;
  std::fprintf(stderr, "realistic_mix: %s: cannot write\n", path.c_str());
  return false;
}

int Write(const fs::path& folder) {
  fs::create_directories(folder);
  for (std::size_t megabytes : {1, 4, 8, 64}) {
    const fs::path path = folder / ("realistic-" + std::to_string(megabytes) + ".asp");
    if (!WriteFile(path, quellin::bench::RealisticAspMix(megabytes * kMegabyte))) return 1;
  }
  if (!WriteFile(folder / "realistic-8.vbs", quellin::bench::RealisticVbsMix(8 * kMegabyte))) {
    return 1;
  }
  const fs::path pages = folder / "realistic-pages";
  for (int k = 0; k < kSmallPages; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "site%02d", k % kSmallPageFolders);
    fs::create_directories(pages / name);
    std::snprintf(name, sizeof name, "site%02d/page%04d.asp", k % kSmallPageFolders, k);
    if (!WriteFile(pages / name, quellin::bench::RealisticAspPage(kRealisticKey + k))) return 1;
  }
  return 0;
}

// The statistics as a table; true when each is in the range of real code.
bool Print(std::string_view title, std::string_view text, bool asp) {
  const quellin::bench::MixStatistics statistics = quellin::bench::StatisticsOf(text);
  std::printf("%.*s: %zu bytes, %zu lines\n", static_cast<int>(title.size()), title.data(),
              text.size(), statistics.lines);
  bool within = true;
  for (const auto& row : quellin::bench::AgainstRealCode(statistics, asp)) {
    const bool share = row.high <= 1;
    const double scale = share ? 100 : 1;
    std::printf("  %-34s %7.1f%s  (real code: %.0f-%.0f%s)%s\n", row.name.c_str(),
                row.value * scale, share ? "%" : "", row.low * scale, row.high * scale,
                share ? "%" : "", row.Within() ? "" : "  OUTSIDE");
    within = within && row.Within();
  }
  return within;
}

int Stats(int count, char** files) {
  bool within = true;
  for (int i = 0; i < count; ++i) {
    std::ifstream file(files[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "realistic_mix: %s: cannot read\n", files[i]);
      return 2;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string_view name = files[i];
    within = Print(name, bytes.str(), !name.ends_with(".vbs")) && within;
  }
  return within ? 0 : 1;
}

int Check() {
  const bool asp = Print("realistic ASP mix, 8 MB", quellin::bench::RealisticAspMix(8 * kMegabyte), true);
  const bool vbs = Print("realistic VBScript mix, 8 MB", quellin::bench::RealisticVbsMix(8 * kMegabyte), false);
  return asp && vbs ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "write" && argc == 3) return Write(argv[2]);
  if (command == "stats" && argc > 2) return Stats(argc - 2, argv + 2);
  if (command == "check" && argc == 2) return Check();
  std::fprintf(stderr,
               "usage: realistic_mix write FOLDER | stats FILE... | check\n");
  return 2;
}
