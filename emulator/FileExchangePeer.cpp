/*
 * Answers commands that arrive as a file, on a thread of its own. Run sleeps in poll until the
 * folder changes or the stop eventfd is written, and after each wake calls ServeOnce, which looks
 * at the files afresh instead of trusting the events. ServeOnce reads the command into an
 * Identity, compares it with the one served last, passes its first line to the role and writes the
 * collected reply. After construction only the thread touches the role, the watch and lastServed_,
 * so they need no lock.
 */
#include "emulator/FileExchangePeer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "platform/ReplaceFile.h"

namespace emulator {

namespace {

constexpr const char* kCommandFile = "COMANDO.TXT";
constexpr const char* kReplyFile = "STATUS.TXT";
constexpr int kTickMs = 100;

}  // namespace

// One reading of COMANDO.TXT: content and status both come from the same open descriptor, which
// stays open while this is the command served last. Holding it pins the inode, so a COMANDO.TXT
// the host creates later can never get the same inode number (and, within the clock's tick, the
// same modification time) and be taken for the command already answered.
struct FileExchangePeer::Identity {
  int descriptor = -1;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::string content;

  Identity() = default;
  Identity(const Identity&) = delete;
  Identity& operator=(const Identity&) = delete;
  ~Identity() {
    if (descriptor >= 0) close(descriptor);
  }

  // Empty when the file is missing or changed while it was read (its close wakes the peer again).
  static std::unique_ptr<Identity> Read(const std::string& path) {
    auto read = std::make_unique<Identity>();
    read->descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (read->descriptor < 0) return nullptr;
    struct stat before {};
    if (fstat(read->descriptor, &before) != 0) return nullptr;
    char buffer[4096];
    ssize_t count;
    // Reads at the offset given by the bytes already held, until end of file (0) or an error (-1),
    // which is checked after the loop.
    while ((count = pread(read->descriptor, buffer, sizeof buffer,
                          static_cast<off_t>(read->content.size()))) > 0) {
      read->content.append(buffer, static_cast<std::size_t>(count));
    }
    struct stat after {};
    if (count < 0 || fstat(read->descriptor, &after) != 0) return nullptr;
    if (after.st_size != before.st_size || !SameTime(after.st_mtim, before.st_mtim) ||
        static_cast<off_t>(read->content.size()) != after.st_size) {
      return nullptr;
    }
    read->device = after.st_dev;
    read->inode = after.st_ino;
    read->modified = after.st_mtim;
    return read;
  }

  // Content is compared too, since a rewrite in place keeps the inode and may fall within the same
  // clock tick.
  bool SameFileAs(const Identity& other) const {
    return device == other.device && inode == other.inode && SameTime(modified, other.modified) &&
           content == other.content;
  }

 private:
  static bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }
};

// Joins all that the role writes into one string, because the reply file is put in place in one
// step. The written flag tells a role that stayed silent from one that wrote an empty reply.
class FileExchangePeer::ReplyCollector : public ReplySink {
 public:
  explicit ReplyCollector(int stop) : stop_(stop) {}
  void Write(std::string_view bytes) override {
    reply.append(bytes);
    written = true;
  }
  bool Pause(std::chrono::milliseconds duration) override {
    pollfd stop = {stop_, POLLIN, 0};
    // poll gives 0 only when the whole time has passed; a stop request or an error makes the pause
    // return false.
    return poll(&stop, 1, static_cast<int>(duration.count())) == 0;
  }
  std::string reply;
  bool written = false;

 private:
  int stop_;
};

void FileExchangePeer::ReportToStandardError(const std::string& message) {
  std::cerr << "sarvo-emulator: " << message << "\n";
}

FileExchangePeer::FileExchangePeer(std::string folder, std::unique_ptr<RoleHandler> role,
                                   Report report)
    : folder_(std::move(folder)), role_(std::move(role)), report_(std::move(report)) {
  stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotify_ < 0) {
    // The destructor does not run when a constructor throws, so the eventfd is closed by hand.
    close(stop_);
    throw std::system_error(errno, std::generic_category(), "inotify_init1");
  }
  // A command left over from before we started is not answered.
  lastServed_ = Identity::Read(folder_ + "/" + kCommandFile);
  // Started last, because Run uses the descriptors and lastServed_ at once.
  thread_ = std::thread([this] { Run(); });
}

FileExchangePeer::~FileExchangePeer() {
  // The eventfd is never read, so it stays readable and ends both a Pause in progress and the poll
  // in Run. The descriptors are closed only after the join, when the thread can no longer use
  // them.
  std::uint64_t one = 1;
  (void)!write(stop_, &one, sizeof one);
  thread_.join();
  close(inotify_);
  close(stop_);
}

bool FileExchangePeer::Watch() {
  if (watch_ >= 0) return true;
  watch_ = inotify_add_watch(
      inotify_, folder_.c_str(),
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF);
  return watch_ >= 0;
}

void FileExchangePeer::Run() {
  for (;;) {
    // The watch comes before the look at the files: a command finished between the two is left as
    // a queued event and wakes the poll. In the other order it could go unnoticed.
    bool watching = Watch();
    ServeOnce();
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
    // Without a watch nothing would signal the folder's creation, so the poll times out and Watch
    // is tried again.
    int ready = poll(fds, 2, watching ? -1 : kTickMs);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) return;
    if (fds[0].revents & POLLIN) {
      alignas(inotify_event) char events[4096];
      ssize_t count;
      bool folderGone = false;
      // The handle is non-blocking, so this empties the queue and ends when read fails with
      // nothing left.
      while ((count = read(inotify_, events, sizeof events)) > 0) {
        for (char* at = events; at < events + count;) {
          auto* event = reinterpret_cast<inotify_event*>(at);
          if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) folderGone = true;
          // Events vary in length: len bytes of file name follow the fixed part.
          at += sizeof(inotify_event) + event->len;
        }
      }
      if (folderGone) {
        inotify_rm_watch(inotify_, watch_);
        watch_ = -1;
      }
    }
  }
}

void FileExchangePeer::ServeOnce() {
  // The last reply is still there. Its deletion raises an event that brings the peer back here.
  if (access((folder_ + "/" + kReplyFile).c_str(), F_OK) == 0) return;
  std::unique_ptr<Identity> command = Identity::Read(folder_ + "/" + kCommandFile);
  if (!command) return;
  std::size_t lineEnd = command->content.find_first_of("\r\n");
  if (lineEnd == std::string::npos) return;  // the host is still writing
  if (lastServed_ && lastServed_->SameFileAs(*command)) return;
  // Remembered before the role runs, so a command that gets no reply is not carried out again on
  // the next wake. The view passed to Receive points into this content, which must stay unchanged
  // until it returns.
  lastServed_ = std::move(command);

  ReplyCollector collector(stop_);
  role_->Reset();
  role_->Receive(std::string_view(lastServed_->content).substr(0, lineEnd), collector);
  if (!collector.written) return;
  const std::string reply = folder_ + "/" + kReplyFile;
  if (!platform::ReplaceFile(reply, collector.reply + "\r\n")) {
    report_("cannot write " + reply + ": " + std::strerror(errno));
  }
}

}  // namespace emulator
