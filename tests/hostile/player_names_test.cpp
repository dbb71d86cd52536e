// Hostile names typed into the parameters dialog: the message the player is
// shown, or the player the game is played for, and that the stored players
// lose nothing.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "engine/gamesubs.h"
#include "records/game_settings.h"
#include "records/settings.h"
#include "tests/engine/engine_objects.h"
#include "tests/hostile/hostile_table.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/engine_parameters.h"
#include "text/code_page.h"
#include "text/number_text.h"
#include "ui/start_game.h"

using lexor::text;
using lexor::testing::read_bytes;
using lexor::testing::write_bytes;

namespace {

// Takes the encoded bytes with value(), so it is meant for text that Windows-1251 can hold. A name
// outside it, such as Zoë, has to be written as raw bytes.
std::string cp1251(lexor::text_view t) { return lexor::encode_cp1251(t).value(); }

// The section numbers are what the rows expect: иван is 2, Zoë is 3, and with UserNumber=3 the
// next new player becomes 4. There are no computer keys, so a listing of this file ends in
// "computer 0/0/0", which the comparison of the stored players relies on.
const std::string stored_settings =
    cp1251(
        u"[Game]\r\nUserNumber=3\r\nlastuser=Анна\r\nlastlevel=3\r\nWhoStarts=1\r\n"
        u"[User1]\r\nusername=Анна\r\nuserrating=33\r\nusergames=3\r\nuserwins=1\r\n"
        u"[User2]\r\nusername=иван\r\nuserrating=50\r\nusergames=4\r\nuserwins=2\r\n") +
    // Zoë cannot be held by Windows-1251 and is stored in UTF-8.
    "[User3]\r\nusername=Zo\xC3\xAB\r\nuserrating=100\r\nusergames=1\r\nuserwins=1\r\n";

struct name_row {
  const char* name;
  const char* input;
  QString typed;
  // Chooses the branch of the checks as well: a row with a message expects a refusal, and its
  // player and number are then not looked at.
  QString message;  // the refusal shown, or empty when the game starts
  text player;      // the player it starts for, as stored
  // Above 3 means that the name has to be registered as new, so the file must then hold four
  // players instead of three.
  int number;       // that player's number
};

// The engine on a recording view, over a program folder with three players.
struct fixture : lexor::testing::engine_objects {
  // The engine_objects base is complete before this member is built, so owner can take *this here.
  lexor::testing::engine_parameters owner{*this};
  struct shown_dialog : lexor::start_game {
    using start_game::start_game;
    // Returns at once instead of waiting for the user to close the dialog; the test works the
    // widgets itself.
    int exec() override {
      show();
      return 0;
    }
  };
};

}  // namespace

