// What assistive technology reads for the windows' controls, as Qt's
// accessibility layer reports it to a screen reader: every control has a
// name, the names are the captions the windows show, and the letters of the
// alphabet describe their marks.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QtTest>
#include <functional>
#include <memory>

#include "engine/gamesubs.h"
#include "records/settings.h"
#include "tests/engine/engine_objects.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/engine_parameters.h"
#include "text/code_page.h"
#include "ui/about.h"
#include "ui/game.h"
#include "ui/game_ratings.h"
#include "ui/game_result.h"
#include "ui/rules.h"
#include "ui/start_game.h"

namespace {

// Qt keeps the interface, so no caller deletes it. name_of and description_of use it without a
// null check and so need an object that has one.
QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
QString name_of(QObject* object) { return accessible(object)->text(QAccessible::Name); }
QString description_of(QObject* object) { return accessible(object)->text(QAccessible::Description); }

// Searches the window's children at every depth. A missing control ends the whole test program
// with its name in the message, so callers use the result without a null check.
QWidget* control(QWidget& window, const char* name) {
  auto* found = window.findChild<QWidget*>(QString::fromLatin1(name));
  if (!found) qFatal("no control %s", name);
  return found;
}

// Containers and parts of other controls have nothing of their own to name.
bool is_container(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::ScrollBar:
    case QAccessible::MenuBar:
    case QAccessible::PopupMenu:
    case QAccessible::Separator:
    case QAccessible::Border:  // the line under the main window's menu bar
      return true;
    // A role not listed counts as a control, so a new kind of widget has to have a name unless its
    // role is added above.
    default: return false;
  }
}

// The controls under window that a screen reader would present without a
// name, as "Role objectName".
QStringList unnamed_controls(QWidget& window) {
  QStringList found;
  // A std::function, because the lambda calls itself and could not do so through an auto variable.
  // It holds found and walk by reference, which is sound as it runs only within this call.
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      if (!child) continue;
      const QAccessible::State state = child->state();
      // An invisible child still counts when it can take the focus.
      const bool presented = !state.invisible || state.focusable;
      // A name of blanks alone is no name, hence trimmed().
      if (presented && !is_container(child->role()) && child->text(QAccessible::Name).trimmed().isEmpty())
        found << QStringLiteral("%1 %2").arg(
            QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(child->role())),
            child->object() ? child->object()->objectName() : QString());
      // Goes down through containers and hidden children too: a group box is not reported itself,
      // but an unnamed button inside it is.
      walk(child);
    }
  };
  walk(accessible(&window));
  return found;
}

// Reads the link between a control and its caption, not the control's own name: each relation
// pairs a related object with the kind of relation, and here the objects that label this one are
// asked for.
QStringList labels_of(QObject* object) {
  QStringList names;
  for (const auto& relation : accessible(object)->relations(QAccessible::Label))
    names << relation.first->text(QAccessible::Name);
  return names;
}

// A settings folder with one player and the computer's record, and the engine
// on a recording view for the parameters dialog.
struct fixture : lexor::testing::engine_objects {
  // The tests expect these values again: 64 as the computer's rating and /игры/r5.txt as the
  // dictionary's label. A test that needs a value to be absent passes its own settings.
  explicit fixture(const char16_t* settings =
                       u"[Game]\r\nUserNumber=1\r\nLastUser=Анна\r\nLastLevel=3\r\n"
                       u"computer_rating=64\r\n[User1]\r\nUserName=Анна\r\n"
                       u"[Voc]\r\nVocname=/игры/r5.txt\r\n") {
    // The base class has made the folder by now, and the windows that read the file are built only
    // after the fixture. The encoder's result is used unchecked, so settings must hold only
    // characters of code page 1251.
    lexor::testing::write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(settings));
  }
};

