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
#include "ui/text_fit.h"
#include "ui/twips.h"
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

// The row that checks one's own replies and the box of its findings, four
// lines high.
constexpr int check_rows_height = 1500;

}  // namespace

QString sharp_picture_path(const QString& path) {
  const QFileInfo file(path);
  return file.dir().filePath(file.completeBaseName() + QStringLiteral("@2x.png"));
}

game_result::game_result(QWidget* parent) : game_dialog(parent) {
  setObjectName(QStringLiteral("game_result"));
  setWindowTitle(QStringLiteral("Результат игры"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  // The layout's 4680 × 4770 and the row that checks one's own replies.
  resize(twips_size(4680, 4770 + check_rows_height));
  setFont(dialog_font());

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("pic_result"));
  picture_->setGeometry(twips_rect(1200, 200, 2175, 2895));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFocusPolicy(Qt::StrongFocus);

  auto* caption = new QLabel(QStringLiteral("Компьютер задумал слово: "), this);
  caption->setObjectName(QStringLiteral("Label1"));
  caption->setGeometry(twips_rect(360, 3360, 2415, 255));
  caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  hidden_word_ = new QLabel(this);
  hidden_word_->setObjectName(QStringLiteral("lbl_result"));
  hidden_word_->setGeometry(twips_rect(2640, 3240, 1695, 375));
  hidden_word_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  hidden_word_->setFont(courier_new(20.25, true));

  // Cyrillic О and К.
  auto* ok = new QPushButton(QStringLiteral("ОК"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(twips_rect(1680, 3960 + check_rows_height, 1215, 495));
  ok->setAutoDefault(false);
  ok->setDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The player's own word, the button that checks his answers against it,
  // and what the check found.
  auto* your_word_caption = new QLabel(QStringLiteral("Ваше слово:"), this);
  your_word_caption->setObjectName(QStringLiteral("Label2"));
  your_word_caption->setGeometry(twips_rect(360, 3840, 1095, 255));
  your_word_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  your_word_ = new QLineEdit(this);
  your_word_->setObjectName(QStringLiteral("txt_your_word"));
  your_word_->setGeometry(twips_rect(1560, 3780, 1695, 375));
  your_word_->setFont(courier_new(12, true));
  auto* check = new QPushButton(QStringLiteral("Проверить"), this);
  check->setObjectName(QStringLiteral("cmd_check"));
  check->setGeometry(twips_rect(3360, 3780, 1095, 375));
  check->setAutoDefault(false);
  check->setDefault(false);
  check_lines_ = new QPlainTextEdit(this);
  check_lines_->setObjectName(QStringLiteral("txt_check"));
  check_lines_->setGeometry(twips_rect(360, 4260, 4095, 1035));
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
