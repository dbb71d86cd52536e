/*
 * Works out how a game went on a worker thread and shows the outcome in a modal window with two
 * tables and a verdict line. A journal game first has its dictionary read again and checked, then
 * its turns folded into a played game; from there it takes the same path as a game handed in
 * directly. The worker owns its copies of the words, masks and game, and shares with the window's
 * thread just a small block of atomics and the result. While it runs, the calling function pumps
 * events itself, so it returns only when the work has ended or been stopped. The tables are filled
 * first and measured afterwards, since their size hints and column widths come from the finished
 * cells.
 */
#include "ui/game_analysis.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/dictionary.h"
#include "engine/letter_mask.h"
#include "journal/game_journal.h"
#include "text/number_text.h"
#include "text/utf8.h"
#include "ui/accessibility.h"
#include "ui/message_box.h"
#include "ui/qt_strings.h"

namespace lexor {

namespace {

// What the worker and the window share: the worker writes the progress and,
// last of all, the result; the window reads them and may ask it to stop.
struct analysis_work {
  std::atomic<std::int64_t> done{0};
  // Starts at 1, not 0, so that the progress fraction is defined before the worker's first report.
  std::atomic<std::int64_t> total{1};
  std::atomic<bool> stop{false};
  // Set with release order after the result is written and read with acquire order; once the
  // window sees it true, the worker has nothing left to do but return.
  std::atomic<bool> finished{false};
  // Not atomic: the worker alone writes it, and the window's thread reads it only after joining
  // the worker.
  std::optional<game_analysis> result;
};

// The item has no owner until setItem hands it to a table. Leaving out Qt::ItemIsEditable keeps
// the cell read-only while it can still be selected.
QTableWidgetItem* cell(const QString& value, bool number = false) {
  auto* item = new QTableWidgetItem(value);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// A table that asks for the size of its contents (and no less than a table's
// usual height) and makes do with less, scrolling them, where the screen
// holds less; narrower than its columns, it asks for room for the horizontal
// scroll bar too.
class analysis_table : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  // Before set_sizes has run, wanted_ is an invalid size, and expandedTo turns it into width 0 and
  // the base class's height.
  QSize sizeHint() const override { return wanted_.expandedTo(QSize(0, QTableWidget::sizeHint().height())); }
  QSize minimumSizeHint() const override { return least_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // With wanted columns of 600 pixels, a width of 500 adds the scroll bar's height, so the bar
    // does not cover the last row; a width of 600 or more adds nothing.
    return sizeHint().height() + (width < wanted_.width() ? horizontalScrollBar()->sizeHint().height() : 0);
  }
  void set_sizes(QSize wanted, QSize least) {
    wanted_ = wanted;
    least_ = least;
    // Tells the enclosing layout that the hints have changed; without it the layout could go on
    // using sizes it had already asked for.
    updateGeometry();
  }

 private:
  QSize wanted_;
  QSize least_;
};

analysis_table* table(QWidget* parent, const char* name, const QStringList& headings, int rows) {
  auto* t = new analysis_table(rows, static_cast<int>(headings.size()), parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setHorizontalHeaderLabels(headings);
  t->verticalHeader()->setVisible(false);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setWordWrap(false);
  return t;
}

// Spreads the room beside a table's columns over them whenever the table
// is resized, so that they fill its width; none becomes narrower than it
// was made for its contents.
class column_spread : public QObject {
 public:
  // Takes the current column widths as the minimum ones, so it must be created after the columns
  // have been fitted to their contents. Being a child of the table, it is deleted with it.
  explicit column_spread(QTableWidget* t) : QObject(t), table_(t) {
    for (int c = 0; c < t->columnCount(); ++c) own_.push_back(t->columnWidth(c));
    // The viewport is watched, not the table, because its width is what the columns can really
    // fill: the frame and a visible vertical scroll bar are already taken off.
    t->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) spread();
    // The event is only observed; returning true would keep the resize from the viewport itself.
    return false;
  }

 private:
  void spread() {
    const auto columns = static_cast<int>(own_.size());
    if (columns == 0) return;
    int own = 0;
    for (const int w : own_) own += w;
    // A viewport narrower than the columns gives zero room, so they stay at their own widths and
    // the table scrolls.
    const int room = std::max(table_->viewport()->width() - own, 0);
    // Each share is the difference of two rounded running totals, so the shares add up to exactly
    // the room. With 10 pixels over three columns the totals are 3, 6 and 10, and the columns gain
    // 3, 3 and 4; a plain 10 / 3 each would leave a pixel empty.
    for (int c = 0; c < columns; ++c)
      table_->setColumnWidth(
          c, own_[static_cast<std::size_t>(c)] + room * (c + 1) / columns - room * c / columns);
  }

  QTableWidget* table_;
  std::vector<int> own_;
};

// A table that asks to be as high as its rows, up to a dozen of them, and as
// wide as its columns, which fill a wider table. Where the window has less
// room (a small screen, a large scale) it makes do with three rows and a few
// words' width, and scrolls.
void fit_table(analysis_table* t) {
  t->resizeColumnsToContents();
  t->resizeRowsToContents();
  const int frame = t->frameWidth() * 2;
  // Room for the vertical scroll bar is counted even when all rows fit, so its appearance does not
  // push the last column out of view.
  int width = frame + t->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < t->columnCount(); ++c) width += t->columnWidth(c);
  const int header = t->horizontalHeader()->sizeHint().height();
  int height = frame + header;
  for (int r = 0; r < std::min(t->rowCount(), 12); ++r) height += t->rowHeight(r);
  // An empty table still asks for one line of text under its header.
  if (t->rowCount() == 0) height += t->fontMetrics().height();
  const int row = t->rowCount() > 0 ? t->rowHeight(0) : t->fontMetrics().height();
  // Both bounds are capped by the wanted size, so the minimum never exceeds it: a table with one
  // short row asks for no three-row minimum.
  const QSize least(
      std::min(width, t->fontMetrics().averageCharWidth() * 30),
      std::min(height, frame + header + t->horizontalScrollBar()->sizeHint().height() + 3 * row));
  t->set_sizes(QSize(width, height), least);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  new column_spread(t);
}

// The cases go from the most telling to the least: a reply that struck out the player's own word
// hides the plainer message about a first wrong reply. Replies are called right only if at least
// one row has a right reply to compare with; otherwise the player is asked for his word.
QString verdict_text(const game_analysis& analysis) {
  if (analysis.own_word_struck_by)
    return QStringLiteral(
               "Ваш ошибочный ответ в ходе %1 вычеркнул ваше слово из слов, которые компьютер ещё "
               "считал возможными.")
        .arg(*analysis.own_word_struck_by);
  if (analysis.first_wrong_reply)
    return QStringLiteral("Ваш ответ в ходе %1 был ошибочным.").arg(*analysis.first_wrong_reply);
  const bool judged =
      std::any_of(analysis.replies.begin(), analysis.replies.end(),
                  [](const game_analysis::reply_row& r) { return r.right_reply.has_value(); });
  if (judged) return QStringLiteral("Все ваши ответы верны.");
  return QStringLiteral(
      "Чтобы сверить ваши ответы, введите задуманное слово в поле «Ваше слово:» окна результата.");
}

}  // namespace