// The parameters dialog as load_parameters fills it, shown without a modal loop.
struct filled_parameters : lexor::start_game {
  // The call stands in this constructor's body, where a virtual call already reaches the exec()
  // below; from the constructor of start_game it would not.
  explicit filled_parameters(lexor::parameters_owner& owner) : start_game(owner) { load_parameters(); }
  // Returns at once and leaves the dialog open for the test to look at, where QDialog's own exec()
  // would wait for a user. 0 is the value of QDialog::Rejected.
  int exec() override {
    show();
    return 0;
  }
};

// Every window of the program, made for one test and shown.
struct windows {
  // The order of the members matters: f comes first because the game, the owner and the ratings
  // are built from it, and owner comes before the parameters dialog that uses it. Destruction runs
  // the other way round, so each window goes before what it refers to.
  fixture f;
  lexor::Game game{f.state};
  lexor::testing::engine_parameters owner{f};
  filled_parameters parameters{owner};
  lexor::game_result result;
  lexor::game_ratings ratings{f.state.settings_path};
  lexor::rules rules_window;
  lexor::about about_box;

  windows() {
    // The result window gets a picture and a word so that its controls read as values; without a
    // word the label would read as its caption, which an_empty_value_reads_as_its_caption checks.
    result.load_picture(QStringLiteral(LEXOR_DATA_DIR "/cmpwin.gif"));
    result.set_hidden_word(QStringLiteral("ковер"));
    for (QWidget* w : all()) w->show();
  }
  // The pointers lead to members, so they hold only as long as this object does.
  std::vector<QWidget*> all() { return {&game, &parameters, &result, &ratings, &rules_window, &about_box}; }
};

}  // namespace

// Qt Test runs each private slot as a test. Each one builds its own windows, and with them its own
// settings folder where it needs one, so no test depends on what another left behind.
class accessibility_test : public QObject {
  Q_OBJECT
 private slots:
  void every_control_of_every_window_has_a_name() {
    windows w;
    for (QWidget* window : w.all()) {
      // The window's own name is checked here because unnamed_controls starts with the window's
      // children.
      QVERIFY2(!name_of(window).isEmpty(), qPrintable(window->objectName()));
      const QStringList unnamed = unnamed_controls(*window);
      // The message lists every unnamed control of this window at once, but the test ends at the
      // first window that has one.
      QVERIFY2(unnamed.isEmpty(),
               qPrintable(window->objectName() + QStringLiteral(": ") + unnamed.join(", ")));
    }
  }

