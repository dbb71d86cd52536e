/*
 * Builds the statistics window and the window with one game's history, and ties both to the
 * journal through a statistics_source, a set of functions that may be empty. The constructor
 * merges the players of the settings file and the journal, builds the pages and then lets the
 * player list drive show_player. show_player reads one player's figures and newest games into
 * figures_ and games_ and refills the texts, charts and tables from them. Saving and opening a
 * game work on what it left there: shown_ names the player, and a row of the games' list is an
 * index into games_. statistics_of_journal makes the source from an open journal, and
 * show_statistics runs the window modally.
 */
#include "ui/game_statistics.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "journal/game_journal.h"
#include "journal/journal_history.h"
#include "journal/statistics_query.h"
#include "text/letter_case.h"
#include "text/number_text.h"
#include "text/strings.h"
#include "ui/accessibility.h"
#include "ui/chart.h"
#include "ui/game_analysis.h"
#include "ui/message_box.h"
#include "ui/qt_strings.h"
#include "ui/window_fonts.h"

namespace lexor {
namespace {

QString local_time(std::int64_t seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// The file name alone, or the path as it stands when it has no last part: "dir/words.txt" gives
// "words.txt", while "dir/" stays "dir/".
QString dictionary_name(const text& path) {
  const QString whole = to_qstring(path);
  const QString name = QFileInfo(whole).fileName();
  return name.isEmpty() ? whole : name;
}

// A missing percent is shown as a dash, so that it is not mistaken for a real 0%.
QString percent_text(std::optional<std::int16_t> percent) {
  return percent ? QString::number(*percent) + QLatin1Char('%') : QStringLiteral("—");
}

QString mean_text(std::optional<double> mean) {
  return mean ? QString::number(*mean, 'f', 1) : QStringLiteral("—");
}

// The hint is added to the outcome because hinted games stand in the same list as the others,
// though their counts are kept apart.
QString result_text(const journal_game& game) {
  QString result = to_qstring(result_name(result_of(game)));
  if (game.hint_used) result += QStringLiteral(", с подсказкой");
  return result;
}

// The arguments fill %1 to %7 in order, so their order must follow the sentence. The percent goes
// in last: its text ends in a percent sign, and no later arg() then reads the line again.
QString counts_line(const result_counts& c) {
  return QStringLiteral("%1, побед %2, ничьих %3, поражений %4, сдался %5, брошено %6, процент побед %7")
      .arg(count_of(c.games, "игра", "игры", "игр"))
      .arg(c.wins)
      .arg(c.draws)
      .arg(c.losses)
      .arg(c.given_up)
      .arg(c.dropped)
      .arg(percent_text(c.win_percent()));
}

// The label's text can be selected with the mouse, so figures can be copied out. The name becomes
// the object name, by which the widget can be found.
QLabel* wrapped_label(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A push button in a dialog is auto-default unless told otherwise, and Enter pressed in a list
// could then click it as well. Turning that off leaves Enter in the games' list to open the chosen
// game.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

// A table that shows and selects whole rows and is never edited.
template <typename View>
void read_only_rows(View* view) {
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setAlternatingRowColors(true);
}

}  // namespace

// The order of the steps matters: the player list is filled first, then every widget that
// show_player writes to is made, and after that the list's signal is connected and the first
// player shown. The size is worked out last, when the texts are in place.
game_statistics::game_statistics(const text& settings_path, statistics_source source, QWidget* parent)
    : game_dialog(parent, true), source_(std::move(source)) {
  setObjectName(QStringLiteral("game_statistics"));
  setWindowTitle(QStringLiteral("Статистика"));
  // setWindowFlags replaces the flags as a whole, so the title, the system menu and the close
  // button are named again beside the minimise and maximise buttons.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);

  // The players: those of the settings file in its order, then those only
  // the journal knows.
  const loaded_players loaded = load_player_table(settings_path);
  // Kept whole, entries without a name included, because an entry's position gives its section
  // number and show_player goes back from that number to the entry.
  stored_ = loaded.players;
  int last = -1;
  // -1 means that the last user was not found. His name is trimmed and folded, so " Anna " in the
  // file still finds "ANNA".
  const text last_folded = fold_case(trim_spaces(loaded.last_user));
  for (std::size_t i = 0; i < stored_.size(); ++i) {
    // An unnamed entry is not listed but still uses up its number. With the names "A", "" and "B",
    // the list holds A with section "1" and B with section "3".
    if (stored_[i].name.empty()) continue;
    // The size before the push is the index this player is about to get in players_, which differs
    // from i once an unnamed entry was skipped. The first match wins. An empty last user matches
    // nobody.
    if (last < 0 && !last_folded.empty() && fold_case(stored_[i].name) == last_folded)
      last = static_cast<int>(players_.size());
    players_.push_back({stored_[i].name, decimal_text(static_cast<std::int32_t>(i + 1))});
  }
  // The journal finds a player's games by his name, blind to letter case,
  // so a name decides whether he is listed already.
  if (source_.players) {
    std::unordered_set<text> listed;
    for (const statistics_player& p : players_) listed.insert(fold_case(p.name));
    // insert() tells whether the folded name is new, so a journal player already listed is passed
    // over, and so is a second spelling of the same name within the journal. Two settings entries
    // with one name both stay, as each has its own record.
    for (const statistics_player& known : source_.players())
      if (listed.insert(fold_case(known.name)).second) players_.push_back(known);
  }

  auto* layout = new QVBoxLayout(this);
  auto* player_row = new QHBoxLayout;
  auto* player_caption = new QLabel(QStringLiteral("Игрок:"), this);
  player_caption->setObjectName(QStringLiteral("lbl_player"));
  player_list_ = new QComboBox(this);
  player_list_->setObjectName(QStringLiteral("cmb_players"));
  // The width follows the 16 characters set below instead of the longest name, so one long name
  // cannot widen the window.
  player_list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  player_list_->setMinimumContentsLength(16);
  QStringList names;
  names.reserve(static_cast<qsizetype>(players_.size()));
  for (const statistics_player& p : players_) names << to_qstring(p.name);
  player_list_->addItems(names);
  player_caption->setBuddy(player_list_);
  name_control(player_list_, QStringLiteral("Игрок"), QStringLiteral("Чья статистика показана"));
  name_control(player_list_->view(), QStringLiteral("Игрок"));
  player_row->addWidget(player_caption);
  player_row->addWidget(player_list_, 1);
  layout->addLayout(player_row);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("tabs"));
  layout->addWidget(tabs, 1);

  // The figures and the charts.
  // On a small screen (or a large scale) the page scrolls rather than
  // squeezing its texts until they are cut.
  auto* summary_scroll = new QScrollArea(tabs);
  summary_scroll->setObjectName(QStringLiteral("summary_scroll"));
  summary_scroll->setWidgetResizable(true);
  summary_scroll->setFrameShape(QFrame::NoFrame);
  name_control(summary_scroll, QStringLiteral("Итоги"));
  auto* summary = new QWidget(summary_scroll);
  summary->setObjectName(QStringLiteral("summary"));
  auto* summary_layout = new QHBoxLayout(summary);
  auto* left = new QVBoxLayout;
  figures_text_ = wrapped_label(summary, "lbl_figures");
  figures_text_->setWordWrap(false);  // short lines, each a figure whole
  stored_text_ = wrapped_label(summary, "lbl_stored");
  hint_text_ = wrapped_label(summary, "lbl_hint");
  left->addWidget(figures_text_);
  left->addWidget(stored_text_);
  left->addWidget(hint_text_);
  left->addStretch(1);
  summary_layout->addLayout(left, 2);
  auto* charts = new QVBoxLayout;
  // Makes a titled box with a chart and a text of its values under it. The chart and the label are
  // handed back through the reference parameters, which are members here, and show_player fills
  // them later.
  const auto chart_box = [&](const char* name, const QString& title, chart::kind shape, chart*& plot,
                             QLabel*& values, const char* values_name) {
    auto* box = new QGroupBox(title, summary);
    box->setObjectName(QString::fromLatin1(name));
    auto* box_layout = new QVBoxLayout(box);
    plot = new chart(shape, title, box);
    plot->setObjectName(QString::fromLatin1(name) + QStringLiteral("_chart"));
    values = wrapped_label(box, values_name);
    box_layout->addWidget(plot, 1);
    box_layout->addWidget(values);
    charts->addWidget(box, 1);
  };
  chart_box("grp_questions", QStringLiteral("Вопросов до слова компьютера"), chart::kind::bars, questions_,
            questions_text_, "lbl_questions");
  chart_box("grp_ratings", QStringLiteral("Рейтинг после каждой игры"), chart::kind::line, ratings_,
            ratings_text_, "lbl_ratings");
  summary_layout->addLayout(charts, 3);
  summary_scroll->setWidget(summary);
  tabs->addTab(summary_scroll, QStringLiteral("Итоги"));

  // By level and dictionary.
  by_level_ = new QTableWidget(0, 6, tabs);
  by_level_->setObjectName(QStringLiteral("tbl_levels"));
  by_level_->setHorizontalHeaderLabels(
      {QStringLiteral("Уровень"), QStringLiteral("Словарь"), QStringLiteral("Игр"), QStringLiteral("Побед"),
       QStringLiteral("Процент побед"), QStringLiteral("Вопросов в среднем")});
  by_level_->verticalHeader()->hide();
  by_level_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  by_level_->horizontalHeader()->setStretchLastSection(true);
  read_only_rows(by_level_);
  name_control(by_level_, QStringLiteral("По уровням и словарям"),
               QStringLiteral("По строке на уровень и словарь: игр, побед, процент побед, вопросов в среднем "
                              "до слова компьютера; игры с подсказкой не входят"));
  tabs->addTab(by_level_, QStringLiteral("По уровням и словарям"));

  // The last games.
  auto* games_page = new QWidget(tabs);
  auto* games_layout = new QVBoxLayout(games_page);
  last_games_ = new QTreeWidget(games_page);
  last_games_->setObjectName(QStringLiteral("lst_games"));
  last_games_->setRootIsDecorated(false);
  last_games_->setUniformRowHeights(true);
  // These headings follow the order of the strings that show_player gives each item; columns 2 and
  // 4 are also addressed there by number, for the tooltip and the alignment.
  last_games_->setHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Уровень"), QStringLiteral("Словарь"),
                                QStringLiteral("Итог"), QStringLiteral("Вопросов"),
                                QStringLiteral("Слово компьютера")});
  last_games_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  read_only_rows(last_games_);
  name_control(last_games_, QStringLiteral("Последние игры"),
               QStringLiteral("Новые сверху; Enter или двойной щелчок показывает ход игры"));
  auto* open = button(games_page, "cmd_history", QStringLiteral("Ход игры"));
  name_control(open, QStringLiteral("Ход игры"), QStringLiteral("Показывает ход выбранной игры"));
  games_layout->addWidget(last_games_, 1);
  auto* open_row = new QHBoxLayout;
  open_row->addWidget(open);
  open_row->addStretch(1);
  games_layout->addLayout(open_row);
  tabs->addTab(games_page, QStringLiteral("Последние игры"));
  // Both ways to open a game turn the item into its top-level index, which is the game's index in
  // games_. This holds as long as the list is left unsorted.
  connect(last_games_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { open_game(last_games_->indexOfTopLevelItem(item)); });
  connect(open, &QPushButton::clicked, this, [this] {
    // An empty list has no current item, and the button then does nothing.
    if (QTreeWidgetItem* item = last_games_->currentItem()) open_game(last_games_->indexOfTopLevelItem(item));
  });

