#pragma once
// Files kept in folders that other users may write: whether a folder is the
// user's own to keep a file in, and the rule by which a symbolic link that
// stands in a file's place is followed. The settings file and the journal
// both keep to them:
//
//   if (!folder_is_private(folder)) ...keep the file in the user's folder...
//   const link_check check = check_link_rule(file);
//   if (check.verdict == link_verdict::refused) ...tell refused_link_reason; neither read nor write...
//   ...open check.target without following a link (O_NOFOLLOW, SQLITE_OPEN_NOFOLLOW)...
//
// or, for a file opened with open(2), open_by_link_rule in one call.
//
// Opening check.target without following a link keeps the check sound: a
// link put in its place after the check makes the open fail instead of
// being followed. Nothing here writes or creates a file.
#include <filesystem>

#include "text/text.h"

namespace lexor {

// True when no other user may put, remove or rename a file in the folder:
// it is owned by this process's user or by root and neither its group nor
// others may write it; or it is sticky and owned by this user (others may
// add files, but not touch this user's). False when it is no folder or
// cannot be examined. A link to a folder is judged by the folder it names.
bool folder_is_private(const std::filesystem::path& folder);

enum class link_verdict {
  no_link,   // no symbolic link stands at the path (a file, or nothing at all)
  followed,  // a link, or a chain of links, that the rule follows
  refused,   // a link that the rule does not follow
  broken,    // a chain of links that ends nowhere readable, or loops
};

struct link_check {
  link_verdict verdict = link_verdict::no_link;
  // no_link: the path itself. followed: where the last link of the chain
  // leads (no link stands there at the time of the check). refused: the link
  // refused, which may be a later link of the chain. broken: the path.
  std::filesystem::path target;
  int error_number = 0;  // broken: why (ELOOP for a loop, else the errno of the failing step)
};

// The rule of the kernel's protected_symlinks, made strict: a symbolic link
// standing at `file` is followed only when the link is owned by this
// process's user or by root, and so is the folder it stands in; every link
// of a chain is judged so. Each link is judged on itself (its owner, then
// its text read from the same link), so a link swapped during the check is
// never taken for the one judged. Links in the folders above the file are
// the system's to follow. Safe from any thread; touches no file.
link_check check_link_rule(const std::filesystem::path& file);

// Opens `file` by the link rule: check_link_rule, then open(2) of its target
// with `flags` and O_NOFOLLOW | O_CLOEXEC added (and `mode` for O_CREAT).
// -1 with errno set when it fails: EACCES for a refused link, the chain's
// error for a broken one, else the open's own. `check`, when given, gets the
// verdict. The caller owns the descriptor.
int open_by_link_rule(const std::filesystem::path& file, int flags, unsigned mode = 0,
                      link_check* check = nullptr);

// Why a link was refused, in the player's words, to stand after the file's
// name in a sentence: "...lexor.ini: <reason>."
inline constexpr text_view refused_link_reason =
    u"это символическая ссылка, которую сделал другой пользователь (или которая лежит в чужой папке); "
    u"по чужим ссылкам программа не читает и не записывает файлы";

}  // namespace lexor
