#include "platform/uAtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/uErrors.h"

namespace {

namespace fs = std::filesystem;

/// Longest file name the folders we write to accept.
constexpr std::size_t kNameMax = NAME_MAX;
/// mkstemp's six random characters.
constexpr std::size_t kRandomLength = 6;

[[noreturn]] void Fail(const fs::path& path, const std::string& reason) {
  throw xError("Error writing file " + path.string() + ": " + reason);
}

[[noreturn]] void Fail(const fs::path& path, int error) {
  Fail(path, FileErrorText(error));
}

fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

/// The start of every temporary name of `target`: "." + its name + ".",
/// the name shortened so that a temporary name still fits in a folder.
std::string TemporaryPrefix(const fs::path& target) {
  std::string name = target.filename().string();
  const std::size_t room = kNameMax - 2 - kRandomLength;
  if (name.size() > room) name.resize(room);
  return "." + name + ".";
}

/// The file a save must replace: `path`, or the file its symbolic links lead
/// to, so that the link stays and its target gets the new content.
fs::path ResolveLinks(const fs::path& path) {
  fs::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
    const fs::path link = fs::read_symlink(target, error);
    if (error) Fail(path, error.value());
    target = link.is_absolute() ? link : FolderOf(target) / link;
  }
  Fail(path, ELOOP);
}

/// Who owns the file a save replaces, and its permission bits.
struct FileOwnership {
  bool existed = false;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0644;
};

/// Refuses to replace what must not be replaced: a folder, or a file whose
/// write permission bits are all off (kept read-only on purpose, whoever
/// could still write it). Returns the ownership to keep.
FileOwnership CheckReplaceable(const fs::path& path, const fs::path& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) {
    if (errno == ENOENT) return {};
    Fail(path, errno);
  }
  if (S_ISDIR(old.st_mode)) Fail(path, FileErrorText(EISDIR));
  if ((old.st_mode & 0222) == 0) Fail(path, "the file is read-only.");
  return {true, old.st_uid, old.st_gid, static_cast<mode_t>(old.st_mode & 07777)};
}

/// Gives the new copy the owner, group and permissions of the file it
/// replaces. A writer who may not give the file away (anyone but its owner
/// or the administrator) keeps what the system lets him: the group where he
/// belongs to it, and the permissions in any case.
void KeepOwnership(const fs::path& path, int fd, const FileOwnership& old) {
  if (old.existed && ::fchown(fd, old.owner, old.group) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.group) != 0 && errno != EPERM)
    Fail(path, errno);
  // After the owner: a change of owner clears the set-user and set-group bits.
  if (::fchmod(fd, old.mode) != 0) Fail(path, errno);
}

/// Owns a temporary file until it has been renamed into place. A lock held
/// on it for the whole save tells a later save that it is still in use.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target)
      : name_(FolderOf(target) / (TemporaryPrefix(target) + std::string(kRandomLength, 'X'))) {
    std::string pattern = name_.string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) Fail(target, errno);
    name_ = pattern;
    lock_ = ::dup(fd_);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(name_.c_str());
    if (lock_ >= 0) ::close(lock_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }
  int fd() const { return fd_; }
  const fs::path& name() const { return name_; }
  void MarkRenamed() { renamed_ = true; }

 private:
  fs::path name_;
  int fd_ = -1;
  int lock_ = -1;
  bool renamed_ = false;
};

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "the file or its folder does not exist.";
    case EACCES:
    case EPERM:
      return "permission denied.";
    case EISDIR:
      return "this is a folder, not a file.";
    case ENOTDIR:
      return "a part of the path is not a folder.";
    case ENAMETOOLONG:
      return "the file name or path is too long.";
    case ENOSPC:
      return "the disk is full.";
    case EDQUOT:
      return "the disk quota is used up.";
    case EROFS:
      return "the disk is read-only.";
    case EFBIG:
      return "the file is too large.";
    case ELOOP:
      return "the path is a loop of symbolic links.";
    case EIO:
      return "the disk reported an input/output error.";
    default:
      return std::string(std::strerror(error)) + ".";
  }
}

void RemoveStaleTemporaries(const fs::path& file) {
  const std::string prefix = TemporaryPrefix(file);
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(file), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() != prefix.size() + kRandomLength || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const int fd = ::open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // A save that is still running holds its lock; only a dead save's copy goes.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(entry->path().c_str());
    ::close(fd);
  }
}

void WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  const fs::path target = ResolveLinks(path);
  const FileOwnership ownership = CheckReplaceable(path, target);
  RemoveStaleTemporaries(target);
  TemporaryFile temp(target);
  KeepOwnership(path, temp.fd(), ownership);

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(temp.fd(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path, errno);
    }
    if (n == 0) Fail(path, ENOSPC);
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(temp.fd()) != 0) Fail(path, errno);
  if (temp.Close() != 0) Fail(path, errno);
  if (::rename(temp.name().c_str(), target.c_str()) != 0) Fail(path, errno);
  temp.MarkRenamed();
}
