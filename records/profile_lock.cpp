#include "records/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "records/profile_store.h"

namespace lexor {

// A lock that this thread holds, shared by every profile_lock on the file.
struct profile_lock::held {
  std::filesystem::path target;
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  unsigned users = 1;
  bool created = false;  // the lock made the file, and nothing was written since
};

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::atomic<std::int64_t> lock_wait_ms{default_profile_lock_wait.count()};

// Takes the lock on fd, waiting for it up to the deadline: 0 when taken,
// EWOULDBLOCK when the deadline passed first, else the errno of the failure.
// The system has no lock call with a deadline; a lock tried again and again,
// at first at once and then at longer intervals up to a few milliseconds,
// takes it soon after the writer before lets go (a write of the settings
// file takes milliseconds) without keeping a processor busy.
int wait_for_flock(int fd, std::chrono::steady_clock::time_point deadline) {
  auto pause = std::chrono::microseconds(20);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::microseconds(1000));
  }
}

}  // namespace

std::chrono::milliseconds profile_lock_wait() { return std::chrono::milliseconds(lock_wait_ms.load()); }

void set_profile_lock_wait(std::chrono::milliseconds wait) { lock_wait_ms.store(wait.count()); }

// One list per thread: a write made under a lock finds it here instead of
// waiting for itself, while another thread waits like another process.
std::vector<std::unique_ptr<profile_lock::held>>& profile_lock::held_locks() {
  thread_local std::vector<std::unique_ptr<held>> locks;
  return locks;
}

profile_lock::profile_lock(const std::filesystem::path& file) {
  const profile_target resolved = resolve_profile_target(file);
  if (!resolved.failure) {
    failure_ = resolved.failure;
    return;
  }
  const std::filesystem::path& target = resolved.path;
  const auto deadline = std::chrono::steady_clock::now() + profile_lock_wait();
  // The file at the path may be replaced by another writer at any moment up
  // to the lock; a lock on a file that no longer stands there protects
  // nothing, so the open starts over, until the deadline.
  for (;;) {
    bool created = false;
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_CREAT | O_EXCL, 0666);
      if (fd < 0 && errno == EEXIST) {
        if (std::chrono::steady_clock::now() >= deadline) break;
        continue;
      }
      created = fd >= 0;
    }
    if (fd < 0) {
      failure_ = failure_from_errno(errno);
      return;
    }
    struct stat locked_stat {};
    if (::fstat(fd, &locked_stat) != 0 || !S_ISREG(locked_stat.st_mode)) {
      ::close(fd);
      failure_ = {profile_failure::not_a_file, 0};
      return;
    }
    for (const auto& h : held_locks()) {
      if (h->device == locked_stat.st_dev && h->inode == locked_stat.st_ino) {
        ::close(fd);
        ++h->users;
        held_ = h.get();
        return;
      }
    }
    if (const int error = wait_for_flock(fd, deadline); error != 0) {
      // A file made here stays even so: another writer may be using it.
      ::close(fd);
      if (error == EWOULDBLOCK) break;
      failure_ = error == ENOLCK || error == EOPNOTSUPP || error == EINVAL
                     ? profile_write_result{profile_failure::no_lock, error}
                     : failure_from_errno(error);
      return;
    }
    struct stat now {};
    if (::stat(target.c_str(), &now) != 0 || !same_file(now, locked_stat)) {
      ::close(fd);
      if (std::chrono::steady_clock::now() >= deadline) break;
      continue;
    }
    auto h = std::make_unique<held>();
    h->target = target;
    h->fd = fd;
    h->device = locked_stat.st_dev;
    h->inode = locked_stat.st_ino;
    h->created = created;
    held_ = h.get();
    held_locks().push_back(std::move(h));
    return;
  }
  failure_ = {profile_failure::busy, 0};
}

profile_lock::~profile_lock() {
  if (held_ == nullptr || --held_->users > 0) return;
  // A file made only to carry the lock goes again, so that a lock alone
  // leaves no empty settings file behind.
  struct stat locked_stat {};
  struct stat now {};
  if (held_->created && ::fstat(held_->fd, &locked_stat) == 0 && locked_stat.st_size == 0 &&
      ::stat(held_->target.c_str(), &now) == 0 && same_file(now, locked_stat)) {
    ::unlink(held_->target.c_str());
  }
  ::close(held_->fd);
  std::erase_if(held_locks(), [this](const auto& h) { return h.get() == held_; });
}

void profile_lock::hand_over(int fd) {
  struct stat new_stat {};
  if (held_ == nullptr || ::fstat(fd, &new_stat) != 0) {
    ::close(fd);
    return;
  }
  ::close(held_->fd);  // waiters on the old file wake up and find the new one
  held_->fd = fd;
  held_->device = new_stat.st_dev;
  held_->inode = new_stat.st_ino;
  held_->created = false;
}

}  // namespace lexor
