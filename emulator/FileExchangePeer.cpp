#include "emulator/FileExchangePeer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace emulator {

namespace {

constexpr const char* kCommandFile = "COMANDO.TXT";
constexpr const char* kReplyFile = "STATUS.TXT";
constexpr int kTickMs = 100;

}  // namespace

struct FileExchangePeer::Identity {
  ino_t inode = 0;
  timespec modified{};
  std::string content;
  bool operator==(const Identity& other) const {
    return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && content == other.content;
  }
};

class FileExchangePeer::ReplyCollector : public ReplySink {
 public:
  explicit ReplyCollector(int stop) : stop_(stop) {}
  void Write(std::string_view bytes) override {
    reply.append(bytes);
    written = true;
  }
  bool Pause(std::chrono::milliseconds duration) override {
    pollfd stop = {stop_, POLLIN, 0};
    return poll(&stop, 1, static_cast<int>(duration.count())) == 0;
  }
  std::string reply;
  bool written = false;

 private:
  int stop_;
};

namespace {

std::optional<std::string> ReadFile(const std::string& path, struct stat* info) {
  std::ifstream in(path, std::ios::binary);
  if (!in || stat(path.c_str(), info) != 0) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Writes content to folder/name through a temporary file and a rename.
void WriteWhole(const std::string& folder, const char* name, const std::string& content) {
  std::string temporary = folder + "/.emulator-" + std::to_string(getpid()) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) return;
  }
  std::rename(temporary.c_str(), (folder + "/" + name).c_str());
}

}  // namespace

FileExchangePeer::FileExchangePeer(std::string folder, std::unique_ptr<RoleHandler> role)
    : folder_(std::move(folder)), role_(std::move(role)) {
  stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotify_ < 0) {
    close(stop_);
    throw std::system_error(errno, std::generic_category(), "inotify_init1");
  }
  // A command left over from before we started is not answered.
  struct stat info {};
  if (auto content = ReadFile(folder_ + "/" + kCommandFile, &info)) {
    lastServed_ = std::make_unique<Identity>(Identity{info.st_ino, info.st_mtim, *content});
  }
  thread_ = std::thread([this] { Run(); });
}

FileExchangePeer::~FileExchangePeer() {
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
    bool watching = Watch();
    ServeOnce();
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
    int ready = poll(fds, 2, watching ? -1 : kTickMs);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) return;
    if (fds[0].revents & POLLIN) {
      alignas(inotify_event) char events[4096];
      ssize_t count;
      bool folderGone = false;
      while ((count = read(inotify_, events, sizeof events)) > 0) {
        for (char* at = events; at < events + count;) {
          auto* event = reinterpret_cast<inotify_event*>(at);
          if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) folderGone = true;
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
  struct stat info {};
  if (access((folder_ + "/" + kReplyFile).c_str(), F_OK) == 0) return;
  std::optional<std::string> content = ReadFile(folder_ + "/" + kCommandFile, &info);
  if (!content) return;
  std::size_t lineEnd = content->find_first_of("\r\n");
  if (lineEnd == std::string::npos) return;  // the host is still writing
  Identity identity{info.st_ino, info.st_mtim, *content};
  if (lastServed_ && *lastServed_ == identity) return;
  lastServed_ = std::make_unique<Identity>(std::move(identity));

  ReplyCollector collector(stop_);
  role_->Reset();
  role_->Receive(std::string_view(*content).substr(0, lineEnd), collector);
  if (collector.written) WriteWhole(folder_, kReplyFile, collector.reply + "\r\n");
}

}  // namespace emulator
