#pragma once
#include <QDialog>

class QKeyEvent;

namespace lexor {

// The rules dialog "rules": the rules document, read-only, from its top.
class rules_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit rules_dialog(QWidget* parent = nullptr);

 protected:
  // There is no cancel button: Esc leaves the dialog open.
  void keyPressEvent(QKeyEvent* event) override;
};

// The rules document compiled into the program, as RTF bytes; empty when the
// program was built without it.
QByteArray rules_document_bytes();

}  // namespace lexor
