// Whether a folder is the user's own, and which symbolic links in a file's
// place are followed. Another user's files are made by root giving them to
// nobody, so those rows run as root only.
#include "records/file_safety.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/temp_folder.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;
using testing::temp_folder;
using testing::write_bytes;

// Builds small folders, files and links on the real file system and holds the answers of
// folder_is_private, check_link_rule and open_by_link_rule against two tables. A row describes one
// arrangement and its expected result, and gets a temporary folder of its own, so nothing carries
// over to the next. In the link test the same path goes first to the check and then to the open,
// so the verdict and the errno of the open have to agree.
constexpr uid_t nobody = 65534;

// lchown changes a link itself, not the file it points to, which the link rows depend on. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void give_to_nobody(const fs::path& p) { ASSERT_EQ(::lchown(p.c_str(), nobody, nobody), 0) << p; }

struct folder_row {
  const char* name;
  mode_t mode;
  bool nobodys;  // owned by nobody (root only)
  bool is_private;
};

TEST(folder_is_private_test, no_other_user_may_write_it) {
  const folder_row rows[] = {
      {"0700, the user's", 0700, false, true},
      {"0755, the user's", 0755, false, true},
      {"0775, group may write", 0775, false, false},
      {"0757, others may write", 0757, false, false},
      {"1777, the user's sticky folder", 01777, false, true},
      {"0755, nobody's", 0755, true, false},
      {"1777, nobody's sticky folder", 01777, true, false},
  };
  for (const folder_row& row : rows) {
    if (row.nobodys && ::geteuid() != 0) continue;
    temp_folder base;
    const fs::path folder = base / "f";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // mkdir's mode is cut by the umask: under 022, 0775 would become 0755 and the row would test
    // the wrong folder. chmod sets the exact bits.
    ASSERT_EQ(::chmod(folder.c_str(), row.mode), 0);
    if (row.nobodys) give_to_nobody(folder);
    EXPECT_EQ(folder_is_private(folder), row.is_private) << row.name;
  }
  temp_folder base;
  write_bytes(base / "file", "x");
  EXPECT_FALSE(folder_is_private(base / "file")) << "a file is no folder";
  EXPECT_FALSE(folder_is_private(base / "missing"));
  // /tmp is root's sticky folder that everyone writes: root's own, nobody else's.
  struct stat st {};
  // Checked only where /tmp is as described; elsewhere the expectation would not hold. The
  // expected answer turns on who runs the test: true for root, false for anyone else.
  if (::stat("/tmp", &st) == 0 && st.st_uid == 0 && (st.st_mode & 01777) == 01777) {
    EXPECT_EQ(folder_is_private("/tmp"), ::geteuid() == 0);
  }
}

// One row: what stands at base/dir/lexor.ini, and what the rule makes of it.
struct link_row {
  const char* name;
  bool needs_root;
  std::function<void(const fs::path& base)> make;  // base/dir exists, mode 0755
  link_verdict verdict;
  // Where the rule ended up: the final file when followed, or the link it stopped at when refused
  // or broken.
  const char* target;  // relative to base
};