  void controls_read_as_their_captions() {
    windows w;
    const struct {
      QWidget* window;
      const char* control;
      QString name;
      QString description;  // null: not looked at
    } cases[] = {
        {&w.game, "txt_comp_words", QStringLiteral("Слова компьютера"),
         QStringLiteral("Слова, которые назвал компьютер, и ваши ответы; последний ход сверху")},
        {&w.game, "txt_player_words", QStringLiteral("Слова игрока"),
         QStringLiteral("Ваши слова и ответы компьютера; последний ход сверху")},
        {&w.game, "txt_guessed", QStringLiteral("Отгадано"),
         QStringLiteral("Сколько букв вашего задуманного слова есть в последнем слове компьютера; "
                        "звёздочка — сдаться")},
        {&w.game, "txt_next_word", QStringLiteral("Ваше слово"),
         QStringLiteral("Слово, которое вы называете компьютеру")},
        {&w.game, "gamer_name", QStringLiteral("Игрок"), {}},
        {&w.parameters, "opt_player_starts", QStringLiteral("Начинает человек"), {}},
        {&w.parameters, "opt_computer_starts", QStringLiteral("Начинает комп"), {}},
        {&w.parameters, "lbl_VocPath", QStringLiteral("/игры/r5.txt"), {}},
        {&w.parameters, "cmd_rules", QStringLiteral("Правила"), {}},
        {&w.parameters, "cmdVoc", QStringLiteral("Словарь"), {}},
        {&w.parameters, "cmd_start", QStringLiteral("Старт"), {}},
        {&w.parameters, "cmd_exit", QStringLiteral("Выход"), {}},
        {&w.result, "pic_result", QStringLiteral("Компьютер выиграл"),
         QStringLiteral("Картинка результата игры")},
        {&w.result, "lbl_result", QStringLiteral("ковер"), {}},
        {&w.result, "cmdOK", QStringLiteral("ОК"), {}},
        {&w.result, "txt_your_word", QStringLiteral("Ваше слово:"), {}},
        {&w.result, "cmd_check", QStringLiteral("Проверить"), {}},
        {&w.result, "txt_check", QStringLiteral("Проверка ответов"),
         QStringLiteral("Ответы, которые не сходятся со словом, названным вами")},
        {&w.ratings, "txt_Ratings", QStringLiteral("Рейтинги игроков"),
         QStringLiteral("По строке на игрока: рейтинг, число игр, число побед, имя")},
        {&w.ratings, "txt_comprating", QStringLiteral("64"), {}},
        {&w.ratings, "cmd_Ratings", QStringLiteral("OK"), {}},
        {&w.rules_window, "rtfRules", QStringLiteral("Правила игры"), {}},
        {&w.rules_window, "cmdOKrules", QStringLiteral("OK"), {}},
        {&w.about_box, "about_text", QStringLiteral("Авторы"), {}},
        {&w.about_box, "cmd_ok_about", QStringLiteral("OK"), {}},
    };
    for (const auto& c : cases) {
      QWidget* widget = control(*c.window, c.control);
      QCOMPARE(name_of(widget), c.name);
      // Tests for null, not for empty: {} makes a null QString and skips the check, while an empty
      // literal would demand an empty description.
      if (!c.description.isNull()) QCOMPARE(description_of(widget), c.description);
    }
    // A value beside its caption points to the caption.
    const struct {
      // The name and the label can differ: lbl_VocPath is named by the path it shows,
      // /игры/r5.txt, and its label is "Словарь:".
      QWidget* window;
      const char* control;
      QString caption;
    } captioned[] = {
        {&w.game, "txt_guessed", QStringLiteral("Отгадано")},
        {&w.game, "txt_next_word", QStringLiteral("Ваше слово")},
        {&w.parameters, "cmb_players", QStringLiteral("Ваше имя")},
        {&w.parameters, "cmb_lastlevel", QStringLiteral("Уровень игры")},
        {&w.parameters, "opt_computer_starts", QStringLiteral("Начинает комп")},
        {&w.parameters, "lbl_VocPath", QStringLiteral("Словарь:")},
        {&w.result, "lbl_result", QStringLiteral("Компьютер задумал слово: ")},
        {&w.result, "txt_your_word", QStringLiteral("Ваше слово:")},
        {&w.ratings, "txt_comprating", QStringLiteral("Рейтинг компьютера: ")},
        {&w.about_box, "about_text", QStringLiteral("Авторы")},
    };
    // A control may have several labels, so the caption only has to be among them. It must match
    // exactly, including the blank that ends some captions.
    for (const auto& c : captioned)
      QVERIFY2(labels_of(control(*c.window, c.control)).contains(c.caption), c.control);
  }

  void the_parts_of_a_drop_down_list_read_as_its_caption() {
    windows w;
    for (const auto& [name, caption] : {std::pair{"cmb_players", QStringLiteral("Ваше имя")},
                                        std::pair{"cmb_lastlevel", QStringLiteral("Уровень игры")}}) {
      // The edit field and the drop-down view are objects with interfaces of their own, so a name
      // on the combo box alone does not prove that they have one.
      auto* list = qobject_cast<QComboBox*>(control(w.parameters, name));
      // lineEdit() is null for a list that is not editable, so this line relies on both lists
      // being editable.
      QCOMPARE(name_of(list->lineEdit()), caption);
      QCOMPARE(name_of(list->view()), caption);
    }
  }