  // The pages' stack is read as one pane.
  if (auto* pages = tabs->findChild<QStackedWidget*>())
    name_control(pages, QStringLiteral("Страницы статистики"));

  auto* buttons = new QHBoxLayout;
  auto* save = button(this, "cmd_save_csv", QStringLiteral("Сохранить в CSV"));
  name_control(save, QStringLiteral("Сохранить в CSV"),
               QStringLiteral("Записывает все игры игрока в файл CSV"));
  auto* close = button(this, "cmd_close", QStringLiteral("Закрыть"));
  name_control(close, QStringLiteral("Закрыть"));
  buttons->addWidget(save);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &game_statistics::ask_csv_path);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // Connected only now because addItems on an empty combo box already moves the current index from
  // -1 to 0; connected earlier, that would have called show_player before its labels and tables
  // existed.
  connect(player_list_, &QComboBox::currentIndexChanged, this, &game_statistics::show_player);
  // The last user when he was found, otherwise the first player, or -1 when nobody is listed.
  const int first = players_.empty() ? -1 : std::max(last, 0);
  if (first >= 0) player_list_->setCurrentIndex(first);  // shows the player
  // The box already stands at 0, and setting the same index again sends no signal, so for 0 the
  // player is shown by a direct call. With -1 the call fills the window with empty figures. For 2
  // the signal has done the work, and a second read is spared.
  if (first <= 0) show_player(first);
  save->setEnabled(!players_.empty());

  // Told from the constructor, after the page has been filled, so the message comes before the
  // window itself is shown. The settings file's figures remain available behind it.
  if (source_.refusal) show_lexor_message(this, to_qstring(*source_.refusal));

  // Tall enough that the summary page shows whole where the screen allows.
  QSize size =
      sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 40));
  // A scroll area's own size hint is limited and may be less than its page needs. The difference
  // is added to the window: a page of 700 in an area that asks for 450 makes it 250 taller. A
  // negative difference counts as 0, and the screen's bound comes afterwards.
  const int summary_height = summary->sizeHint().height() + 2 * summary_scroll->frameWidth();
  size.setHeight(size.height() + std::max(summary_height - summary_scroll->sizeHint().height(), 0));
  if (const QScreen* screen = this->screen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.95);
  resize(size);
  close->setFocus();
}

