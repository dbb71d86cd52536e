#pragma once
// A window's layout as one table, drawn up in twips (twips.h): rows from top
// to bottom, each as high as the distance from its top to the next row's top,
// and in each row its controls, each at its left edge, a number of twips below
// the row's top. A row added to a table moves every row below it by its
// height, and the window grows by as much; nothing else needs to change.
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace lexor {

struct control_place {
  QString name;  // the control's object name
  int left = 0;
  int below_row_top = 0;
  int width = 0;
  int height = 0;
};

struct layout_row {
  QString name;  // what the row holds, for the code that reads the table
  int height = 0;
  std::vector<control_place> controls;
};

class layout_table {
 public:
  // `width` is the width of the window's client area; its height is the sum
  // of the rows' heights.
  layout_table(int width, std::vector<layout_row> rows);

  // The control's place in pixels, as twips_rect rounds it; a name that the
  // table does not hold is a fault of the program and gives an empty rectangle.
  QRect place(const QString& control) const;
  // The control's place in twips.
  QRect place_in_twips(const QString& control) const;
  // The top of the row of that name in twips; -1 for a name the table lacks.
  int row_top(const QString& row) const;
  // The client area in pixels and in twips.
  QSize size() const;
  QSize size_in_twips() const;
  // The names of every control of the table, from top to bottom.
  std::vector<QString> controls() const;

 private:
  const control_place* find(const QString& control, int& top) const;

  int width_;
  std::vector<layout_row> rows_;
};

}  // namespace lexor
