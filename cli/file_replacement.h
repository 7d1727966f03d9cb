// Files replaced all at once, many at a time.
//
// Each new content goes to a temporary file in its target's folder: an unnamed one
// (O_TMPFILE) where the file system offers it, else a hidden ".quellin-XXXXXX" that an
// interrupt or a termination signal removes. Commit() makes every staged file durable with
// one sync per file system, not one per file, and only then renames them into place, so
// after a crash each target is either its old or its new content. A SIGKILL, which no
// handler sees, is covered by a watcher process (leftover_watch.h).
//
// Only a regular file is replaced, and only one the user may write; its owner, permission
// bits and extended attributes (ACLs among them) are kept, and a file with more than one
// hard link is refused, since the new file would take the place of one link only.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellin::cli {

class FileReplacement {
 public:
  // How many files may wait for a commit; each holds a file descriptor and the disk space
  // of its new content, so a batch never needs room for more than a few files at once.
  static constexpr std::size_t kMostStaged = 8;

  FileReplacement();
  ~FileReplacement();  // what is still staged is dropped
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Why target cannot be replaced (not a regular file, read-only, hard links), empty when it
  // can or does not exist. follow_links: a symbolic link stands for its target; otherwise
  // the link itself is replaced.
  static std::string CheckReplaceable(const std::string& target, bool follow_links);

  // Writes pieces to a temporary file for target. With follow_links, a target that is a
  // symbolic link is replaced at the end of the link, which stays a link; without, the link
  // itself gives way to the new file. The new file gets the permission bits of the file it
  // replaces, or those of a new file. Returns an error message naming target, empty on
  // success.
  std::string Stage(const std::string& target, const std::vector<std::string_view>& pieces,
                    bool follow_links);

  std::size_t Staged() const { return staged_.size(); }

  // Puts every staged file in place and reports each: done(target, error), the error empty
  // on success.
  void Commit(const std::function<void(const std::string&, const std::string&)>& done);

 private:
  struct StagedFile {
    std::string target;     // as the caller named it
    std::string resolved;   // the path that is replaced: the end of any links
    std::string temporary;  // the hidden name, empty while the file has none
    int fd = -1;
    dev_t device = 0;
    int slot = -1;  // where a signal handler finds the hidden name
  };

  std::string PutInPlace(StagedFile& file);
  // Creates a hidden name in folder with create(name) (a descriptor or 0, or -1 with errno
  // set), held for the signal handler from before it exists.
  static int CreateHidden(const std::string& folder, StagedFile& file,
                          const std::function<int(const std::string&)>& create);
  void Drop(StagedFile& file);

  std::vector<StagedFile> staged_;
  class SignalCleanup;
  std::unique_ptr<SignalCleanup> signal_cleanup_;
};

}  // namespace quellin::cli
