#include "ui/game_result.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>

#include "ui/accessibility.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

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

QString sharp_picture_path(const QString& path) {
  const QFileInfo file(path);
  return file.dir().filePath(file.completeBaseName() + QStringLiteral("@2x.png"));
}

game_result::game_result(QWidget* parent) : game_dialog(parent) {
  setObjectName(QStringLiteral("game_result"));
  setWindowTitle(QStringLiteral("Результат игры"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  resize(twips_size(4680, 4770));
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
  ok->setGeometry(twips_rect(1680, 3960, 1215, 495));
  ok->setAutoDefault(false);
  ok->setDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  setTabOrder(picture_, ok);

  name_control(picture_, no_picture, QStringLiteral("Картинка результата игры"));
  name_by_caption(this, "Label1", hidden_word_);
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

}  // namespace lexor
