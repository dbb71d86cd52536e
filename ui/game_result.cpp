#include "ui/game_result.h"

#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

#include "ui/text_fit.h"
#include "ui/twips.h"
#include "ui/window_fonts.h"

namespace lexor {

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
  fit_texts(this, {hidden_word_});
}

void game_result::load_picture(const QString& path) {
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
}

void game_result::set_hidden_word(const QString& word) { hidden_word_->setText(word); }

}  // namespace lexor
