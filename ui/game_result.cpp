#include "ui/game_result.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

#include "ui/accessibility.h"
#include "ui/layout_table.h"
#include "ui/placement.h"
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
  resize(layout.size());
  setFont(dialog_font());

  picture_ =
      place_label(this, "pic_result", QString(), layout.place(QStringLiteral("pic_result")), Qt::AlignCenter);
  picture_->setFocusPolicy(Qt::StrongFocus);

  place_label(this, "Label1", QStringLiteral("Компьютер задумал слово: "),
              layout.place(QStringLiteral("Label1")));
  hidden_word_ = place_label(this, "lbl_result", QString(), layout.place(QStringLiteral("lbl_result")),
                             Qt::AlignHCenter | Qt::AlignVCenter);
  hidden_word_->setFont(courier_new(20.25, true));

  // Cyrillic О and К.
  auto* ok = new QPushButton(QStringLiteral("ОК"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(layout.place(ok->objectName()));
  ok->setAutoDefault(false);
  ok->setDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The player's own word, the button that checks his answers against it,
  // and what the check found.
  place_label(this, "Label2", QStringLiteral("Ваше слово:"), layout.place(QStringLiteral("Label2")));
  your_word_ = new QLineEdit(this);
  your_word_->setObjectName(QStringLiteral("txt_your_word"));
  your_word_->setGeometry(layout.place(your_word_->objectName()));
  your_word_->setFont(courier_new(12, true));
  auto* check = new QPushButton(QStringLiteral("Проверить"), this);
  check->setObjectName(QStringLiteral("cmd_check"));
  check->setGeometry(layout.place(check->objectName()));
  check->setAutoDefault(false);
  check->setDefault(false);
  check_lines_ = new QPlainTextEdit(this);
  check_lines_->setObjectName(QStringLiteral("txt_check"));
  check_lines_->setGeometry(layout.place(check_lines_->objectName()));
  check_lines_->setReadOnly(true);
  check_lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  check_lines_->setPlaceholderText(
      QStringLiteral("Проверьте свои ответы: введите слово, которое вы задумали."));
  // Enter in the field checks, as the button does; it never closes the dialog.
  connect(your_word_, &QLineEdit::returnPressed, this, &game_result::check_replies);
  connect(check, &QPushButton::clicked, this, &game_result::check_replies);

  setTabOrder(picture_, ok);

  name_control(picture_, no_picture, QStringLiteral("Картинка результата игры"));
  name_by_caption(this, "Label1", hidden_word_);
  name_by_caption(this, "Label2", your_word_);
  name_control(check_lines_, QStringLiteral("Проверка ответов"),
               QStringLiteral("Ответы, которые не сходятся со словом, названным вами"));
  setTabOrder(ok, your_word_);
  setTabOrder(your_word_, check);
  setTabOrder(check, check_lines_);
  // The dialog opens on OK; the reply check's field is one Tab away.
  ok->setFocus();
  fit_texts(this, {hidden_word_});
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

void game_result::set_hidden_word(const QString& word) { hidden_word_->setText(word); }

void game_result::set_reply_checker(reply_checker check) { checker_ = std::move(check); }

void game_result::check_replies() {
  if (!checker_) return;
  check_lines_->setPlainText(checker_(your_word_->text()).join(QLatin1Char('\n')));
}

}  // namespace lexor
