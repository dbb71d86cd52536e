#pragma once
// The program's message box.
#include <QString>

class QWidget;

namespace lexor {

// The modal message box titled "lexor": the text, one OK button, no icon.
void show_lexor_message(QWidget* parent, const QString& message);

// The modal question box titled "lexor" with the buttons Да (the default) and
// Нет; true for Да. Closing the box counts as Нет.
bool ask_lexor_question(QWidget* parent, const QString& question);

}  // namespace lexor