class player_names_test : public QObject {
  Q_OBJECT
 private slots:
  // A failed QVERIFY or QCOMPARE returns from the slot, so the first row that fails ends the whole
  // loop and the rows after it are neither run nor reported.
  void each_name_is_refused_in_words_or_plays_and_no_player_is_lost() {
    // The last two rows differ from a stored name in case alone: they must find that player, keep
    // the stored spelling and add nobody. "ZOË" therefore plays as "Zoë", number 3.
    const name_row rows[] = {
        {"empty", "nothing typed", QString(), QString(), u"", 4},
        {"spaces only", "three spaces", QStringLiteral("   "), QString(), u"   ", 4},
        {"too long", "255 × \"я\"", QString(255, QChar(u'я')),
         QStringLiteral("Это имя слишком длинное. Введите имя покороче."), u"", 0},
        {"a line break", "\"Ан\" LF \"на\"", QStringLiteral("Ан\nна"),
         QStringLiteral("Имя должно умещаться в одной строке. Уберите из него переводы строки."), u"", 0},
        {"a CR LF", "\"Ан\" CR LF \"на\"", QStringLiteral("Ан\r\nна"),
         QStringLiteral("Имя должно умещаться в одной строке. Уберите из него переводы строки."), u"", 0},
        {"in quotes", "\"Анна\" in double quotes", QStringLiteral("\"Анна\""),
         QStringLiteral("Имя не может стоять в кавычках. Уберите кавычки вокруг имени."), u"", 0},
        {"a tab at its end", "\"Анна\" TAB", QStringLiteral("Анна\t"),
         QStringLiteral("Имя не может начинаться или кончаться табуляцией. Уберите её."), u"", 0},
        {"brackets", "[Game]", QStringLiteral("[Game]"), QString(), u"[Game]", 4},
        {"an equals sign", "a=b", QStringLiteral("a=b"), QString(), u"a=b", 4},
        {"a quote inside", "О'Нил", QStringLiteral("О'Нил"), QString(), u"О'Нил", 4},
        {"an emoji", "\"Анна 😀\" (U+1F600)", QStringLiteral("Анна 😀"), QString(), u"Анна 😀", 4},
        {"Latin case", "\"ZOË\" for the stored \"Zoë\"", QStringLiteral("ZOË"), QString(), u"Zoë", 3},
        {"Cyrillic case", "\"ИВАН\" for the stored \"иван\"", QStringLiteral("ИВАН"), QString(), u"иван", 2},
    };
    for (const name_row& row : rows) {
      // A fresh folder and engine for each row, so that a player registered by one row cannot
      // shift the number 4 that the next one expects.
      fixture f;
      // The dictionary is the one the file names, as the dialog opens with it.
      write_bytes(f.folder / "lexor.ini",
                  stored_settings + "[Voc]\r\nVocname=" + (f.folder / "r5.txt").string() + "\r\n");
      write_bytes(f.folder / "r5.txt", cp1251(u"букет\r\nдебют\r\nковер\r\n"));
      // Taken before the dialog exists, so for a refused name the comparison covers opening the
      // dialog as well as the click.
      const std::string before = read_bytes(f.folder / "lexor.ini");
      const std::string listed_before =
          lexor::testing::listed(lexor::load_parameters_data(f.state.settings_path));

      fixture::shown_dialog dialog(f.owner);
      dialog.load_parameters();
      // Typed after the load, so that the row's text is what stands in the box at the click. The
      // widgets are found by object name, which must stay in step with the dialog's.
      dialog.findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(row.typed);
      dialog.findChild<QComboBox*>(QStringLiteral("cmb_lastlevel"))->setEditText(QStringLiteral("3"));
      dialog.findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();

      const std::string after = read_bytes(f.folder / "lexor.ini");
      const lexor::parameters_record now = lexor::load_parameters_data(f.state.settings_path);
      std::string seen;
      if (row.message.isEmpty()) {
        QVERIFY2(f.view.messages.empty(), row.name);
        QCOMPARE(f.state.status, lexor::status_playing);
        QCOMPARE(f.state.player_name, row.player);
        QCOMPARE(f.state.player_section, lexor::decimal_text(static_cast<std::int16_t>(row.number)));
        QCOMPARE(now.players.players.size(), std::size_t(row.number > 3 ? 4 : 3));
        seen = "plays on as " + std::string(row.number > 3 ? "new player " : "stored player ") +
               std::to_string(row.number) + " «" + lexor::encode_utf8(f.state.player_name) + "»";
      } else {
        QCOMPARE(f.view.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdU16String(f.view.messages[0]), row.message);
        // A refusal must leave the file the same byte for byte, including the keys that a start
        // may rewrite.
        QCOMPARE(after, before);
        seen = lexor::testing::seen_messages(f.view.messages, "");
      }
      // The three stored players come back as they were.
      std::string listed_now = lexor::testing::listed(now);
      // Cutting the 14 characters of "computer 0/0/0" off the old listing leaves the three players
      // and the separator after them. A fourth player is listed after that point, so the same
      // prefix must still match when a new name was registered.
      QCOMPARE(listed_now.substr(0, listed_before.size() - std::string("computer 0/0/0").size()),
               listed_before.substr(0, listed_before.size() - std::string("computer 0/0/0").size()));
      // The lines a start may rewrite. Keys of the stored players are not among them, so starting
      // as иван must leave his rating, games and wins as they stand in the file.
      const std::vector<lexor::testing::written_key> written = {
          {"Game", "lastuser"}, {"Game", "lastlevel"}, {"Game", "UserNumber"}, {"Game", "WhoStarts"}};
      QCOMPARE(lexor::testing::first_lost_line(before, after, written), std::string());
      lexor::testing::report_row("Player name", row.name, row.input, seen,
                                 lexor::testing::kept_cell(before, after, written));
    }
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here, after the class.
QTEST_MAIN(player_names_test)
#include "player_names_test.moc"
