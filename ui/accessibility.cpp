/*
 * Sets the accessible names and descriptions of controls, from a caption label found by its object
 * name, from given strings or from a letter's tag.
 */
#include "ui/accessibility.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace lexor {

void name_by_caption(QWidget* window, const char* caption_label, QWidget* control) {
  auto* caption = window->findChild<QLabel*>(QString::fromLatin1(caption_label));
  if (!caption || !control) return;
  caption->setBuddy(control);
  // The buddy link reaches only the combo box itself; its inner field and its list are widgets of
  // their own and need the name too.
  if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit()) {
    list->lineEdit()->setAccessibleName(caption->text().trimmed());
    list->view()->setAccessibleName(caption->text().trimmed());
  }
}

void name_control(QWidget* control, const QString& name, const QString& description) {
  control->setAccessibleName(name);
  // An empty description leaves one set earlier in place.
  if (!description.isEmpty()) control->setAccessibleDescription(description);
}

QString letter_mark_description(const QString& tag) {
  if (tag == QLatin1String("1")) return QStringLiteral("серая");
  if (tag == QLatin1String("2")) return QStringLiteral("красная");
  return QStringLiteral("не отмечена");
}

}  // namespace lexor
