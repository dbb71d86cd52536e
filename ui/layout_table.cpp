/*
 * Turns a layout given as rows of controls into positions and sizes, in twips or converted by the
 * functions of ui/twips.h. Rows lie one under another, so a row's top is the sum of the heights
 * before it.
 */
#include "ui/layout_table.h"

#include <utility>

#include "ui/twips.h"

namespace lexor {

layout_table::layout_table(int width, std::vector<layout_row> rows) : width_(width), rows_(std::move(rows)) {}

// Sets top to the top of the control's row. An unknown name stops a debug build; otherwise it
// gives null, which the callers turn into an empty rectangle. The pointer leads into rows_.
const control_place* layout_table::find(const QString& control, int& top) const {
  top = 0;
  for (const layout_row& row : rows_) {
    for (const control_place& c : row.controls)
      if (c.name == control) return &c;
    top += row.height;
  }
  Q_ASSERT_X(false, "layout_table", qPrintable(QStringLiteral("no control ") + control));
  return nullptr;
}

QRect layout_table::place_in_twips(const QString& control) const {
  int top = 0;
  const control_place* c = find(control, top);
  if (!c) return {};
  return {c->left, top + c->below_row_top, c->width, c->height};
}

QRect layout_table::place(const QString& control) const {
  int top = 0;
  const control_place* c = find(control, top);
  if (!c) return {};
  return twips_rect(c->left, top + c->below_row_top, c->width, c->height);
}

// An unknown row gives -1, since 0 is the first row's top.
int layout_table::row_top(const QString& row) const {
  int top = 0;
  for (const layout_row& r : rows_) {
    if (r.name == row) return top;
    top += r.height;
  }
  return -1;
}

QSize layout_table::size_in_twips() const {
  int height = 0;
  for (const layout_row& row : rows_) height += row.height;
  return {width_, height};
}

QSize layout_table::size() const {
  const QSize t = size_in_twips();
  return twips_size(t.width(), t.height());
}

std::vector<QString> layout_table::controls() const {
  std::vector<QString> names;
  for (const layout_row& row : rows_)
    for (const control_place& c : row.controls) names.push_back(c.name);
  return names;
}

}  // namespace lexor
