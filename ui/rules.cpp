#include "ui/rules.h"

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

#include "text/rtf_reader.h"
#include "ui/accessibility.h"
#include "ui/rtf_document.h"
#include "ui/text_fit.h"
#include "ui/twips.h"

namespace lexor {

QByteArray rules_document_bytes() {
  QFile file(QStringLiteral(":/rules.rtf"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

namespace {

constexpr int drawn_width = 7350;
constexpr int drawn_height = 5370;

}  // namespace

// Esc closes it as its OK does.
rules::rules(QWidget* parent) : game_dialog(parent, true) {
  setObjectName(QStringLiteral("rules"));
  setWindowTitle(QStringLiteral("Правила"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(twips_size(drawn_width, drawn_height));

  // Made first so that it is first in the tab order and has the focus.
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  QPushButton* ok = ok_;
  ok->setObjectName(QStringLiteral("cmdOKrules"));
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  view_ = new QTextBrowser(this);
  QTextBrowser* view = view_;
  view->setObjectName(QStringLiteral("rtfRules"));
  place_controls();
  view->setReadOnly(true);
  view->setOpenLinks(false);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  name_control(view, QStringLiteral("Правила игры"));
  const QByteArray bytes = rules_document_bytes();
  fill_text_document(*view->document(),
                     rtf::read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
  view->moveCursor(QTextCursor::Start);
  view->verticalScrollBar()->setValue(0);

  setTabOrder(ok, view);
  fit_texts(this);
  setMinimumSize(least_size());
  ok->setFocus();
}

// Half the drawn size shows the button and a few lines. The box has no
// horizontal scroll bar, so it is never narrower than the document's widest
// word, nor the window narrower than the button and its margins.
QSize rules::least_size() const {
  std::unique_ptr<QTextDocument> narrowest(view_->document()->clone());
  narrowest->setTextWidth(0);  // every line broken wherever it may be
  const int frame = 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width();
  const int box = static_cast<int>(std::ceil(narrowest->idealWidth())) + frame;
  const QSize margins = twips_size(drawn_width, drawn_height) - twips_size(7095, 4695);
  const int width = std::max({twips(drawn_width / 2), box + margins.width(), twips(1335) + 2 * twips(120)});
  return {width, twips(drawn_height / 2)};
}

void rules::resizeEvent(QResizeEvent* event) {
  game_dialog::resizeEvent(event);
  place_controls();
}

// The text box fills the window but for the layout's margins; the button
// keeps its distance from the bottom edge, centred below the box.
void rules::place_controls() {
  const QSize grown = size() - twips_size(drawn_width, drawn_height);
  view_->setGeometry(twips_rect(120, 120, 7095, 4695).adjusted(0, 0, grown.width(), grown.height()));
  ok_->setGeometry(twips_rect(3000, 4920, 1335, 375).translated(grown.width() / 2, grown.height()));
}

}  // namespace lexor
