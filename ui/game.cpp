#include "ui/game.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <utility>

#include "engine/gamesubs.h"
#include "ui/about.h"
#include "ui/accessibility.h"
#include "ui/game_ratings.h"
#include "ui/layout_table.h"
#include "ui/message_box.h"
#include "ui/placement.h"
#include "ui/qt_strings.h"
#include "ui/rules.h"
#include "ui/system_colours.h"
#include "ui/text_fit.h"
#include "ui/window_fonts.h"

namespace lexor {

namespace {

// The boxes break lines at CR LF; Qt's text widgets want a bare LF.
QString box_text(const text& t) {
  QString s = to_qstring(t);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

void set_background(QWidget* widget, const QColor& colour) {
  QPalette colours = widget->palette();
  // All three groups are set, so the colour holds when the widget is disabled or its window is
  // inactive.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    colours.setColor(group, QPalette::Base, colour);
  widget->setPalette(colours);
}

void set_text_colour(QWidget* widget, const QColor& colour) {
  QPalette colours = widget->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    colours.setColor(group, QPalette::WindowText, colour);
  widget->setPalette(colours);
}

// Both colours are looked up at each call, so a change of the application palette shows in the
// letters and fields coloured after it.
QColor grey_text_colour() { return grey_text(QApplication::palette()); }
QColor button_text_colour() { return QApplication::palette().color(QPalette::Active, QPalette::ButtonText); }

const QString alphabet = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");

// A row of eleven letters of the alphabet from the `first`: each 255 high and
// 255 wide, but for the narrow letters, 135 wide, in columns 360 apart.
layout_row letter_row(const QString& name, int height, qsizetype first) {
  static const QString narrow_letters = QStringLiteral("бвгзклтухчь");
  constexpr int columns[] = {840, 1200, 1560, 1920, 2280, 2640, 3000, 3360, 3720, 4080, 4440};
  layout_row row{name, height, {}};
  for (qsizetype i = 0; i < 11; ++i) {
    const QString letter = alphabet.mid(first + i, 1);
    const int width = narrow_letters.contains(letter) ? 135 : 255;
    row.controls.push_back({QStringLiteral("button_") + letter, columns[i], 0, width, 255});
  }
  return row;
}

}  // namespace

namespace {

// The main window's rows; with the hint, the histories' row ends just under
// the boxes and the hint line takes a row of its own below them.
std::vector<layout_row> game_rows(bool with_hint) {
  std::vector<layout_row> rows = {
      // The line runs from the left edge to 5520, both ends drawn.
      {QStringLiteral("menu line"), 120, {{QStringLiteral("Line1"), 0, 0, 5520, 0}}},
      {QStringLiteral("headings"),
       360,
       {{QStringLiteral("computer_name"), 120, 0, 2535, 255},
        {QStringLiteral("gamer_name"), 2880, 0, 2415, 255}}},
      {QStringLiteral("histories"),
       with_hint ? 2595 : 2880,
       {{QStringLiteral("txt_comp_words"), 120, 0, 2535, 2535},
        {QStringLiteral("txt_player_words"), 2760, 0, 2535, 2535}}},
  };
  // Three lines of small letters: the count, and why a word cannot be the computer's.
  if (with_hint)
    rows.push_back({QStringLiteral("hint"), 765, {{QStringLiteral("lbl_hint"), 120, 0, 5175, 690}}});
  rows.push_back(
      {QStringLiteral("reply"),
       480,
       {{QStringLiteral("Label4"), 1200, 0, 1095, 255}, {QStringLiteral("txt_guessed"), 2280, 0, 495, 375}}});
  rows.push_back({QStringLiteral("word"),
                  720,
                  {{QStringLiteral("Label3"), 960, 0, 1215, 255},
                   {QStringLiteral("txt_next_word"), 2280, 0, 2175, 375}}});
  // What the turn waits for, when the fields alone do not say it: two lines
  // of 9.75 points, the whole row high.
  rows.push_back({QStringLiteral("turn line"), 480, {{QStringLiteral("lbl_turn"), 120, 0, 5295, 480}}});
  rows.push_back(
      {QStringLiteral("alphabet heading"), 360, {{QStringLiteral("Label38"), 2160, 0, 1095, 255}}});
  rows.push_back(letter_row(QStringLiteral("letters 1"), 360, 0));
  rows.push_back(letter_row(QStringLiteral("letters 2"), 360, 11));
  rows.push_back(letter_row(QStringLiteral("letters 3"), 345, 22));
  return rows;
}

}  // namespace

const layout_table& game_layout() {
  static const layout_table table(5535, game_rows(false));
  return table;
}

const layout_table& game_layout_with_hint() {
  static const layout_table table(5535, game_rows(true));
  return table;
}

// The object name keeps the letter as given; only the caption is put in upper case.
letter_label::letter_label(const QString& letter, QWidget* parent) : QLabel(letter.toUpper(), parent) {
  setObjectName(QStringLiteral("button_") + letter);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFont(ms_sans_serif(9.75, true));
  set_text_colour(this, button_text_colour());
  setAccessibleName(text());
  setAccessibleDescription(letter_mark_description(tag));
}

void letter_label::mousePressEvent(QMouseEvent* event) {
  // A press of another button clears the flag, so a right press during a left one cancels the
  // click.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void letter_label::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a press and a release both inside the letter's own rectangle.
  const bool inside = rect().contains(event->position().toPoint());
  // Every release clears the flag, so one press gives at most one click.
  const bool was_pressed = std::exchange(pressed_, false);
  event->accept();
  if (was_pressed && inside && event->button() == Qt::LeftButton) emit clicked(this);
}

Game::Game(const game_state& state, QWidget* parent) : QMainWindow(parent), state_(state) {
  setObjectName(QStringLiteral("Game"));
  setWindowTitle(QStringLiteral("Игра \"Лексор\" - игра"));
  // A normal top-level window, so that the desktop lists it in its task bar
  // and its task switcher (a tool window has no task-bar entry on most
  // desktops, and a covered game would be hard to find again), and it can be
  // minimised; its size stays fixed, so it has no maximise box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  build_menu();
  build_controls();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  fit_texts(this, {gamer_name_});
  gamer_name_font_ = gamer_name_->font();
  // Key preview: every key of this window passes the filter before the focused control.
  qApp->installEventFilter(this);
  load();
}

void Game::build_menu() {
  auto add_item = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut) {
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
      action->setShortcut(shortcut);
      action->setShortcutContext(Qt::ApplicationShortcut);
      shortcut_actions_.push_back(action);
    }
    return action;
  };

