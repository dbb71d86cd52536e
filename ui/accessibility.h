#pragma once
// What assistive technology (a screen reader, over AT-SPI) reads for the
// windows' controls: a caption label becomes the buddy of the control it
// names, and the alphabet's letters describe their marks.
#include <QString>

class QWidget;

namespace lexor {

// The label called caption_label in window names control: the label becomes
// its buddy, so the control reads as the caption and points to it. The text
// field and the list inside an editable drop-down list are named by the
// caption too.
void name_by_caption(QWidget* window, const char* caption_label, QWidget* control);

// The name and the description of a control that has no caption label.
void name_control(QWidget* control, const QString& name, const QString& description = {});

// The description of a letter's mark, by its tag: "не отмечена" ("" or "0"),
// "серая" ("1"), "красная" ("2").
QString letter_mark_description(const QString& tag);

}  // namespace lexor
