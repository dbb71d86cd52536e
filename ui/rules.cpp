#include "ui/rules.h"

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>

#include "text/rtf_reader.h"
#include "ui/rtf_document.h"
#include "ui/text_fit.h"
#include "ui/twips.h"

namespace lexor {

QByteArray rules_document_bytes() {
  QFile file(QStringLiteral(":/rules.rtf"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

rules::rules(QWidget* parent) : game_dialog(parent) {
  setObjectName(QStringLiteral("rules"));
  setWindowTitle(QStringLiteral("Правила"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(twips_size(7350, 5370));

  // Made first so that it is first in the tab order and has the focus.
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOKrules"));
  ok->setGeometry(twips_rect(3000, 4920, 1335, 375));
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* view = new QTextBrowser(this);
  view->setObjectName(QStringLiteral("rtfRules"));
  view->setGeometry(twips_rect(120, 120, 7095, 4695));
  view->setReadOnly(true);
  view->setOpenLinks(false);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QByteArray bytes = rules_document_bytes();
  fill_text_document(*view->document(),
                     rtf::read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
  view->moveCursor(QTextCursor::Start);
  view->verticalScrollBar()->setValue(0);

  setTabOrder(ok, view);
  fit_texts(this);
  ok->setFocus();
}

}  // namespace lexor