  // Alt+И and Alt+П open the menus.
  auto* game_menu = menuBar()->addMenu(QStringLiteral("&Игра"));
  game_menu->setObjectName(QStringLiteral("mnu_game"));
  auto* new_game =
      add_item(game_menu, "mnu_new_game", QStringLiteral("Новая игра"), QKeySequence(Qt::Key_F2));
  connect(new_game, &QAction::triggered, this, &Game::new_game_requested);
  auto* rating = add_item(game_menu, "mnu_rating", QStringLiteral("Рейтинг"), QKeySequence(Qt::Key_F5));
  connect(rating, &QAction::triggered, this, [this] { show_ratings(this, state_.settings_path); });
  auto* statistics =
      add_item(game_menu, "mnu_statistics", QStringLiteral("Статистика"), QKeySequence(Qt::Key_F6));
  connect(statistics, &QAction::triggered, this, &Game::statistics_requested);
  hint_action_ =
      add_item(game_menu, "mnu_hint", QStringLiteral("Подсказка"), QKeySequence(Qt::CTRL | Qt::Key_H));
  hint_action_->setCheckable(true);
  connect(hint_action_, &QAction::toggled, this, &Game::hint_toggled);
  auto* exit = add_item(game_menu, "mnu_exit", QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_X));
  connect(exit, &QAction::triggered, this, &Game::exit_requested);

  auto* help_menu = menuBar()->addMenu(QStringLiteral("&Помощь"));
  help_menu->setObjectName(QStringLiteral("mnu_help"));
  auto* rules_item = add_item(help_menu, "mnu_rules", QStringLiteral("Правила"), {});
  connect(rules_item, &QAction::triggered, this, [this] {
    rules dialog(this);
    dialog.exec();
  });
  auto* about_item = add_item(help_menu, "mnu_about", QStringLiteral("О программе"), {});
  connect(about_item, &QAction::triggered, this, [this] {
    about dialog(this);
    dialog.exec();
  });

  // F10 opens the menu bar at its first menu, as desktop programs do.
  auto* menu_key = new QAction(this);
  menu_key->setObjectName(QStringLiteral("menu_bar_key"));
  menu_key->setShortcut(QKeySequence(Qt::Key_F10));
  menu_key->setShortcutContext(Qt::WindowShortcut);
  addAction(menu_key);
  shortcut_actions_.push_back(menu_key);
  connect(menu_key, &QAction::triggered, this,
          [this, game_menu] { menuBar()->setActiveAction(game_menu->menuAction()); });
}

