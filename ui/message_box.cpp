#include "ui/message_box.h"

#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace lexor {

void show_lexor_message(QWidget* parent, const QString& message) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("lexor_message"));
  box.setWindowTitle(QStringLiteral("lexor"));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(message);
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
  box.setObjectName(QStringLiteral("lexor_question"));
  box.setWindowTitle(QStringLiteral("lexor"));
  box.setIcon(QMessageBox::Question);
  box.setTextFormat(Qt::PlainText);
  box.setText(question);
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