QString average_text(double average) { return QString::number(average, 'f', 1).replace(u'.', u','); }

std::optional<game_analysis> work_out_analysis(QWidget* parent, std::vector<text> words, played_game game,
                                               std::chrono::milliseconds show_after) {
  // The masks must be made before the words are moved into the worker. Failing here starts no
  // thread.
  auto masks = letter_masks_of(words);
  if (!masks) return std::nullopt;
  auto work = std::make_shared<analysis_work>();
  // The words, masks and game move into the thread's closure, so nothing the caller holds is
  // touched from the worker.
  std::thread worker([work, words = std::move(words), masks = std::move(*masks), game = std::move(game)] {
    work->result = analyse_game(words, masks, game, [&work](std::int64_t done, std::int64_t total) {
      work->total.store(std::max<std::int64_t>(total, 1));
      work->done.store(done);
      // A cancel takes effect through this return value: the worker sees it at its next progress
      // report, not at once.
      return !work->stop.load();
    });
    work->finished.store(true, std::memory_order_release);
  });

  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProgressDialog> progress;
  while (!work->finished.load(std::memory_order_acquire)) {
    if (!progress && clock.elapsed() >= show_after.count()) {
      progress = std::make_unique<QProgressDialog>(QStringLiteral("Разбор игры…"), QStringLiteral("Отмена"),
                                                   0, 1000, parent);
      progress->setObjectName(QStringLiteral("analysis_progress"));
      progress->setWindowTitle(QStringLiteral("Разбор игры"));
      progress->setWindowModality(Qt::ApplicationModal);
      // The delay has already been waited out through show_after, so Qt's own waiting time is
      // switched off.
      progress->setMinimumDuration(0);
      // Without these two settings the dialog would reset and hide itself on reaching 1000,
      // although the worker may still be finishing.
      progress->setAutoReset(false);
      progress->setAutoClose(false);
      QObject::connect(progress.get(), &QProgressDialog::canceled, [work] { work->stop.store(true); });
      progress->show();
    }
    // Progress is scaled to thousandths, so a 64-bit count fits the dialog's int range: 30 of 120
    // gives 250.
    if (progress)
      progress->setValue(
          static_cast<int>(1000 * work->done.load() / std::max<std::int64_t>(work->total.load(), 1)));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The pause keeps this loop from taking a whole processor core while no events arrive.
    QThread::msleep(10);
  }
  worker.join();
  // A cancel that arrives just as the worker finishes still counts: the complete result is
  // dropped.
  if (work->stop.load()) return std::nullopt;
  return std::move(work->result);
}