void Game::build_controls() {
  const layout_table& layout = game_layout();
  auto* area = new QWidget(this);
  area_ = area;
  area->setObjectName(QStringLiteral("client_area"));
  area->setFixedSize(layout.size());
  setCentralWidget(area);

  auto* line = new QFrame(area);
  line->setObjectName(QStringLiteral("Line1"));
  const QRect line_place = layout.place(line->objectName());
  line->setGeometry(line_place.x(), line_place.y(), line_place.width() + 1, 1);
  line->setAutoFillBackground(true);
  QPalette line_colours = line->palette();
  line_colours.setColor(QPalette::Window, line_colours.color(QPalette::Dark));
  line->setPalette(line_colours);

  auto add_label = [area, &layout](const char* name, const QString& caption, QFont font,
                                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    QLabel* label = place_label(area, name, caption, layout.place(QString::fromLatin1(name)), alignment);
    label->setFont(font);
    return label;
  };
  add_label("computer_name", QStringLiteral("Компьютер"), arial(12), Qt::AlignHCenter | Qt::AlignTop);
  gamer_name_ = add_label("gamer_name", QStringLiteral("Игрок"), arial(12), Qt::AlignHCenter | Qt::AlignTop);

  auto add_history = [area, &layout](const char* name) {
    auto* box = new QPlainTextEdit(area);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(layout.place(box->objectName()));
    box->setFont(courier_new(15.75));
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setFocusPolicy(Qt::StrongFocus);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    return box;
  };
  computer_words_ = add_history("txt_comp_words");
  player_words_ = add_history("txt_player_words");

  add_label("Label4", QStringLiteral("Отгадано"), arial(9.75, true));
  auto add_field = [area, &layout](const char* name) {
    auto* field = new QLineEdit(area);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(layout.place(field->objectName()));
    field->setFont(courier_new(15.75));
    field->setTextMargins(0, 0, 0, 0);
    return field;
  };
  guessed_ = add_field("txt_guessed");
  add_label("Label3", QStringLiteral("Ваше слово"), arial(9.75, true));
  next_word_ = add_field("txt_next_word");
  turn_line_ = add_label("lbl_turn", QString(), arial(9.75), Qt::AlignHCenter | Qt::AlignTop);
  turn_line_->setWordWrap(true);
  turn_line_->hide();
  add_label("Label38", QStringLiteral("Алфавит"), arial(12));

  build_alphabet(area);

  setTabOrder(next_word_, guessed_);
  setTabOrder(guessed_, computer_words_);
  setTabOrder(computer_words_, player_words_);

  name_control(computer_words_, QStringLiteral("Слова компьютера"),
               QStringLiteral("Слова, которые назвал компьютер, и ваши ответы; последний ход сверху"));
  name_control(player_words_, QStringLiteral("Слова игрока"),
               QStringLiteral("Ваши слова и ответы компьютера; последний ход сверху"));
  name_by_caption(area, "Label4", guessed_);
  guessed_->setAccessibleDescription(QStringLiteral(
      "Сколько букв вашего задуманного слова есть в последнем слове компьютера; звёздочка — сдаться"));
  name_by_caption(area, "Label3", next_word_);
  next_word_->setAccessibleDescription(QStringLiteral("Слово, которое вы называете компьютеру"));
}