// An index outside players_ is treated as nobody: shown_ becomes -1 and the pages show empty
// figures. The same empty figures appear for a known player when the source has no read function,
// though his stored record is still shown.
void game_statistics::show_player(int index) {
  games_.clear();
  const bool known = index >= 0 && static_cast<std::size_t>(index) < players_.size();
  shown_ = known ? index : -1;
  statistics_read read;
  if (known && source_.read) read = source_.read(players_[static_cast<std::size_t>(index)]);
  figures_ = std::move(read.figures);
  games_ = std::move(read.newest);

  const result_counts& c = figures_.counts;
  // The percent is not the last argument here, so its text stays in the string while %8 and %9 are
  // filled. That works because its percent sign is followed by a line break and not by a digit, so
  // it is no place marker.
  figures_text_->setText(QStringLiteral("Игр: %1\nПобед: %2\nНичьих: %3\nПоражений: %4\nСдался: %5\n"
                                        "Брошено: %6\nПроцент побед: %7\nСерия побед: %8\nЛучшая серия: %9")
                             .arg(c.games)
                             .arg(c.wins)
                             .arg(c.draws)
                             .arg(c.losses)
                             .arg(c.given_up)
                             .arg(c.dropped)
                             .arg(percent_text(c.win_percent()))
                             .arg(figures_.current_streak)
                             .arg(figures_.best_streak));
  QString stored = QStringLiteral("В файле настроек игрока нет");
  if (known) {
    const statistics_player& p = players_[static_cast<std::size_t>(index)];
    // Sections count from 1 and stored_ from 0, so section "3" reads stored_[2]. An empty or
    // unreadable section becomes 0, and the range check below turns it away together with numbers
    // past the end.
    const std::int32_t number = p.section.empty() ? 0 : parse_int16(p.section).value_or(0);
    if (number >= 1 && static_cast<std::size_t>(number) <= stored_.size()) {
      const player_record& r = stored_[static_cast<std::size_t>(number - 1)];
      stored = QStringLiteral("В файле настроек: рейтинг %1, игр %2, побед %3 (ничья там считается победой)")
                   .arg(r.rating)
                   .arg(r.games)
                   .arg(r.wins);
    }
  }
  stored_text_->setText(stored);
  hint_text_->setText(QStringLiteral("С подсказкой (не входят в цифры выше): ") +
                      counts_line(figures_.with_hint));

  chart_series questions;
  // Bin i counts the games that took i + 1 questions, which is why label and spoken text add 1.
  // The last bin also takes the longer games and is marked with a plus or "и больше".
  for (const std::int32_t n : figures_.questions) questions.values.push_back(n);
  questions.label = [](std::size_t i) {
    return i + 1 == question_bins ? QString::number(i + 1) + QLatin1Char('+') : QString::number(i + 1);
  };
  // The lambda holds its own copy of the values, because the chart keeps it after this call while
  // figures_ is replaced when another player is shown.
  questions.spoken = [values = figures_.questions](std::size_t i) {
    const QString asked = count_of(static_cast<long long>(i + 1), "вопрос", "вопроса", "вопросов");
    return (i + 1 == question_bins ? asked + QStringLiteral(" и больше") : asked) + QStringLiteral(": ") +
           count_of(values[i], "игра", "игры", "игр");
  };
  questions_->set_series(std::move(questions));
  // Read after set_series, so that the text under the chart belongs to the new series and not to
  // the previous player's.
  questions_text_->setText(questions_->summary());

  chart_series ratings;
  ratings.top = 100;
  ratings.values.reserve(figures_.ratings.size());
  for (const rating_point& point : figures_.ratings) ratings.values.push_back(point.rating);
  ratings.label = [](std::size_t i) { return QStringLiteral("игра %1").arg(i + 1); };
  // The points are copied for the same reason as the question counts above. Games are numbered
  // from 1, so points[0] is spoken as "игра 1".
  ratings.spoken = [points = figures_.ratings](std::size_t i) {
    return QStringLiteral("игра %1: %2").arg(i + 1).arg(points[i].rating);
  };
  ratings_->set_series(std::move(ratings));
  ratings_text_->setText(ratings_->summary());

  by_level_->setRowCount(static_cast<int>(figures_.by_level.size()));
  const auto cell = [](const QString& value, bool number) {
    auto* item = new QTableWidgetItem(value);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
  };
  for (int row = 0; row < by_level_->rowCount(); ++row) {
    const level_dictionary_row& r = figures_.by_level[static_cast<std::size_t>(row)];
    by_level_->setItem(row, 0, cell(QString::number(r.level), true));
    QTableWidgetItem* dictionary = cell(dictionary_name(r.dictionary_path), false);
    // Dictionaries in different folders can share a file name and would look alike in the table;
    // the tooltip shows the full path that tells them apart.
    dictionary->setToolTip(to_qstring(r.dictionary_path));
    by_level_->setItem(row, 1, dictionary);
    by_level_->setItem(row, 2, cell(QString::number(r.counts.games), true));
    by_level_->setItem(row, 3, cell(QString::number(r.counts.wins), true));
    by_level_->setItem(row, 4, cell(percent_text(r.counts.win_percent()), true));
    by_level_->setItem(row, 5, cell(mean_text(r.counts.mean_questions()), true));
  }

  last_games_->clear();
  // A source may return more games than the window lists, so the number is cut here as well. Rows
  // are added in the order of games_, and row i must stay game i for open_game.
  const std::size_t listed = std::min(games_.size(), static_cast<std::size_t>(listed_games));
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(listed));
  for (std::size_t i = 0; i < listed; ++i) {
    const journal_game& game = games_[i];
    auto* item = new QTreeWidgetItem(QStringList{
        local_time(game.started_at), QString::number(game.level), dictionary_name(game.dictionary_path),
        result_text(game), QString::number(game.player_questions), to_qstring(game.computer_word)});
    item->setToolTip(2, to_qstring(game.dictionary_path));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    rows.push_back(item);
  }
  last_games_->addTopLevelItems(rows);
  // With the newest game chosen at once, the button under the list works before the player has
  // picked a row.
  if (!rows.empty()) last_games_->setCurrentItem(rows.front());
  // The total adds the hinted games, which the main counts leave out but the list includes. With
  // 120 plain and 10 hinted games it says 100 из 130.
  last_games_->setAccessibleDescription(
      QStringLiteral("Новые сверху, %1 из %2; Enter или двойной щелчок показывает ход игры")
          .arg(listed)
          .arg(figures_.counts.all() + figures_.with_hint.all()));
}