game_analysis_window::game_analysis_window(const game_analysis& analysis, QWidget* parent)
    : game_dialog(parent, true) {
  setObjectName(QStringLiteral("game_analysis"));
  setWindowTitle(QStringLiteral("Разбор игры"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* column = new QVBoxLayout(this);

  auto* questions_heading = new QLabel(QStringLiteral("Ваши вопросы"), this);
  questions_heading->setObjectName(QStringLiteral("lbl_questions"));
  column->addWidget(questions_heading);
  analysis_table* questions = table(
      this, "tbl_questions",
      {QStringLiteral("Ход"), QStringLiteral("Ваше слово"), QStringLiteral("Ответ"),
       QStringLiteral("Подходило слов"), QStringLiteral("Осталось"), QStringLiteral("Оставляло в среднем"),
       QStringLiteral("Лучший вопрос"), QStringLiteral("Он оставлял бы")},
      static_cast<int>(analysis.questions.size()));
  // The member keeps the plain table type for the accessor; the local pointer keeps the derived
  // type that fit_table needs.
  questions_ = questions;
  for (int r = 0; r < questions_->rowCount(); ++r) {
    const auto& row = analysis.questions[static_cast<std::size_t>(r)];
    questions_->setItem(r, 0, cell(QString::number(r + 1), true));
    questions_->setItem(r, 1, cell(to_qstring(row.word)));
    questions_->setItem(r, 2, cell(QString::number(row.answer), true));
    questions_->setItem(r, 3, cell(QString::number(row.fitting_before), true));
    questions_->setItem(r, 4, cell(QString::number(row.fitting_after), true));
    questions_->setItem(r, 5, cell(average_text(row.average), true));
    auto* best = cell(to_qstring(row.best_word));
    if (row.best_may_be_hidden) best->setToolTip(QStringLiteral("Это слово само могло быть загаданным"));
    questions_->setItem(r, 6, best);
    questions_->setItem(r, 7, cell(average_text(row.best_average), true));
  }
  fit_table(questions);
  name_control(
      questions_, QStringLiteral("Ваши вопросы"),
      QStringLiteral("Для каждого вашего вопроса: ответ, сколько слов подходило до него и осталось после, "
                     "и лучший вопрос в тот момент"));
  column->addWidget(questions_, 1);

  auto* replies_heading = new QLabel(QStringLiteral("Вопросы компьютера"), this);
  replies_heading->setObjectName(QStringLiteral("lbl_replies"));
  column->addWidget(replies_heading);
  analysis_table* replies =
      table(this, "tbl_replies",
            {QStringLiteral("Ход"), QStringLiteral("Слово компьютера"), QStringLiteral("Ваш ответ"),
             QStringLiteral("Верный ответ"), QStringLiteral("Кандидатов у компьютера")},
            static_cast<int>(analysis.replies.size()));
  replies_ = replies;
  for (int r = 0; r < replies_->rowCount(); ++r) {
    const auto& row = analysis.replies[static_cast<std::size_t>(r)];
    replies_->setItem(r, 0, cell(QString::number(r + 1), true));
    replies_->setItem(r, 1, cell(to_qstring(row.word)));
    // An absent value is shown as a dash, which keeps it apart from a real 0.
    replies_->setItem(r, 2,
                      cell(row.reply.empty() ? QStringLiteral("—") : to_qstring(row.reply).trimmed(), true));
    replies_->setItem(r, 3,
                      cell(row.right_reply ? QString::number(*row.right_reply) : QStringLiteral("—"), true));
    replies_->setItem(
        r, 4,
        cell(row.candidates_after ? QString::number(*row.candidates_after) : QStringLiteral("—"), true));
  }
  fit_table(replies);
  name_control(
      replies_, QStringLiteral("Вопросы компьютера"),
      QStringLiteral("Для каждого вопроса компьютера: ваш ответ, верный ответ и сколько слов у компьютера "
                     "осталось после него"));
  column->addWidget(replies_, 1);

  verdict_ = new QLabel(verdict_text(analysis), this);
  verdict_->setObjectName(QStringLiteral("lbl_verdict"));
  verdict_->setWordWrap(true);
  column->addWidget(verdict_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
  buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmd_close"));
  // The style's icon is drawn in its own colours, which a dark palette
  // leaves barely visible: the word alone, as on the program's other buttons.
  buttons->button(QDialogButtonBox::Close)->setIcon(QIcon());
  // The Close button has the reject role, so pressing it arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
  // As large as the tables ask where the screen holds it; the dialog keeps it
  // within the screen's free area as it opens.
  resize(sizeHint());
}

void show_game_analysis(QWidget* parent, std::vector<text> words, played_game game) {
  const std::optional<game_analysis> analysis = work_out_analysis(parent, std::move(words), std::move(game));
  if (!analysis) return;
  game_analysis_window window(*analysis, parent);
  window.exec();
}

// Within a turn the reply is attached before the turn's new computer word is added. If the
// computer opens with A and the first turn holds reply 2 and computer word B, the 2 goes to A, and
// B waits for the second turn's reply. When the player starts, there is no question yet, so a
// reply in the first turn would have nothing to attach to.
played_game played_game_of(const journal_game& game, const std::vector<journal_turn>& turns) {
  played_game played;
  played.computer_word = game.computer_word;
  played.player_word = game.player_word;
  auto& asked = played.computer_questions;
  if (!game.player_starts && !game.computer_first_word.empty())
    asked.push_back({game.computer_first_word, {}, {}});
  for (const journal_turn& turn : turns) {
    // A turn's reply answers the computer's last word; its strike is known
    // when the computer moved after it (it named another word, or answered
    // the player's word and the game ended there), not when the reply
    // itself ended the game.
    if (!turn.player_reply.empty() && !asked.empty() && asked.back().reply.empty()) {
      asked.back().reply = turn.player_reply;
      if (!turn.computer_word.empty() || turn.computer_answer)
        asked.back().candidates_after = turn.candidates_kept;
    }
    // Turns without a player word are skipped, so the position in this list can differ from the
    // position in the journal's turns.
    if (!turn.player_word.empty()) played.player_questions.push_back(turn.player_word);
    if (!turn.computer_word.empty()) asked.push_back({turn.computer_word, {}, {}});
  }
  return played;
}

void show_journal_game_analysis(QWidget* parent, const journal_game& game,
                                const std::vector<journal_turn>& turns) {
  game_state state;
  state.dictionary_path = game.dictionary_path;
  load_dictionary(state);
  if (state.status != status_load_error) check_dictionary(state);
  // A stored digest must match the file as it is now, because the counts of fitting words depend
  // on the exact word list. A game with no stored digest needs only a dictionary that loads and
  // passes the check.
  const auto path = encode_utf8(game.dictionary_path);
  if (state.status == status_load_error ||
      (!game.dictionary_digest.empty() &&
       file_digest(std::filesystem::path(path)) != game.dictionary_digest)) {
    show_lexor_message(parent,
                       QStringLiteral("Словарь этой игры (%1) прочитать нельзя или он с тех пор изменился: "
                                      "разобрать игру не получится.")
                           .arg(to_qstring(game.dictionary_path)));
    return;
  }
  // The words are moved out of the local state, which is not used again.
  show_game_analysis(parent, std::move(state.words), played_game_of(game, turns));
}

}  // namespace lexor