const link_row link_rows[] = {
    {"a plain file", false, [](const fs::path& b) { write_bytes(b / "dir" / "lexor.ini", "x"); },
     link_verdict::no_link, "dir/lexor.ini"},
    {"nothing", false, [](const fs::path&) {}, link_verdict::no_link, "dir/lexor.ini"},
    {"the user's link to a file of the user's", false,
     [](const fs::path& b) {
       write_bytes(b / "notes.ini", "x");
       fs::create_symlink(b / "notes.ini", b / "dir" / "lexor.ini");
     },
     link_verdict::followed, "notes.ini"},
    {"the user's relative link, to nothing yet", false,
     [](const fs::path& b) { fs::create_symlink("../new.ini", b / "dir" / "lexor.ini"); },
     link_verdict::followed, "dir/../new.ini"},
    {"a chain of two links of the user's", false,
     [](const fs::path& b) {
       write_bytes(b / "notes.ini", "x");
       fs::create_symlink(b / "notes.ini", b / "second");
       fs::create_symlink(b / "second", b / "dir" / "lexor.ini");
     },
     link_verdict::followed, "notes.ini"},
    {"a link to itself", false,
     [](const fs::path& b) { fs::create_symlink("lexor.ini", b / "dir" / "lexor.ini"); },
     link_verdict::broken, "dir/lexor.ini"},
    {"another user's link", true,
     [](const fs::path& b) {
       write_bytes(b / "notes.ini", "x");
       fs::create_symlink(b / "notes.ini", b / "dir" / "lexor.ini");
       // Only the link changes hands; notes.ini stays with the user running the test, so the
       // refusal must come from the link's owner.
       give_to_nobody(b / "dir" / "lexor.ini");
     },
     link_verdict::refused, "dir/lexor.ini"},
    {"the user's link in another user's folder", true,
     [](const fs::path& b) {
       write_bytes(b / "notes.ini", "x");
       fs::create_symlink(b / "notes.ini", b / "dir" / "lexor.ini");
       // Given away last, with the link and its file still the runner's: the folder's owner alone
       // decides this row.
       give_to_nobody(b / "dir");
     },
     link_verdict::refused, "dir/lexor.ini"},
    {"the user's link to another user's link", true,
     [](const fs::path& b) {
       write_bytes(b / "notes.ini", "x");
       fs::create_symlink(b / "notes.ini", b / "planted");
       // The first link passes and the second does not, so the expected target is "planted" rather
       // than dir/lexor.ini.
       give_to_nobody(b / "planted");
       fs::create_symlink(b / "planted", b / "dir" / "lexor.ini");
     },
     link_verdict::refused, "planted"},
};

TEST(link_rule_test, a_link_is_followed_only_when_its_owner_and_its_folder_are_the_users_or_roots) {
  for (const link_row& row : link_rows) {
    if (row.needs_root && ::geteuid() != 0) continue;
    temp_folder base;
    ASSERT_EQ(::mkdir((base / "dir").c_str(), 0755), 0);
    row.make(base.path());
    const link_check check = check_link_rule(base / "dir" / "lexor.ini");
    EXPECT_EQ(check.verdict, row.verdict) << row.name;
    // Normalizing works on the text alone, so it also serves targets that do not exist:
    // dir/../new.ini compares equal to new.ini.
    EXPECT_EQ(check.target.lexically_normal(), (base / row.target).lexically_normal()) << row.name;
    if (row.verdict == link_verdict::broken) {
      EXPECT_EQ(check.error_number, ELOOP) << row.name;
    }
    // The open by the rule: the target when the rule reaches one, else not at all.
    const int fd = open_by_link_rule(base / "dir" / "lexor.ini", O_RDONLY);
    // Saved at once, since the file system calls and checks below may overwrite errno. It means
    // something only when fd is -1.
    const int error = errno;
    const bool target_exists = fs::exists(fs::symlink_status(base / row.target));
    if (row.verdict == link_verdict::refused) {
      EXPECT_EQ(fd, -1) << row.name;
      EXPECT_EQ(error, EACCES) << row.name;
    } else if (row.verdict == link_verdict::broken) {
      EXPECT_EQ(fd, -1) << row.name;
      EXPECT_EQ(error, ELOOP) << row.name;
    } else if (target_exists) {
      ASSERT_GE(fd, 0) << row.name;
      char c = 0;
      // Reading back the 'x' that the row wrote shows that the descriptor is open on the target's
      // content.
      EXPECT_EQ(::read(fd, &c, 1), 1) << row.name;
      EXPECT_EQ(c, 'x') << row.name;
    } else {
      EXPECT_EQ(fd, -1) << row.name;
      EXPECT_EQ(error, ENOENT) << row.name;
    }
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace
}  // namespace lexor
