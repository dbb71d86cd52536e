#include "records/profile_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "records/file_safety.h"
#include "records/profile_lock.h"

namespace lexor {
namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool write_all_at(int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

void sync_folder(const std::filesystem::path& folder) {
  int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Rewrites the file itself, as the private-profile format's writers do, where no
// file can stand beside it or the new file could not keep the old one's
// owner. The disk space is reserved first, so that a full disk leaves the
// old content whole; should the writing still fail, the old content is put
// back.
profile_write_result write_in_place(const std::filesystem::path& target, std::string_view old_content,
                                    std::string_view content) {
  int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return failure_from_errno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {profile_failure::not_a_file, 0};
  }
  const auto size = static_cast<off_t>(content.size());
  if (size > st.st_size) {
    if (int error = ::posix_fallocate(fd, 0, size); error != 0) {
      ::ftruncate(fd, st.st_size);  // a partial reservation may have grown the file
      ::close(fd);
      return failure_from_errno(error);
    }
  }
  if (!write_all_at(fd, content, 0) || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) {
    const int error = errno;
    write_all_at(fd, old_content, 0);
    ::ftruncate(fd, static_cast<off_t>(old_content.size()));
    ::fsync(fd);
    ::close(fd);
    return failure_from_errno(error);
  }
  if (::close(fd) != 0) return failure_from_errno(errno);
  return {};
}

// A new temporary file beside the target, named for this process, locked as
// long as it is open so that no other writer takes it for a stale one. -1
// with errno set when the folder refuses it.
int create_temporary(const std::filesystem::path& target, std::filesystem::path& temp) {
  const std::filesystem::path folder = folder_of(target);
  std::string prefix = ".";
  prefix.append(target.filename().string()).append(".tmp-").append(std::to_string(::getpid())).append("-");
  // The names of one process are tried in order; one taken (by another
  // thread's write, or planted) makes the next be tried. O_EXCL creates a
  // file of its own and never follows a link standing under that name.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder / (prefix + std::to_string(attempt));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // Between the creation and the lock, another writer may have taken the
    // file for a stale one and removed it; then another name is tried. (On a
    // file system without locks, nobody can lock it to remove it.)
    struct stat mine {};
    struct stat now {};
    if (locked == 0 &&
        (::fstat(fd, &mine) != 0 || ::lstat(temp.c_str(), &now) != 0 || !same_file(mine, now))) {
      ::close(fd);
      continue;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

profile_target resolve_profile_target(const std::filesystem::path& file) {
  const link_check check = check_link_rule(file);
  switch (check.verdict) {
    case link_verdict::no_link:
    case link_verdict::followed: return {check.target, {}};
    case link_verdict::refused: return {file, {profile_failure::refused_link, 0}};
    case link_verdict::broken: break;
  }
  return {file, failure_from_errno(check.error_number)};
}

profile_write_result failure_from_errno(int error_number) {
  switch (error_number) {
    case 0: return {};
    case ENOENT:
    case ENOTDIR: return {profile_failure::missing_folder, error_number};
    case EACCES:
    case EPERM: return {profile_failure::no_permission, error_number};
    case EROFS: return {profile_failure::read_only_disk, error_number};
    case EISDIR:
    case ENXIO:
    case ELOOP: return {profile_failure::not_a_file, error_number};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {profile_failure::no_space, error_number};
    default: return {profile_failure::io_error, error_number};
  }
}

profile_bytes read_profile_bytes(const std::filesystem::path& file) {
  profile_bytes result;
  // Not blocking on the open, so that a pipe in place of the file cannot hang
  // the program.
  link_check check;
  int fd = open_by_link_rule(file, O_RDONLY | O_NONBLOCK, 0, &check);
  if (check.verdict == link_verdict::refused) {
    result.exists = true;
    result.error = {profile_failure::refused_link, 0};
    return result;
  }
  if (fd < 0) {
    if (errno != ENOENT) result.error = failure_from_errno(errno);
    return result;
  }
  result.exists = true;
  if (::fstat(fd, &result.status) != 0 || !S_ISREG(result.status.st_mode)) {
    ::close(fd);
    result.error = {profile_failure::not_a_file, 0};
    return result;
  }
  if (static_cast<std::uintmax_t>(result.status.st_size) > max_profile_bytes) {
    ::close(fd);
    result.error = {profile_failure::too_large, 0};
    return result;
  }
  // Read straight into the text, at the size the file has (and on, should
  // it have grown meanwhile, up to the largest size read).
  std::size_t filled = 0;
  result.bytes.resize(static_cast<std::size_t>(result.status.st_size) + 1);
  for (;;) {
    if (filled == result.bytes.size()) {
      if (filled > max_profile_bytes) {
        result.error = {profile_failure::too_large, 0};
        break;
      }
      result.bytes.resize(std::min(result.bytes.size() * 2, max_profile_bytes + 1));
    }
    ssize_t n = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = failure_from_errno(errno);
      break;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  result.bytes.resize(filled);
  ::close(fd);
  if (result.error.failure != profile_failure::none) result.bytes.clear();
  return result;
}

bool is_temporary_name(std::string_view name, std::string_view file_name) {
  // "." file_name ".tmp-" <pid> "-" <counter>
  if (name.size() < 1 + file_name.size() + 5 || name[0] != '.' ||
      name.substr(1, file_name.size()) != file_name || name.substr(1 + file_name.size(), 5) != ".tmp-") {
    return false;
  }
  name.remove_prefix(1 + file_name.size() + 5);
  const auto digits = [&name] {
    std::size_t n = 0;
    while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
    name.remove_prefix(n);
    return n > 0;
  };
  if (!digits() || name.empty() || name[0] != '-') return false;
  name.remove_prefix(1);
  return digits() && name.empty();
}

void remove_stale_temporaries(const std::filesystem::path& target) {
  const std::filesystem::path folder = folder_of(target);
  const std::string file_name = target.filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (!is_temporary_name(name, file_name)) continue;
    int fd = ::openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat found {};
    struct stat now {};
    // Only a file whose writer has let go of its lock is stale, and only if
    // it is still the file of that name once the lock is ours.
    if (::fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir_fd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && same_file(found, now)) {
      ::unlinkat(dir_fd, name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

profile_write_result profile_store::store(const std::filesystem::path& target, const profile_bytes& old,
                                          std::string_view old_content, std::string_view content,
                                          profile_lock& lock) {
  // A file the user has made read-only stays as it is: one with no write bit
  // at all, whoever writes (root may write any file, but not this one), or
  // one that this user may not write.
  if (old.exists && (old.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return {profile_failure::read_only_file, 0};
  if (old.exists && ::access(target.c_str(), W_OK) != 0) {
    const int error = errno;
    if (error == EACCES) return {profile_failure::read_only_file, error};
    return failure_from_errno(error);
  }
  remove_stale_temporaries(target);

  std::filesystem::path temp;
  int fd = create_temporary(target, temp);
  if (fd < 0) {
    const int error = errno;
    // A folder that refuses new files still lets a writable file be written.
    if (old.exists && (error == EACCES || error == EPERM)) {
      return write_in_place(target, old_content, content);
    }
    // Every name tried is taken: files (or links) planted under the names a
    // writer of this process uses. Nothing is written.
    if (error == EEXIST) return {profile_failure::names_taken, error};
    return failure_from_errno(error);
  }
  const auto drop_temporary = [&] {
    ::unlink(temp.c_str());
    ::close(fd);
  };

  if (old.exists) {
    // The new file keeps the owner, the group and the permissions of the old
    // one; where the owner or group cannot be given to it (a writer that is
    // not the owner), the old file is written in place and keeps them itself.
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
      const int error = errno;
      drop_temporary();
      return failure_from_errno(error);
    }
    if ((made.st_uid != old.status.st_uid || made.st_gid != old.status.st_gid) &&
        ::fchown(fd, old.status.st_uid, old.status.st_gid) != 0) {
      drop_temporary();
      return write_in_place(target, old_content, content);
    }
    ::fchmod(fd, old.status.st_mode & 07777);
  }

  if (!write_all_at(fd, content, 0) || ::fsync(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    drop_temporary();
    return failure_from_errno(error);
  }
  sync_folder(folder_of(target));  // the rename itself is durable
  lock.hand_over(fd);
  return {};
}

}  // namespace lexor
