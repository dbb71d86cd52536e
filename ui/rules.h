#pragma once
#include "ui/game_dialog.h"

namespace lexor {

// The rules dialog "rules": the rules document, read-only, from its top.
class rules : public game_dialog {
  Q_OBJECT
 public:
  explicit rules(QWidget* parent = nullptr);
};

// The rules document compiled into the program, as RTF bytes; empty when the
// program was built without it.
QByteArray rules_document_bytes();

}  // namespace lexor