void Game::build_alphabet(QWidget* area) {
  const layout_table& layout = game_layout();
  for (qsizetype i = 0; i < alphabet.size(); ++i) {
    auto* label = new letter_label(alphabet.mid(i, 1), area);
    label->setGeometry(layout.place(label->objectName()));
    connect(label, &letter_label::clicked, this, &Game::change_button_font);
    letters_.push_back(label);
  }
}

void Game::load() { set_inputs_enabled(false); }

text Game::read_reply_field() const { return to_text(guessed_->text()); }
text Game::read_word_field() const { return to_text(next_word_->text()); }

void Game::clear_input_fields() {
  guessed_->clear();
  next_word_->clear();
}

void Game::show_computer_words(const text& t) {
  // The newest round stands first, so the box shows its beginning.
  computer_words_->setPlainText(box_text(t));
  computer_words_->moveCursor(QTextCursor::Start);
  computer_words_->verticalScrollBar()->setValue(0);
}

void Game::show_player_words(const text& t) {
  player_words_->setPlainText(box_text(t));
  player_words_->moveCursor(QTextCursor::Start);
  player_words_->verticalScrollBar()->setValue(0);
}

// A long name shows whole in a smaller size, or cut with its whole text in
// the tooltip, rather than losing its ends at the label's sides.
void Game::show_player_name(const text& t) { show_whole(gamer_name_, to_qstring(t), gamer_name_font_); }

void Game::show_message(const text& t) { show_lexor_message(this, to_qstring(t)); }

void Game::show_turn_line(const QString& line) {
  turn_line_->setText(line);
  // Two lines fit the row in the faces the layout was drawn for; a taller
  // face (DejaVu) cut the second line's foot off, so the font goes down by
  // quarter points, to three fifths of its size at most, until the wrapped
  // text fits.
  const QFont drawn = arial(9.75);
  QFont font = drawn;
  turn_line_->setFont(font);
  while (!line.isEmpty() && turn_line_->heightForWidth(turn_line_->width()) > turn_line_->height() &&
         font.pointSizeF() > drawn.pointSizeF() * 0.6) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
    turn_line_->setFont(font);
  }
  turn_line_->setVisible(!line.isEmpty());
}

void Game::focus_next_field(bool reply_due) {
  QLineEdit* field = reply_due ? guessed_ : next_word_;
  if (!field->isEnabled()) return;
  activateWindow();
  field->setFocus(Qt::OtherFocusReason);
}

void Game::set_inputs_enabled(bool enabled) {
  for (QLineEdit* field : {guessed_, next_word_}) {
    if (enabled) {
      field->setEnabled(true);
      field->setReadOnly(false);
      // Enabling alone would leave the field grey, because set_background wrote the grey into
      // every palette group.
      set_background(field, QApplication::palette().color(QPalette::Active, QPalette::Base));
    } else {
      field->setReadOnly(true);
      field->setEnabled(false);
      set_background(field, grey_text_colour());
    }
  }
}

// Each click moves a letter one mark on: ordinary "0", grey "1", red "2", then "0" again. A tag
// with another value would stay as it is.
void Game::change_button_font(letter_label* label) {
  // An unclicked letter may have an empty tag; it counts as "0", so its first click turns it grey.
  if (label->tag.isEmpty()) label->tag = QStringLiteral("0");
  if (label->tag == QLatin1String("0")) {
    set_text_colour(label, grey_text_colour());
    label->tag = QStringLiteral("1");
  } else if (label->tag == QLatin1String("1")) {
    set_text_colour(label, QColor(255, 0, 0));
    label->tag = QStringLiteral("2");
  } else if (label->tag == QLatin1String("2")) {
    set_text_colour(label, button_text_colour());
    label->tag = QStringLiteral("0");
  }
  // Runs after the tag has changed, so that a screen reader hears the new mark.
  label->setAccessibleDescription(letter_mark_description(label->tag));
}