// The games are read anew and in full when the source can do that and a player is shown; otherwise
// the listed games are written, which may be fewer, or none at all.
bool game_statistics::save_csv(const QString& path) {
  const std::string csv = source_.whole_games && shown_ >= 0
                              ? games_csv(source_.whole_games(players_[static_cast<std::size_t>(shown_)]))
                              : games_csv(games_);
  // QSaveFile writes to a temporary file and puts it in place of the target at commit(). If
  // opening, writing or committing fails, a file that stood there before is left as it was. A
  // write shorter than the text counts as a failure too.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) &&
      file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
      file.commit())
    return true;
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("lexor"),
                  QStringLiteral("Не удалось записать файл %1: %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString()),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("csv_error"));
  box.exec();
  return false;
}

void game_statistics::ask_csv_path() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить в CSV"),
                                                    QDir::home().filePath(QStringLiteral("lexor-игры.csv")),
                                                    QStringLiteral("Файлы CSV (*.csv)"));
  // A cancelled dialog gives an empty path, and nothing is written. The result is not looked at,
  // since save_csv reports a failure itself.
  if (!path.isEmpty()) save_csv(path);
}

// Rows outside games_ are ignored, among them the -1 that stands for an item not found. Without a
// source of turns the history opens with no turns.
void game_statistics::open_game(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= games_.size()) return;
  const journal_game& game = games_[static_cast<std::size_t>(row)];
  const std::vector<journal_turn> turns =
      source_.turns ? source_.turns(game.id) : std::vector<journal_turn>{};
  game_history window(game, turns, this);
  window.exec();
}

