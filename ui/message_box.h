#pragma once
// The program's message box.
#include <QString>

class QWidget;

namespace lexor {

// The modal message box titled "lexor": the text, one OK button, no icon.
void show_lexor_message(QWidget* parent, const QString& message);

}  // namespace lexor
