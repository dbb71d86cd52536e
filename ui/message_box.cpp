#include "ui/message_box.h"

#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace lexor {

namespace {

// The program's box: its name for the tests and screen readers, the title,
// the picture and the plain text.
void set_up(QMessageBox& box, const char* name, QMessageBox::Icon icon, const QString& text) {
  box.setObjectName(QString::fromLatin1(name));
  box.setWindowTitle(QStringLiteral("lexor"));
  box.setIcon(icon);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
}

}  // namespace

void show_lexor_message(QWidget* parent, const QString& message) {
  QMessageBox box(parent);
  set_up(box, "lexor_message", QMessageBox::NoIcon, message);
  box.setStandardButtons(QMessageBox::Ok);
  // Some styles put a tick picture on the button; the box shows words only.
  if (auto* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
  // A short message would give a box too narrow for its own caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(180, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  box.exec();
}

bool ask_lexor_question(QWidget* parent, const QString& question) {
  QMessageBox box(parent);
  set_up(box, "lexor_question", QMessageBox::Question, question);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  for (const auto& [button, caption] : {std::pair{QMessageBox::Yes, QStringLiteral("Да")},
                                        std::pair{QMessageBox::No, QStringLiteral("Нет")}}) {
    if (auto* b = box.button(button)) {
      b->setText(caption);
      b->setIcon(QIcon());
    }
  }
  return box.exec() == QMessageBox::Yes;
}

}  // namespace lexor