// The turns are first put together by history_of, and the two columns are then made from that one
// result, so they describe the same course of play.
game_history::game_history(const journal_game& game, const std::vector<journal_turn>& turns, QWidget* parent)
    : game_dialog(parent, true) {
  setObjectName(QStringLiteral("game_history"));
  setWindowTitle(QStringLiteral("Ход игры"));
  auto* layout = new QVBoxLayout(this);
  auto* about = wrapped_label(this, "lbl_game");
  about->setText(
      QStringLiteral("%1, уровень %2, словарь %3, %4. Слово компьютера: %5")
          .arg(local_time(game.started_at))
          .arg(game.level)
          .arg(dictionary_name(game.dictionary_path), result_text(game), to_qstring(game.computer_word)));
  layout->addWidget(about);

  const journal_history history = history_of(game, turns);
  auto* columns = new QHBoxLayout;
  const auto column = [&](const char* caption_name, const QString& caption, const char* box_name,
                          const text& rows) {
    auto* side = new QVBoxLayout;
    auto* heading = new QLabel(caption, this);
    heading->setObjectName(QString::fromLatin1(caption_name));
    heading->setFont(arial(12));
    heading->setAlignment(Qt::AlignHCenter);
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QString::fromLatin1(box_name));
    box->setReadOnly(true);
    box->setFont(courier_new(15.75));
    // Carriage returns are removed, which leaves the line feed as the one line break in the box.
    box->setPlainText(to_qstring(rows).remove(QLatin1Char('\r')));
    // Room for about 14 average characters and 8 lines in the box's own font, so the minimum grows
    // with the font.
    box->setMinimumSize(QFontMetrics(box->font()).averageCharWidth() * 14,
                        QFontMetrics(box->font()).height() * 8);
    heading->setBuddy(box);
    box->setAccessibleName(caption);
    side->addWidget(heading);
    side->addWidget(box, 1);
    columns->addLayout(side);
  };
  column("computer_name", QStringLiteral("Компьютер"), "txt_comp_words", computer_box_of(history));
  column("gamer_name", game.player_name.empty() ? QStringLiteral("Игрок") : to_qstring(game.player_name),
         "txt_player_words", player_box_of(history));
  layout->addLayout(columns, 1);
  auto* ok = button(this, "cmdOK", QStringLiteral("OK"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The game's analysis, on its dictionary as the journal names it.
  auto* analysis = button(this, "cmd_analysis", QStringLiteral("Разбор"));
  connect(analysis, &QPushButton::clicked, this,
          [this, game, turns] { show_journal_game_analysis(this, game, turns); });
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(analysis);
  row->addWidget(ok);
  row->addStretch(1);
  layout->addLayout(row);
  ok->setFocus();
}

// The functions keep a reference to the journal, so it must outlive the source and any window that
// uses it. Nothing is read here beyond the refusal check; the queries run when the window calls
// them.
statistics_source statistics_of_journal(game_journal& journal) {
  statistics_source source;
  // The window reads nothing of a journal whose place holds another user's
  // link now, not even through the journal's own connection.
  if ((source.refusal = statistics_refusal(journal.file()))) return source;
  source.players = [&journal] {
    std::vector<statistics_player> players;
    // The names and sections can be moved out because the loop runs over a temporary result that
    // nobody else holds.
    for (auto& p : read_statistics_players(journal.file()))
      players.push_back({std::move(p.name), std::move(p.section)});
    return players;
  };
  source.read = [&journal](const statistics_player& p) {
    return read_statistics(journal.file(), p.name, game_statistics::listed_games);
  };
  source.whole_games = [&journal](const statistics_player& p) { return journal.games_of(p.name); };
  source.turns = [&journal](std::int64_t id) { return journal.turns_of(id); };
  return source;
}

// The window lives on the stack and exec() blocks until it is closed, so the source and whatever
// it refers to need to last no longer than this call.
void show_statistics(QWidget* parent, const text& settings_path, statistics_source source) {
  game_statistics window(settings_path, std::move(source), parent);
  window.setWindowModality(Qt::ApplicationModal);
  window.exec();
}

}  // namespace lexor
