/*
 * Builds the parameters dialog from a table of twips, fills it from the settings file, and turns a
 * press of Старт into a request to the program object, owner_. The constructor only makes and
 * wires the controls; load_parameters then fills them and runs the dialog, returning once it has
 * closed. Who starts and the dictionary path are written to the settings file as soon as they are
 * picked, while the name, the level and the own word leave the dialog only inside the request. Two
 * paths are kept: dictionary_ is the one Start sends, and chosen_file_ is the last one picked
 * since this dialog was made, empty until then. begin_game leaves its outcome in started_ and, for
 * a game that began, own_word_.
 */
#include "ui/start_game.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStringListModel>
#include <utility>

#include "engine/gamesubs.h"
#include "records/game_settings.h"
#include "records/player_registry.h"
#include "records/setting_fit.h"
#include "records/settings.h"
#include "text/letter_case.h"
#include "text/number_text.h"
#include "ui/accessibility.h"
#include "ui/layout_table.h"
#include "ui/placement.h"
#include "ui/qt_strings.h"
#include "ui/rules.h"
#include "ui/system_colours.h"
#include "ui/text_fit.h"
#include "ui/window_fonts.h"

namespace lexor {

namespace {

// What the dictionary path label shows when no dictionary has been chosen.
QString prompt_text() { return QStringLiteral("Укажите имя словаря"); }

// Why a typed name is refused, in the player's words.
QString name_refusal(text_view name) {
  switch (why_setting_misfits(name)) {
    case setting_misfit::too_long: return QStringLiteral("Это имя слишком длинное. Введите имя покороче.");
    case setting_misfit::line_break:
      return QStringLiteral("Имя должно умещаться в одной строке. Уберите из него переводы строки.");
    case setting_misfit::edge_tab:
      return QStringLiteral("Имя не может начинаться или кончаться табуляцией. Уберите её.");
    case setting_misfit::enclosing_quotes:
      return QStringLiteral("Имя не может стоять в кавычках. Уберите кавычки вокруг имени.");
    // begin_game asks for a refusal only after fits_setting has said no, so `none` is not expected
    // here; it shares the general sentence below with `other`, and every path returns a text.
    case setting_misfit::none:
    case setting_misfit::other: break;
  }
  return QStringLiteral("Это имя нельзя сохранить. Введите другое имя.");
}
const QString level_does_not_fit = QStringLiteral(
    "Этот уровень игры нельзя сохранить: он длиннее 254 байт или содержит перевод строки. "
    "Выберите уровень от 1 до 5.");
// Shared by both ways of choosing a dictionary, the menu and the file dialog.
const QString path_does_not_fit = QStringLiteral(
    "Путь к этому словарю нельзя сохранить: он длиннее 254 байт или содержит перевод строки. "
    "Выберите словарь в папке с более коротким путём.");

// The dictionaries that come with the game, offered by their word length.
struct standard_dictionary {
  // Relative to the owner's data_dir(); read as Latin-1, so the file name must stay within that
  // character set.
  const char* file;
  // The menu caption, read as UTF-8 because it holds Cyrillic letters.
  const char* name;
};
// The menu lists them in this order, and an entry added here appears there without any other
// change.
constexpr standard_dictionary standard_dictionaries[] = {
    {"r4.txt", "4 буквы"},
    {"r5.txt", "5 букв"},
    {"r6.txt", "6 букв"},
};

// `name` serves twice: as the object name and as the key into the layout table. A name the table
// lacks would give the list an empty rectangle, so the two must be changed together.
QComboBox* editable_list(const char* name, const layout_table& layout, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(layout.place(list->objectName()));
  // Must come before setCompleter: a combo box takes a completer only while it is editable, and
  // turning editing on installs a default one.
  list->setEditable(true);
  // The field keeps exactly what is typed: no completion, and Enter adds nothing to the list.
  list->setCompleter(nullptr);
  list->setInsertPolicy(QComboBox::NoInsert);
  return list;
}

}  // namespace

// The control names here are the object names the constructor gives, and each control finds its
// place by that name. The row heights add up to 4470 twips, so the client area is 4590 by 4470. A
// control's top is the sum of the rows above plus its own offset: lbl_own_word stands at 240 + 600
// + 720 + 240 + 600 + 30 = 2430. The last row is 630 high for buttons of 375, which leaves 255
// twips free below them. The table is built on the first call and then shared.
const layout_table& start_game_layout() {
  static const layout_table table(4590, {
                                            {QStringLiteral("margin"), 240, {}},
                                            {QStringLiteral("name"),
                                             600,
                                             {{QStringLiteral("Label1"), 360, 0, 1095, 375},
                                              {QStringLiteral("cmb_players"), 1320, 0, 2415, 315}}},
                                            {QStringLiteral("level"),
                                             720,
                                             {{QStringLiteral("Label10"), 360, 0, 1095, 375},
                                              {QStringLiteral("cmb_lastlevel"), 1680, 0, 1575, 315}}},
                                            {QStringLiteral("player starts"),
                                             240,
                                             {{QStringLiteral("Label6"), 1440, 0, 1455, 255},
                                              {QStringLiteral("opt_player_starts"), 3000, 0, 255, 255}}},
                                            {QStringLiteral("computer starts"),
                                             600,
                                             {{QStringLiteral("Label7"), 1440, 0, 1455, 255},
                                              {QStringLiteral("opt_computer_starts"), 3000, 0, 255, 255}}},
                                            // The player's own word for the reply guard, shown as dots.
                                            {QStringLiteral("own word"),
                                             480,
                                             {{QStringLiteral("lbl_own_word"), 360, 30, 1095, 255},
                                              {QStringLiteral("txt_own_word"), 1320, 0, 1815, 315},
                                              {QStringLiteral("cmd_show_own_word"), 3240, 0, 1215, 315}}},
                                            {QStringLiteral("dictionary words only"),
                                             480,
                                             {{QStringLiteral("chk_dictionary_words"), 360, 0, 4095, 255}}},
                                            {QStringLiteral("dictionary"),
                                             480,
                                             {{QStringLiteral("lbl_Vocname"), 120, 0, 855, 255},
                                              {QStringLiteral("lbl_VocPath"), 1080, 0, 3375, 255}}},
                                            {QStringLiteral("buttons"),
                                             630,
                                             {{QStringLiteral("cmd_rules"), 120, 0, 855, 375},
                                              {QStringLiteral("cmdVoc"), 1200, 0, 855, 375},
                                              {QStringLiteral("cmd_start"), 2280, 0, 975, 375},
                                              {QStringLiteral("cmd_exit"), 3480, 0, 975, 375}}},
                                        });
  return table;
}

// Makes the controls without reading any setting; load_parameters fills them. `owner` is held by
// reference and must outlive the dialog. The options, the own word button and the check box are
// wired to members that must exist by the time their signals or the first direct calls come, so
// creation precedes both.
start_game::start_game(parameters_owner& owner, QWidget* parent) : game_dialog(parent), owner_(owner) {
  setObjectName(QStringLiteral("start_game"));
  setWindowTitle(QStringLiteral("Игра \"Лексор\" - параметры"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const layout_table& layout = start_game_layout();
  setFixedSize(layout.size());
  setFont(dialog_font());

  auto add_label = [this, &layout](const char* name, const QString& caption) {
    return place_label(this, name, caption, layout.place(QString::fromLatin1(name)));
  };
  auto add_option = [this, &layout](const char* name) {
    // Radio buttons with the same parent exclude each other, so turning one of the pair on turns
    // the other off without a button group.
    auto* option = new QRadioButton(this);
    option->setObjectName(QString::fromLatin1(name));
    option->setGeometry(layout.place(option->objectName()));
    draw_edge_in_grey(option);
    return option;
  };
  add_label("Label1", QStringLiteral("Ваше имя"));
  players_ = editable_list("cmb_players", layout, this);
  add_label("Label10", QStringLiteral("Уровень игры"));
  level_ = editable_list("cmb_lastlevel", layout, this);

  player_starts_caption_ = add_label("Label6", QStringLiteral("Начинает человек"));
  player_starts_ = add_option("opt_player_starts");
  computer_starts_caption_ = add_label("Label7", QStringLiteral("Начинает комп"));
  computer_starts_ = add_option("opt_computer_starts");
  // A click on a caption chooses its option, as a click on the circle does.
  for (QLabel* caption : {player_starts_caption_, computer_starts_caption_})
    caption->installEventFilter(this);
  // Only a click stores the choice; filling the dialog stores it in its own step.
  connect(player_starts_, &QRadioButton::clicked, this, [this] { pick_who_starts(true); });
  // The signal is clicked and not toggled: pick_who_starts itself calls setChecked, which emits
  // toggled but never clicked, so the handler does not call itself.
  connect(computer_starts_, &QRadioButton::clicked, this, [this] { pick_who_starts(false); });
  // The pair is one tab stop, on the option that is on, as in desktop
  // toolkits: Tab lands there, the arrow keys move to the other and turn it on.
  for (QRadioButton* option : {player_starts_, computer_starts_})
    connect(option, &QRadioButton::toggled, this, &start_game::keep_tab_stop_on_choice);
  // Neither option is on yet and no toggled signal has come, so this first call gives the tab stop
  // to the player's option.
  keep_tab_stop_on_choice();

  add_label("lbl_own_word", QStringLiteral("Моё слово"));
  own_word_field_ = new QLineEdit(this);
  own_word_field_->setObjectName(QStringLiteral("txt_own_word"));
  own_word_field_->setGeometry(layout.place(own_word_field_->objectName()));
  own_word_field_->setToolTip(
      QStringLiteral("Необязательно: ваше задуманное слово. Тогда каждый ваш ответ сверяется с ним "
                     "до хода; компьютер его не видит."));
  show_own_word_ = new QPushButton(this);
  show_own_word_->setObjectName(QStringLiteral("cmd_show_own_word"));
  show_own_word_->setGeometry(layout.place(show_own_word_->objectName()));
  // In a QDialog, Enter typed in a field can press an auto-default button; with this off, Enter
  // does not uncover the word.
  show_own_word_->setAutoDefault(false);
  show_own_word_->setCheckable(true);
  connect(show_own_word_, &QPushButton::toggled, this, &start_game::show_own_word);
  // The button starts unpressed and emits nothing for that, so the dots and the caption are set by
  // hand. Both the field and the button must exist by now.
  show_own_word(false);
  only_dictionary_words_ = new QCheckBox(QStringLiteral("Только слова из словаря"), this);
  only_dictionary_words_->setObjectName(QStringLiteral("chk_dictionary_words"));
  only_dictionary_words_->setGeometry(layout.place(only_dictionary_words_->objectName()));
  draw_edge_in_grey(only_dictionary_words_);
  // Only a user's click is reported; set_only_dictionary_words changes the box without calling
  // back. The callback is optional and is tested before the call.
  connect(only_dictionary_words_, &QCheckBox::clicked, this, [this](bool on) {
    if (on_only_dictionary_words_changed) on_only_dictionary_words_changed(on);
  });

  add_label("lbl_Vocname", QStringLiteral("Словарь:"));
  dictionary_path_ = add_label("lbl_VocPath", QString());

  auto add_button = [this, &layout](const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(layout.place(button->objectName()));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
  };
  auto* rules_button = add_button("cmd_rules", QStringLiteral("Правила"));
  auto* voc = add_button("cmdVoc", QStringLiteral("Словарь"));
  auto* start = add_button("cmd_start", QStringLiteral("Старт"));
  auto* exit = add_button("cmd_exit", QStringLiteral("Выход"));
  connect(rules_button, &QPushButton::clicked, this, &start_game::open_rules);
  connect(voc, &QPushButton::clicked, this, &start_game::choose_dictionary);
  connect(start, &QPushButton::clicked, this, &start_game::begin_game);
  connect(exit, &QPushButton::clicked, this, [this] { owner_.exit_program(); });

  // Each call puts its second widget right after its first, so the chain has to be written from
  // front to back. The order differs from the drawn one: Выход comes before Словарь, and the
  // level, drawn second, comes last. Of the two options, Tab stops only at the one
  // keep_tab_stop_on_choice allows.
  setTabOrder(players_, player_starts_);
  setTabOrder(player_starts_, computer_starts_);
  setTabOrder(computer_starts_, own_word_field_);
  setTabOrder(own_word_field_, show_own_word_);
  setTabOrder(show_own_word_, only_dictionary_words_);
  setTabOrder(only_dictionary_words_, rules_button);
  setTabOrder(rules_button, start);
  setTabOrder(start, exit);
  setTabOrder(exit, voc);
  setTabOrder(voc, level_);
  fit_texts(this, {dictionary_path_});

  name_by_caption(this, "Label1", players_);
  name_by_caption(this, "Label10", level_);
  name_by_caption(this, "Label6", player_starts_);
  name_by_caption(this, "Label7", computer_starts_);
  name_by_caption(this, "lbl_Vocname", dictionary_path_);
  name_by_caption(this, "lbl_own_word", own_word_field_);

  players_->setFocus();
}

// Fills the controls, hands the players and the computer's figures to the owner, and only then
// shows the dialog, so the owner has them before Start can be pressed. Call it once for a dialog:
// the levels are appended to the list, not replaced.
void start_game::load_parameters() {
  // One read of the file, which also stores "WhoStarts" back as 1 or 0.
  parameters_record stored = open_parameters_data(owner_.settings_path());

  // The players in the order of their numbers; the last player's name in the field.
  // (A list model takes tens of thousands of names at once, where items one by
  // one would take longer than the rest of the opening.)
  QStringList names;
  names.reserve(static_cast<qsizetype>(stored.players.players.size()));
  // Players with an empty name are left out, so a position in the list need not match the player's
  // number.
  for (const player_record& player : stored.players.players)
    if (!player.name.empty()) names.append(to_qstring(player.name));
  // The combo box is the model's parent and so deletes it.
  players_->setModel(new QStringListModel(names, players_));
  // A combo box selects the first entry of a new model. Clearing the selection also clears the
  // field, so the last player's name has to be set after this.
  players_->setCurrentIndex(-1);
  // Read before stored.players is moved to the owner below; afterwards its contents can't be
  // relied on.
  players_->setEditText(to_qstring(stored.players.last_user));
  // The players and the computer's statistics, counted on at the end of the next game.
  owner_.take_stored_parameters(std::move(stored.players), stored.computer);

  // The last level as the number it reads as, then the list of levels; the
  // master's shows with its name, and is stored as its number.
  for (const char* level : {"1", "2", "3", "4", "5"}) level_->addItem(QString::fromLatin1(level));
  level_->addItem(master_level_caption());
  // The first item added to an empty list became the current one; this undoes that before the
  // stored level is put in the field.
  level_->setCurrentIndex(-1);
  // A first start, with no level stored, offers the middle level of the list.
  const std::int16_t shown_level = stored.last_level_stored ? stored.last_level : std::int16_t{3};
  level_->setEditText(shown_level == master_level ? master_level_caption()
                                                  : to_qstring(decimal_text(shown_level)));

  // Any stored value but 0 means the player.
  const bool player_starts = stored.who_starts != 0;
  // setChecked emits toggled, which moves the tab stop, but not clicked, so nothing is written to
  // the settings file here. With both options set, the pair is right whichever was on before.
  player_starts_->setChecked(player_starts);
  computer_starts_->setChecked(!player_starts);

  // chosen_file_ stays empty here: a stored dictionary can be played with Start but does not count
  // as a pick of this opening.
  dictionary_ = stored.dictionary;
  // The prompt goes to the label only; dictionary_ keeps the stored text, and that is what Start
  // sends.
  show_dictionary(names_no_dictionary(dictionary_) ? prompt_text() : to_qstring(dictionary_));

  // Blocks until the dialog closes, whether by a started game or by the user.
  exec();
}

// Switches between dots and plain text; the text in the field is the same either way. The caption
// and the accessible name tell what the next press will do, so they are the opposite of the
// present state.
void start_game::show_own_word(bool shown) {
  own_word_field_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  show_own_word_->setText(shown ? QStringLiteral("Скрыть") : QStringLiteral("Показать"));
  show_own_word_->setAccessibleName(shown ? QStringLiteral("Скрыть моё слово")
                                          : QStringLiteral("Показать моё слово"));
}

void start_game::set_only_dictionary_words(bool on) { only_dictionary_words_->setChecked(on); }
bool start_game::only_dictionary_words() const { return only_dictionary_words_->isChecked(); }

// Turns a left click on one of the two captions into a click on its option. click() emits clicked,
// so the choice is stored through pick_who_starts just as a click on the circle stores it.
bool start_game::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* release = static_cast<QMouseEvent*>(event);
    auto* caption = qobject_cast<QLabel*>(watched);
    // The position is relative to the caption, so a press that is dragged off it before the
    // release does not count, as with a button.
    if (caption && release->button() == Qt::LeftButton &&
        caption->rect().contains(release->position().toPoint())) {
      // The constructor installs the filter on these two captions, so a label that is not the
      // player's is the computer's.
      QRadioButton* option = caption == player_starts_caption_ ? player_starts_ : computer_starts_;
      option->setFocus(Qt::MouseFocusReason);
      option->click();
      return true;
    }
  }
  return game_dialog::eventFilter(watched, event);
}

// Reads both options afresh, so it does not matter which one's toggled signal came first or that a
// switch calls it twice. Tab skips a widget with ClickFocus. With neither on, the player's option
// takes the stop, since otherwise Tab could not reach the pair.
void start_game::keep_tab_stop_on_choice() {
  const bool none_on = !player_starts_->isChecked() && !computer_starts_->isChecked();
  player_starts_->setFocusPolicy(player_starts_->isChecked() || none_on ? Qt::StrongFocus : Qt::ClickFocus);
  computer_starts_->setFocusPolicy(computer_starts_->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Runs on every click, also on the option already on; the same value is then simply stored again.
void start_game::pick_who_starts(bool player_starts) {
  player_starts_->setChecked(player_starts);
  computer_starts_->setChecked(!player_starts);
  store_who_starts(owner_.settings_path(), player_starts);
}

// Offers the menu below the Словарь button. A standard dictionary is taken straight from its item;
// the last item goes on to the file dialog. Both ways end in show_chosen_file, unless the path
// does not fit a setting, and then the dictionary in use stays.
void start_game::choose_dictionary() {
  // The standard dictionaries by their word length, then any other file.
  QMenu choice(this);
  choice.setObjectName(QStringLiteral("cdgVocChoice"));
  const QDir data_folder(to_qstring(owner_.data_dir()));
  for (const standard_dictionary& standard : standard_dictionaries) {
    // Cleaned so that it can be compared as text with dictionary_: a folder "/a/b/../c" gives
    // "/a/c/r5.txt". The same file written another way in the settings gets no tick.
    const QString path = QDir::cleanPath(data_folder.absoluteFilePath(QString::fromLatin1(standard.file)));
    QAction* item = choice.addAction(QString::fromUtf8(standard.name));
    item->setData(path);
    item->setCheckable(true);
    item->setChecked(path == to_qstring(dictionary_));
    // A dictionary whose file is absent stays in the menu, greyed, so it can't be picked.
    item->setEnabled(QFileInfo::exists(path));
  }
  choice.addSeparator();
  QAction* other = choice.addAction(QStringLiteral("Другой файл…"));
  auto* button = findChild<QPushButton*>(QStringLiteral("cmdVoc"));
  // Just under the button's lower left corner, or at the dialog's own corner if the button is not
  // found.
  const QPoint below = button ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint());
  QAction* picked = choice.exec(below);
  // Dismissed: nothing is chosen and nothing changes.
  if (!picked) return;
  // Tested before the data is read, because this item carries no path.
  if (picked == other) {
    choose_dictionary_file();
    return;
  }
  const text path = to_text(picked->data().toString());
  if (!fits_setting(path)) {
    owner_.show_message(to_text(path_does_not_fit));
    return;
  }
  chosen_file_ = path;
  show_chosen_file();
}

// A path that does not fit returns early and leaves the label, dictionary_ and the settings file
// as they were. A cancel goes on to show_chosen_file.
void start_game::choose_dictionary_file() {
  QFileDialog chooser(this);
  chooser.setObjectName(QStringLiteral("cdgVoc"));
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  chooser.setNameFilter(QStringLiteral("Словари (*.txt)"));
  // It opens where the standard dictionaries are, or at the file chosen before.
  chooser.setDirectory(to_qstring(owner_.data_dir()));
  // After setDirectory, so that the folder of the earlier pick wins over the standard one.
  if (!chosen_file_.empty()) chooser.selectFile(to_qstring(chosen_file_));
  if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
    const text picked = to_text(chooser.selectedFiles().constFirst());
    if (!fits_setting(picked)) {
      owner_.show_message(to_text(path_does_not_fit));
      return;
    }
    chosen_file_ = picked;
  }
  // A cancel keeps the file picked earlier in this opening, or empties the choice.
  show_chosen_file();
}

// Brings dictionary_, the label and the settings file into step with chosen_file_, also when that
// is empty.
void start_game::show_chosen_file() {
  // After a cancel with nothing picked, the label stays empty until a Start
  // shows the prompt.
  dictionary_ = chosen_file_;
  show_dictionary(to_qstring(dictionary_));
  store_dictionary(owner_.settings_path(), chosen_file_);
}

// load_parameters shows this text and level_text_of recognises it; both take it from here so that
// they can't drift apart.
QString master_level_caption() { return QString::number(master_level) + QStringLiteral(" — мастер"); }

// Undoes the caption for the request: an exact match gives the bare number, and anything else
// typed in the field passes unchanged.
QString level_text_of(const QString& field) {
  return field == master_level_caption() ? QString::number(master_level) : field;
}

// Collects the fields into one request, refuses a name or level that can't be stored, and passes
// the rest to the owner. The request is a copy taken beforehand, so it holds even though the
// dialog may be closed while the owner's begin_game is still running.
void start_game::begin_game() {
  start_request request;
  request.typed_name = to_text(players_->currentText());
  request.level_text = to_text(level_text_of(level_->currentText()));
  request.dictionary_path = dictionary_;
  request.player_starts = player_starts_->isChecked();
  request.only_dictionary_words = only_dictionary_words_->isChecked();
  // Lower-cased here, so own_word_ holds the word in that form too.
  request.own_word = to_lower(to_text(own_word_field_->text()));
  // What cannot be stored as typed is refused before anything is stored.
  if (!fits_setting(request.typed_name)) {
    owner_.show_message(to_text(name_refusal(request.typed_name)));
    return;
  }
  if (!fits_setting(request.level_text)) {
    owner_.show_message(to_text(level_does_not_fit));
    return;
  }

  // The owner calls the function given here to close the dialog, which ends the exec() in
  // load_parameters.
  const start_result result = owner_.begin_game(request, [this] { accept(); });
  // Set only after the owner returns, so code that runs inside its begin_game still finds the
  // earlier started_ and own_word_.
  started_ = result == start_result::started;
  if (started_) own_word_ = request.own_word;
  // A refused own word leaves the dialog open with the cursor in that field. A missing dictionary
  // changes the label only, not dictionary_. A refused dictionary ends the program. Other results
  // need nothing more here.
  if (result == start_result::own_word_refused)
    own_word_field_->setFocus();
  else if (result == start_result::no_dictionary)
    show_dictionary(prompt_text());
  else if (result == start_result::dictionary_refused)
    owner_.exit_program();
}

// The tool tip repeats the text because a long path can be wider than the label's fixed place.
void start_game::show_dictionary(const QString& shown) {
  dictionary_path_->setText(shown);
  dictionary_path_->setToolTip(shown);
}

// Modal and made afresh for each press, so the rules open from their top every time.
void start_game::open_rules() {
  rules dialog(this);
  dialog.exec();
}

}  // namespace lexor
