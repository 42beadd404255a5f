/*
 * Replaces files by building the new content under a temporary name and renaming it over the old
 * one. ReplaceFile supplies a text to ReplaceFileWith, which supplies a stream to ReplaceFileBy,
 * where the naming, syncing, renaming and clean-up happen. OverwriteInPlace is the cheap
 * alternative for small changes of equal length, and its callers fall back to a whole rewrite when
 * it returns false. The last two functions recognise the temporary names, so they must follow the
 * pattern ReplaceFileBy builds.
 */
#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kTemporary = ".tmp";

// Flushes what the system holds of the file or folder at path to the disk.
bool Sync(const std::string& path, int flags) {
  // fsync covers the file's data whichever descriptor wrote it, so a fresh one, opened after the
  // writer closed its own, is enough.
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  int result;
  do {
    result = fsync(fd);
  } while (result != 0 && errno == EINTR);
  // close may change errno, and the caller should see why the sync failed.
  const int failure = errno;
  const bool closed = close(fd) == 0;
  if (result != 0) errno = failure;
  return result == 0 && closed;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReplaceFileBy(const std::string& path,
                   const std::function<bool(const std::string& temporary)>& make, Durable durable) {
  // The process id keeps processes apart and the counter keeps the calls within one process apart;
  // it is atomic because threads may replace files at the same time.
  static std::atomic<unsigned> counter{0};
  const std::string temporary =
      path + std::string(kTemporary) + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // Cleared so that an old errno is not reported as the reason for a failure that sets none.
  errno = 0;
  // The sync must come before the rename: otherwise a power cut could leave path naming a file
  // whose bytes never reached the disk.
  if (make(temporary) && (durable == Durable::No || Sync(temporary, O_RDONLY))) {
    struct stat existing;
    // Done before the rename, so the new file already has the old permissions when it appears
    // under path. With no file there, it keeps the mode make gave it.
    if (stat(path.c_str(), &existing) == 0) chmod(temporary.c_str(), existing.st_mode & 07777);
    if (rename(temporary.c_str(), path.c_str()) == 0) {
      // The rename itself reaches the disk with the folder.
      return durable == Durable::No || Sync(FolderOf(path), O_RDONLY | O_DIRECTORY);
    }
  }
  const int failure = errno;
  unlink(temporary.c_str());
  errno = failure;
  return false;
}

namespace {

// A durable file's stream: every few megabytes written are handed to the disk at once, not
// waited for, so that the sync before the rename waits only for the last of them.
class EarlyWriteback {
 public:
  static std::FILE* Open(int fd) {
    auto* cookie = new EarlyWriteback{fd};
    std::FILE* stream = fopencookie(cookie, "wb", {nullptr, &Write, nullptr, &Close});
    // On failure fd stays open and the caller closes it. On success the stream owns both fd and
    // cookie, and fclose releases them through Close.
    if (!stream) delete cookie;
    return stream;
  }

 private:
  static constexpr off_t kStep = off_t{8} << 20;

  explicit EarlyWriteback(int fd) : fd_(fd) {}

  // The bytes written, or 0 with errno on a failure.
  static ssize_t Write(void* cookie, const char* bytes, std::size_t size) {
    auto& self = *static_cast<EarlyWriteback*>(cookie);
    // write may take only part of the bytes, so the loop goes on from where it stopped.
    for (std::size_t done = 0; done < size;) {
      const ssize_t count = write(self.fd_, bytes + done, size - done);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return 0;
      done += static_cast<std::size_t>(count);
      self.written_ += count;
    }
    // The offsets count from 0, which holds because the stream starts on a new, empty file. With
    // nothing handed over yet, the first start comes once written_ reaches 8388608; a smaller file
    // is left wholly to the final sync.
    if (self.written_ - self.handedOver_ >= kStep) {
      // Only a start: a failure shows at the sync.
      sync_file_range(self.fd_, self.handedOver_, self.written_ - self.handedOver_,
                      SYNC_FILE_RANGE_WRITE);
      self.handedOver_ = self.written_;
    }
    return static_cast<ssize_t>(size);
  }

  static int Close(void* cookie) {
    auto* self = static_cast<EarlyWriteback*>(cookie);
    const int result = close(self->fd_);
    delete self;
    return result;
  }

  int fd_;
  off_t written_ = 0, handedOver_ = 0;
};

}  // namespace

bool ReplaceFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write,
                     Durable durable) {
  return ReplaceFileBy(
      path,
      [&write, durable](const std::string& temporary) {
        // O_EXCL refuses a name that already exists, so the content never goes into a file someone
        // else made.
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        std::FILE* stream = durable == Durable::Yes ? EarlyWriteback::Open(fd) : fdopen(fd, "wb");
        if (!stream) {
          const int failure = errno;
          close(fd);
          errno = failure;
          return false;
        }
        bool written = write(stream) && std::ferror(stream) == 0;
        const int failure = errno;
        // fclose comes first in the condition so that the stream is closed even after a failed
        // write. It also flushes the last buffered bytes, so a full disk may show only here.
        written = std::fclose(stream) == 0 && written;
        // A write that returns false without setting errno is reported as EIO, so the caller
        // always finds a reason.
        if (!written && errno == 0) errno = failure != 0 ? failure : EIO;
        return written;
      },
      durable);
}

