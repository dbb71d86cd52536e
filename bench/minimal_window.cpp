// The yardstick of the start-up benchmark: a minimal Qt Widgets window, a
// menu bar and two text boxes, that reports its first paint as lexor does.
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QWidget>

#include "ui/first_paint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Игра"))->addAction(QStringLiteral("Новая игра"));
  window.menuBar()->addMenu(QStringLiteral("Помощь"))->addAction(QStringLiteral("Правила"));
  auto* area = new QWidget(&window);
  auto* row = new QHBoxLayout(area);
  row->addWidget(new QPlainTextEdit(area));
  row->addWidget(new QPlainTextEdit(area));
  window.setCentralWidget(area);
  window.show();
  lexor::report_first_paint_if_asked(&window);
  return QApplication::exec();
}
