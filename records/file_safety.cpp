#include "records/file_safety.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lexor {

namespace fs = std::filesystem;

namespace {

bool owned_by_user_or_root(uid_t owner) { return owner == ::geteuid() || owner == 0; }

fs::path folder_of(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The kernel follows at most 40 links in one name.
constexpr int most_links = 40;

}  // namespace

bool folder_is_private(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (owned_by_user_or_root(st.st_uid) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return (st.st_mode & S_ISVTX) != 0 && st.st_uid == ::geteuid();
}

link_check check_link_rule(const fs::path& file) {
  fs::path at = file;
  for (int links = 0;; ++links) {
    // The name itself, not what it names: a link here is judged on itself.
    const int fd = ::open(at.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      // Nothing there (yet): no link to follow. Where the folder cannot be
      // reached the open that follows fails for itself.
      if (links == 0) return {link_verdict::no_link, file, 0};
      if (error == ENOENT) return {link_verdict::followed, at, 0};
      return {link_verdict::broken, file, error};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      const int error = errno;
      ::close(fd);
      return {link_verdict::broken, file, error};
    }
    if (!S_ISLNK(st.st_mode)) {
      ::close(fd);
      return {links == 0 ? link_verdict::no_link : link_verdict::followed, at, 0};
    }
    if (links == most_links) {
      ::close(fd);
      return {link_verdict::broken, file, ELOOP};
    }
    struct stat folder {};
    if (!owned_by_user_or_root(st.st_uid) || ::stat(folder_of(at).c_str(), &folder) != 0 ||
        !owned_by_user_or_root(folder.st_uid)) {
      ::close(fd);
      return {link_verdict::refused, at, 0};
    }
    // The text of the very link judged, read through its descriptor.
    std::string content(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlinkat(fd, "", content.data(), content.size());
    const int error = errno;
    ::close(fd);
    if (n < 0) return {link_verdict::broken, file, error};
    content.resize(static_cast<std::size_t>(n));
    const fs::path next(content);
    at = next.is_absolute() ? next : folder_of(at) / next;
  }
}

int open_by_link_rule(const fs::path& file, int flags, unsigned mode, link_check* check) {
  const link_check found = check_link_rule(file);
  if (check) *check = found;
  switch (found.verdict) {
    case link_verdict::no_link:
    case link_verdict::followed: break;
    case link_verdict::refused: errno = EACCES; return -1;
    case link_verdict::broken: errno = found.error_number; return -1;
  }
  return ::open(found.target.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
}

}  // namespace lexor
