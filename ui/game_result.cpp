#include "ui/game_result.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/accessibility.h"
#include "ui/layout_table.h"
#include "ui/placement.h"
#include "ui/system_colours.h"
#include "ui/text_fit.h"
#include "ui/window_fonts.h"

namespace lexor {

namespace {

const QString no_picture = QStringLiteral("Нет картинки");

// What each outcome's picture says, for those who cannot see it.
QString picture_words(const QString& path) {
  const QString name = QFileInfo(path).completeBaseName();
  if (name == QLatin1String("cmpwin")) return QStringLiteral("Компьютер выиграл");
  if (name == QLatin1String("plrwin")) return QStringLiteral("Победа!");
  if (name == QLatin1String("draw")) return QStringLiteral("Ничья");
  return QStringLiteral("Картинка результата");
}

}  // namespace

const layout_table& game_result_layout() {
  static const layout_table table(
      4680, {
                {QStringLiteral("picture"), 3240, {{QStringLiteral("pic_result"), 1200, 200, 2175, 2895}}},
                {QStringLiteral("hidden word"),
                 540,
                 {{QStringLiteral("Label1"), 360, 120, 2415, 255},
                  {QStringLiteral("lbl_result"), 2640, 0, 1695, 375}}},
                // The player's own word and the button that checks his answers against it.
                {QStringLiteral("check"),
                 480,
                 {{QStringLiteral("Label2"), 360, 60, 1095, 255},
                  {QStringLiteral("txt_your_word"), 1560, 0, 1695, 375},
                  {QStringLiteral("cmd_check"), 3360, 0, 1095, 375}}},
                // What the check found, four lines high.
                {QStringLiteral("check lines"), 1200, {{QStringLiteral("txt_check"), 360, 0, 4095, 1035}}},
                // Whether the count of the words that still fit was shown, and the analysis.
                {QStringLiteral("analysis"),
                 480,
                 {{QStringLiteral("lbl_hint_used"), 360, 60, 2895, 255},
                  {QStringLiteral("cmd_analysis"), 3360, 0, 1095, 375}}},
                {QStringLiteral("button"), 810, {{QStringLiteral("cmdOK"), 1680, 0, 1215, 495}}},
            });
  return table;
}

QString sharp_picture_path(const QString& path) {
  const QFileInfo file(path);
  return file.dir().filePath(file.completeBaseName() + QStringLiteral("@2x.png"));
}

// Esc closes it as OK and the close box do.
game_result::game_result(QWidget* parent) : game_dialog(parent, true) {
  setObjectName(QStringLiteral("game_result"));
  setWindowTitle(QStringLiteral("Результат игры"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  const layout_table& layout = game_result_layout();
  setFont(dialog_font());
  QWidget* panel = centred_panel(this, layout.size());

  picture_ = place_label(panel, "pic_result", QString(), layout.place(QStringLiteral("pic_result")),
                         Qt::AlignCenter);
  picture_->setFocusPolicy(Qt::StrongFocus);

  caption_ = place_label(panel, "Label1", QStringLiteral("Компьютер задумал слово: "),
                         layout.place(QStringLiteral("Label1")));
  hidden_word_ = place_label(panel, "lbl_result", QString(), layout.place(QStringLiteral("lbl_result")),
                             Qt::AlignHCenter | Qt::AlignVCenter);
  hidden_word_->setFont(courier_new(20.25, true));

  // Cyrillic О and К.
  auto* ok = new QPushButton(QStringLiteral("ОК"), panel);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(layout.place(ok->objectName()));
  ok->setAutoDefault(false);
  ok->setDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The player's own word, the button that checks his answers against it,
  // and what the check found.
  place_label(panel, "Label2", QStringLiteral("Ваше слово:"), layout.place(QStringLiteral("Label2")));
  your_word_ = new QLineEdit(panel);
  your_word_->setObjectName(QStringLiteral("txt_your_word"));
  your_word_->setGeometry(layout.place(your_word_->objectName()));
  your_word_->setFont(courier_new(12, true));
  auto* check = new QPushButton(QStringLiteral("Проверить"), panel);
  check->setObjectName(QStringLiteral("cmd_check"));
  check->setGeometry(layout.place(check->objectName()));
  check->setAutoDefault(false);
  check->setDefault(false);
  check_lines_ = new QPlainTextEdit(panel);
  check_lines_->setObjectName(QStringLiteral("txt_check"));
  check_lines_->setGeometry(layout.place(check_lines_->objectName()));
  check_lines_->setReadOnly(true);
  check_lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  check_lines_->setPlaceholderText(
      QStringLiteral("Проверьте свои ответы: введите слово, которое вы задумали."));
  show_hint_in_grey(check_lines_);
  // Enter in the field checks, as the button does; it never closes the dialog.
  connect(your_word_, &QLineEdit::returnPressed, this, &game_result::check_replies);
  connect(check, &QPushButton::clicked, this, &game_result::check_replies);

  hint_used_ = place_label(panel, "lbl_hint_used", QString(), layout.place(QStringLiteral("lbl_hint_used")));
  hint_used_->hide();
  auto* analysis = new QPushButton(QStringLiteral("Разбор"), panel);
  analysis->setObjectName(QStringLiteral("cmd_analysis"));
  analysis->setGeometry(layout.place(analysis->objectName()));
  analysis->setAutoDefault(false);
  analysis->setDefault(false);
  analysis->setEnabled(false);
  analysis->setAccessibleDescription(
      QStringLiteral("Открывает разбор игры: ваши вопросы и вопросы компьютера"));
  analysis_ = analysis;
  connect(analysis, &QPushButton::clicked, this, [this] {
    if (opener_) opener_(your_word_->text());
  });

  setTabOrder(picture_, ok);

  name_control(picture_, no_picture, QStringLiteral("Картинка результата игры"));
  name_by_caption(this, "Label1", hidden_word_);
  name_by_caption(this, "Label2", your_word_);
  name_control(check_lines_, QStringLiteral("Проверка ответов"),
               QStringLiteral("Ответы, которые не сходятся со словом, названным вами"));
  setTabOrder(ok, your_word_);
  setTabOrder(your_word_, check);
  setTabOrder(check, check_lines_);
  setTabOrder(check_lines_, analysis);
  // The dialog opens on OK; the reply check's field is one Tab away.
  ok->setFocus();
  fit_texts(panel, {hidden_word_, hint_used_});
  hidden_word_font_ = hidden_word_->font();
  hidden_word_place_ = hidden_word_->geometry();
}

void game_result::load_picture(const QString& path) {
  if (devicePixelRatioF() > 1 && load_sharp_picture(sharp_picture_path(path))) {
    name_picture(path);
    return;
  }
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!reader.canRead() || size.isEmpty()) return;
  auto* movie = new QMovie(path, QByteArray(), this);
  if (!movie->isValid()) {
    delete movie;
    return;
  }
  // A picture larger than the box is shrunk to fit, keeping its proportions.
  const QSize box = picture_->size();
  if (size.width() > box.width() || size.height() > box.height())
    movie->setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
  delete movie_;
  movie_ = movie;
  picture_->setMovie(movie_);
  movie_->start();
  name_picture(path);
}

bool game_result::load_sharp_picture(const QString& path) {
  QImage image = QImageReader(path).read();
  if (image.isNull()) return false;
  // Drawn for a ratio of 2; a larger one is shrunk to fit the box, and on a
  // screen of another ratio it is scaled smoothly to that screen's pixels.
  QSize shown = image.size() / 2;
  const QSize box = picture_->size();
  if (shown.width() > box.width() || shown.height() > box.height())
    shown = shown.scaled(box, Qt::KeepAspectRatio);
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(shown) * ratio).toSize();
  if (pixels != image.size()) {
    // Qt 6.4 crashes smoothing a picture with a colour palette; a copy in
    // full colour scales safely.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  image.setDevicePixelRatio(ratio);
  picture_->setPixmap(QPixmap::fromImage(image));
  delete movie_;
  movie_ = nullptr;
  return true;
}

void game_result::name_picture(const QString& path) { picture_->setAccessibleName(picture_words(path)); }

// The word stands centred in its drawn place, which the caption's box
// overlaps. Where the caption's letters, in a face wider than the layout was
// drawn for, would reach the word, or the word is too long for that place,
// the word's place begins where the caption ends, its closing space
// included, and reaches as far right as the check row; a word too wide for
// that is shown in a smaller size, or cut with its whole text in the tooltip
// (show_whole).
void game_result::set_hidden_word(const QString& word) {
  // The place as drawn, with the room above and below it that its font takes.
  const QRect drawn = hidden_word_place_;
  hidden_word_->setGeometry(drawn);
  show_whole(hidden_word_, word, hidden_word_font_);
  const QFontMetricsF caption_metrics(caption_->font());
  const int caption_end =
      caption_->x() +
      std::max(caption_ink(caption_).right() + 1,
               caption_->contentsRect().left() + caption_->margin() +
                   static_cast<int>(std::ceil(caption_metrics.horizontalAdvance(caption_->text()))));
  const int word_start = hidden_word_->x() + caption_ink(hidden_word_).left();
  const bool whole = hidden_word_->text() == word && hidden_word_->font() == hidden_word_font_;
  if (word.isEmpty() || (whole && word_start >= caption_end)) return;
  // It may reach as far right as the check row below it does.
  const int right = game_result_layout().place(QStringLiteral("cmd_check")).right();
  hidden_word_->setGeometry(
      drawn.adjusted(caption_end - drawn.left(), 0, std::max(right - drawn.right(), 0), 0));
  show_whole(hidden_word_, word, hidden_word_font_);
}

void game_result::set_reply_checker(reply_checker check) { checker_ = std::move(check); }

void game_result::set_hint_used(bool used) {
  hint_used_->setText(used ? QStringLiteral("Игра с подсказкой") : QString());
  hint_used_->setVisible(used);
}

void game_result::set_analysis_opener(analysis_opener open) {
  opener_ = std::move(open);
  analysis_->setEnabled(static_cast<bool>(opener_));
}

void game_result::check_replies() {
  if (!checker_) return;
  check_lines_->setPlainText(checker_(your_word_->text()).join(QLatin1Char('\n')));
}

}  // namespace lexor
