#include "ui/game_ratings.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "records/ratings_table.h"
#include "ui/accessibility.h"
#include "ui/placement.h"
#include "ui/qt_strings.h"
#include "ui/text_fit.h"
#include "ui/twips.h"
#include "ui/window_fonts.h"

namespace lexor {
namespace {

QLabel* caption(QWidget* parent, const char* name, const QString& content, QRect where) {
  QLabel* label = place_label(parent, name, content, where);
  label->setFont(arial(12));
  return label;
}

constexpr int shown_rows = 10;

// The layout's box holds a little less than ten rows of its font: the box
// grows downwards until the tenth row shows whole. Where it would come too
// near the computer's rating, that row, the button and the window's bottom
// edge move down with it (a face with a tall line needs that).
void show_ten_rows(QWidget* panel, QPlainTextEdit* rows, const QList<QWidget*>& below) {
  const int row_height = static_cast<int>(std::ceil(QFontMetricsF(rows->font()).lineSpacing()));
  const int margins =
      2 * (rows->frameWidth() + static_cast<int>(std::ceil(rows->document()->documentMargin())));
  const int needed = shown_rows * row_height + margins;
  if (needed <= rows->height()) return;
  const int room = twips(3600 - 120) - rows->y();
  const int shift = std::max(needed - room, 0);
  rows->resize(rows->width(), needed);
  for (QWidget* w : below) w->move(w->x(), w->y() + shift);
  panel->setFixedSize(panel->width(), panel->height() + shift);
}

// A long name would run out of the box: the box widens to its longest row,
// and the window with it, as far as the screen's free area allows; the
// button stays in the middle.
void show_whole_rows(QWidget* panel, QPlainTextEdit* rows, QWidget* button) {
  const QFontMetricsF metrics(rows->font());
  qreal widest = 0;
  for (const QString& row : rows->toPlainText().split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(row));
  // The margins, and a pixel for the cursor at the end of a row.
  const int needed =
      static_cast<int>(std::ceil(widest)) + 1 +
      2 * (rows->frameWidth() + static_cast<int>(std::ceil(rows->document()->documentMargin())));
  if (needed <= rows->width()) return;
  int grow = needed - rows->width();
  if (const QScreen* screen = panel->screen())
    grow = std::min(grow, std::max(screen->availableGeometry().width() - twips(240) - panel->width(), 0));
  rows->resize(rows->width() + grow, rows->height());
  button->move(button->x() + grow / 2, button->y());
  panel->setFixedSize(panel->width() + grow, panel->height());
}

}  // namespace

// Esc closes it as its OK does.
game_ratings::game_ratings(const text& settings_path, QWidget* parent) : game_dialog(parent, true) {
  setObjectName(QStringLiteral("game_ratings"));
  setWindowTitle(QStringLiteral("Рейтинги (лучшие десять игроков)"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  QWidget* panel = centred_panel(this, twips_size(5055, 4530));

  const ratings stored = read_ratings(settings_path);

  caption(panel, "lbl_rating", QStringLiteral("Рейтинг"), twips_rect(240, 120, 1095, 255));
  caption(panel, "Label2", QStringLiteral("Игр"), twips_rect(1320, 120, 615, 255));
  caption(panel, "Label1", QStringLiteral("Побед"), twips_rect(2160, 120, 855, 255));
  caption(panel, "Label3", QStringLiteral("Игрок"), twips_rect(3120, 120, 3015, 255));

  auto* rows = new QPlainTextEdit(panel);
  rows->setObjectName(QStringLiteral("txt_Ratings"));
  rows->setGeometry(twips_rect(120, 480, 4815, 2775));
  rows->setReadOnly(true);
  rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // "Courier" 12 pt: 144 twips a character, so the rows stand under the captions.
  rows->setFont(courier(12));
  // A narrow inner margin, as in a plain text box, keeps the columns under the captions.
  rows->document()->setDocumentMargin(1);
  // A long name runs out of the box rather than onto a line of its own.
  rows->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The rows end in CR LF; the box breaks lines at LF alone.
  rows->setPlainText(to_qstring(stored.rows).remove(QLatin1Char('\r')));

  QLabel* computer_caption = caption(panel, "lbl_comprating", QStringLiteral("Рейтинг компьютера: "),
                                     twips_rect(120, 3600, 2415, 255));
  QLabel* computer_rating =
      caption(panel, "txt_comprating", to_qstring(stored.computer_rating), twips_rect(2640, 3600, 735, 255));
  name_control(rows, QStringLiteral("Рейтинги игроков"),
               QStringLiteral("По строке на игрока: рейтинг, число игр, число побед, имя"));
  name_by_caption(panel, "lbl_comprating", computer_rating);

  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  ok->setObjectName(QStringLiteral("cmd_Ratings"));
  ok->setGeometry(twips_rect(2040, 4080, 1095, 375));
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();
  show_ten_rows(panel, rows, {computer_caption, computer_rating, ok});
  show_whole_rows(panel, rows, ok);
  fit_texts(panel, {rows, computer_rating});
  // The window is at least as wide as its title needs, the panel in its middle.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->setColumnMinimumWidth(0, title_bar_width(this));
}

void show_ratings(QWidget* parent, const text& settings_path) {
  game_ratings window(settings_path, parent);
  window.setWindowModality(Qt::ApplicationModal);
  window.exec();
}

}  // namespace lexor
