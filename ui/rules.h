#pragma once
#include "ui/game_dialog.h"

class QPushButton;
class QResizeEvent;
class QTextBrowser;

namespace lexor {

// The rules dialog "rules": the rules document, read-only, from its top.
class rules : public game_dialog {
  Q_OBJECT
 public:
  explicit rules(QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place_controls();
  QSize least_size() const;

  QPushButton* ok_ = nullptr;
  QTextBrowser* view_ = nullptr;
};

// The rules document compiled into the program, as RTF bytes; empty when the
// program was built without it.
QByteArray rules_document_bytes();

}  // namespace lexor