void Game::set_hint_checked(bool on) {
  const QSignalBlocker quiet(hint_action_);
  hint_action_->setChecked(on);
}

void Game::place_controls(const layout_table& layout) {
  area_->setFixedSize(layout.size());
  for (const QString& name : layout.controls()) {
    if (name == QLatin1String("Line1") || name == QLatin1String("gamer_name"))
      continue;  // above the histories
    if (auto* control = area_->findChild<QWidget*>(name)) control->setGeometry(layout.place(name));
  }
}

void Game::show_hint(const fitting_hint* hint) {
  hint_words_.clear();
  // The line stands in the window only while the hint is on.
  if (!hint) {
    if (hint_) {
      delete hint_;
      hint_ = nullptr;
      place_controls(game_layout());
    }
    return;
  }
  if (!hint_) {
    hint_ = new QLabel(area_);
    hint_->setObjectName(QStringLiteral("lbl_hint"));
    hint_->setFont(arial(8.25));
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint_->setAccessibleName(QStringLiteral("Подсказка"));
    place_controls(game_layout_with_hint());
    hint_->show();
  }
  // Between games the line stands empty.
  QString line =
      state_.status == status_playing ? QStringLiteral("Подходящих слов: %1").arg(hint->count) : QString();
  if (hint->contradiction && !line.isEmpty())
    line += QStringLiteral(". ") + to_qstring(*hint->contradiction) + QStringLiteral(".");
  hint_->setText(line);
  hint_->setAccessibleDescription(line);
  const bool listed =
      !line.isEmpty() && hint->count > 0 && static_cast<std::size_t>(hint->count) <= hint_list_limit;
  if (listed) hint_words_ = hint->words;
  hint_->setCursor(listed ? Qt::PointingHandCursor : Qt::ArrowCursor);
  hint_->setToolTip(
      listed ? QStringLiteral("Щёлкните, чтобы увидеть эти слова")
             : QStringLiteral("Слова покажет щелчок, когда их останется не больше %1").arg(hint_list_limit));
}

void Game::list_hint_words() {
  if (hint_words_.empty()) return;
  QStringList words;
  for (const text& w : hint_words_) words << to_qstring(w);
  show_lexor_message(
      this, QStringLiteral("Подходящие слова (%1):\n").arg(words.size()) + words.join(QStringLiteral(", ")));
}

bool Game::is_menu_shortcut(const QKeyEvent* key) const {
  // The modifiers are part of the comparison: X alone or Ctrl+Shift+X does not match Ctrl+X.
  const QKeySequence pressed(key->keyCombination());
  for (const QAction* action : shortcut_actions_)
    if (action->shortcut() == pressed) return true;
  return false;
}

bool Game::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (hint_ && watched == hint_ && type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    list_hint_words();
    return true;
  }
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  auto* key = static_cast<QKeyEvent*>(event);

  if (type == QEvent::ShortcutOverride) {
    // The text boxes claim Ctrl+X and the like for editing; the menu's keys
    // go to the menu instead.
    if (!is_menu_shortcut(key)) return false;
    event->ignore();
    return true;
  }

  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if (state_.status != status_playing) return false;
  // The turn may end the game and replace this window: it is deleted only
  // after this handler has returned.
  ++turns_in_progress_;
  emit turn_requested();
  if (--turns_in_progress_ == 0 && retired_) deleteLater();
  return true;
}

// Hides the window at once and deletes it later. During a turn the deletion is left to
// eventFilter, which still uses this object after the signal returns.
void Game::retire() {
  retired_ = true;
  hide();
  if (turns_in_progress_ == 0) deleteLater();
}

void Game::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, as when a minimised window is restored;
  // centring then would move a window the player has placed.
  if (!event->spontaneous()) center_on_screen(this);
  QMainWindow::showEvent(event);
}

void Game::closeEvent(QCloseEvent* event) {
  // The close box ends the program as Выход does.
  event->accept();
  // Sent for a close() from code as well. retire() only hides the window, so replacing it asks for
  // no exit.
  emit exit_requested();
}

}  // namespace lexor
