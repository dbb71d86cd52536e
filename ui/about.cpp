#include "ui/about.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/accessibility.h"
#include "ui/placement.h"
#include "ui/system_colours.h"
#include "ui/text_fit.h"
#include "ui/twips.h"
#include "ui/window_fonts.h"

namespace lexor {

QString credits_text() {
  return QStringLiteral(
             "Лексор: игра в слова. Разработчики проекта lexor, 2026.\n"
             "Словари по OpenCorpora и hunspell-ru: см. DICTIONARIES.txt.\n") +
         version_and_licences();
}

QString version_and_licences() {
  return QStringLiteral("Версия %1. Код: GPL-3.0-or-later, словари: CC BY-SA 3.0.")
      .arg(QCoreApplication::applicationVersion());
}

about::about(QWidget* parent) : game_dialog(parent, true) {
  setObjectName(QStringLiteral("about"));
  setWindowTitle(QStringLiteral("О программе \"Лексор\""));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(twips_size(7845, 2025));

  QLabel* makers = place_label(this, "makers", QStringLiteral("Авторы"), twips_rect(3240, 120, 1095, 255),
                               Qt::AlignCenter);
  makers->setFont(arial(12));

  auto* credits = new QPlainTextEdit(credits_text(), this);
  credits->setObjectName(QStringLiteral("about_text"));
  credits->setGeometry(twips_rect(120, 480, 7575, 855));
  credits->setReadOnly(true);
  credits->setLineWrapMode(QPlainTextEdit::NoWrap);
  credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  credits->setFont(courier_new(9.75, true));
  // The credits stand on the tooltip colour in the desktop colour. Linux
  // desktops name no such colour: their window-text colour stands in, or the
  // tooltip text where that would not read on the tooltip colour.
  const QColor background = palette().color(QPalette::ToolTipBase);
  QColor writing = palette().color(QPalette::WindowText);
  if (contrast_ratio(writing, background) < 3) writing = palette().color(QPalette::ToolTipText);
  QPalette colours = credits->palette();
  colours.setColor(QPalette::Base, background);
  colours.setColor(QPalette::Text, writing);
  credits->setPalette(colours);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmd_ok_about"));
  ok->setGeometry(twips_rect(3360, 1560, 975, 375));
  ok->setAutoDefault(false);
  ok->setFont(dialog_font());
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // QDialog closes on Esc by itself: that is the cancel button's part here.

  setTabOrder(credits, ok);
  name_by_caption(this, "makers", credits);
  fit_texts(this);
}

}  // namespace lexor