  void an_empty_value_reads_as_its_caption() {
    // A cancelled dictionary choice, a game without a stored computer rating,
    // a hidden word not yet set and an empty player list.
    fixture f(u"[Voc]\r\nVocname=*\r\n");
    lexor::testing::engine_parameters owner(f);
    filled_parameters parameters(owner);
    auto* path = parameters.findChild<QLabel*>(QStringLiteral("lbl_VocPath"));
    // The stored "*" shows as a prompt, and the prompt is the label's name, as any text in it
    // would be.
    QCOMPARE(name_of(path), QStringLiteral("Укажите имя словаря"));
    // Emptied by hand, since the settings above lead to the prompt and not to an empty label.
    path->setText(QString());
    QCOMPARE(name_of(path), QStringLiteral("Словарь:"));
    QCOMPARE(name_of(control(parameters, "cmb_players")), QStringLiteral("Ваше имя"));

    // These settings have no computer_rating, so the name has to come from the caption. With the
    // fixture's usual settings the same field reads "64".
    lexor::game_ratings ratings(f.state.settings_path);
    QCOMPARE(name_of(control(ratings, "txt_comprating")), QStringLiteral("Рейтинг компьютера: "));

    // set_hidden_word is not called on this dialog, unlike the one in windows.
    lexor::game_result result;
    QCOMPARE(name_of(control(result, "lbl_result")), QStringLiteral("Компьютер задумал слово: "));
  }

  void letter_descriptions_follow_the_marks() {
    fixture f;
    lexor::Game game(f.state);
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    const QString alphabet = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    // The loop below indexes the letters by position in the alphabet, so a shorter list must stop
    // the test here. Each of these letters is one UTF-16 unit, so mid(i, 1) takes a whole letter.
    QCOMPARE(game.letters().size(), std::size_t{33});
    for (qsizetype i = 0; i < alphabet.size(); ++i) {
      QCOMPARE(name_of(game.letters()[static_cast<std::size_t>(i)]), alphabet.mid(i, 1).toUpper());
      QCOMPARE(description_of(game.letters()[static_cast<std::size_t>(i)]), QStringLiteral("не отмечена"));
    }
    lexor::letter_label* a = game.letters().front();
    lexor::letter_label* b = game.letters()[1];
    // Each click moves the mark one step: none, grey, red, none. The fourth click expects grey
    // again, which shows that the marks go round and do not stop after the third.
    for (const QString& mark : {QStringLiteral("серая"), QStringLiteral("красная"),
                                QStringLiteral("не отмечена"), QStringLiteral("серая")}) {
      QTest::mouseClick(a, Qt::LeftButton);
      QCOMPARE(description_of(a), mark);
    }
    // Only the first letter was clicked; its neighbour must have kept its own state.
    QCOMPARE(description_of(b), QStringLiteral("не отмечена"));
  }

  void the_result_picture_reads_as_what_it_shows() {
    const struct {
      const char* file;
      QString name;
    } cases[] = {
        {"cmpwin.gif", QStringLiteral("Компьютер выиграл")},
        {"plrwin.gif", QStringLiteral("Победа!")},
        {"draw.gif", QStringLiteral("Ничья")},
        {"missing.gif", QStringLiteral("Нет картинки")},
    };
    for (const auto& c : cases) {
      // A new dialog for each row, so that no name can be left over from the picture before.
      lexor::game_result result;
      // The last row stands for a picture that cannot be loaded: load_picture has to return
      // normally, and the name then says that there is no picture.
      result.load_picture(QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(c.file));
      QCOMPARE(name_of(control(result, "pic_result")), c.name);
    }
  }
};

// Makes a main that creates the application object and runs the slots. As the class is declared in
// a .cpp file, moc's output for it is included after it; without that the program would not link.
QTEST_MAIN(accessibility_test)
#include "accessibility_test.moc"