bool ReplaceFile(const std::string& path, std::string_view text, Durable durable) {
  return ReplaceFileWith(
      path,
      [text](std::FILE* stream) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
      },
      durable);
}

namespace {

// The bytes in which after differs from before, when they qualify for an in-place write (same
// length, one line, one page); none otherwise.
std::optional<std::pair<std::size_t, std::string_view>> ChangedBytes(std::string_view before,
                                                                     std::string_view after) {
  constexpr std::size_t kPage = 4096;
  // Equal texts must leave here: the two scans below have no bounds check and stop only because
  // some byte differs. This also covers two empty texts, for which size() - 1 would wrap round.
  if (before.size() != after.size() || before == after) return std::nullopt;
  std::size_t first = 0, last = before.size() - 1;
  while (before[first] == after[first]) ++first;
  while (before[last] == after[last]) --last;
  // For "n=129" and "n=130" the scans stop at first = 3 and last = 4, so only "30" is written, at
  // offset 3.
  std::string_view old = before.substr(first, last - first + 1);
  std::string_view changed = after.substr(first, last - first + 1);
  // Offsets in before are offsets in the file, as it holds the whole text. A change of bytes 4095
  // to 4096 spans pages 0 and 1 and is refused.
  if (first / kPage != last / kPage || old.find_first_of("\r\n") != std::string_view::npos ||
      changed.find_first_of("\r\n") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::make_pair(first, changed);
}

bool WriteAt(int fd, std::size_t offset, std::string_view bytes) {
  ssize_t count;
  do {
    // pwrite leaves the descriptor's file position alone, which matters to a caller that keeps it
    // open. A short count is treated as a failure.
    count = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  } while (count < 0 && errno == EINTR);
  return count == static_cast<ssize_t>(bytes.size());
}

}  // namespace

bool OverwriteInPlace(const std::string& path, std::string_view before, std::string_view after) {
  auto changed = ChangedBytes(before, after);
  if (!changed) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool written = WriteAt(fd, changed->first, changed->second);
  return close(fd) == 0 && written;
}

bool OverwriteInPlace(int fd, std::string_view before, std::string_view after) {
  auto changed = ChangedBytes(before, after);
  return changed && WriteAt(fd, changed->first, changed->second);
}

std::string_view FileOfTemporary(std::string_view name) {
  // "<file>.tmp<pid>-<n>": the last dot starts ".tmp" (or ".TMP"), then digits, a dash, digits.
  const std::size_t at = name.rfind('.');
  if (at == std::string_view::npos || at == 0) return {};
  const std::string_view mark = name.substr(at, kTemporary.size());
  if (mark != kTemporary && mark != ".TMP") return {};
  std::string_view rest = name.substr(at + kTemporary.size());
  std::size_t dash = rest.find('-');
  // For "A.INI.tmp12-0" rest is "12-0" and dash is 2. Digits are required on both sides; a second
  // dash fails the digit check below.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return {};
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return {};
  }
  return name.substr(0, at);
}

bool IsTemporaryOf(std::string_view name, std::string_view file) {
  // The final comparison settles nested names: "a.tmp1-2.tmp3-4" begins with "a.tmp" but belongs
  // to "a.tmp1-2", not to "a". Unlike FileOfTemporary, this accepts the mark in lower case only,
  // as ReplaceFileBy writes it.
  return name.size() > file.size() && name.substr(0, file.size()) == file &&
         name.substr(file.size(), kTemporary.size()) == kTemporary && FileOfTemporary(name) == file;
}

}  // namespace platform
