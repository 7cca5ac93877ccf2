// The yardstick of the start-up benchmark: a Qt Widgets program that shows
// one window with one label and ends as soon as it is shown.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(694, 528);
  QLabel label(QStringLiteral("CF44K10"), &window);
  label.move(16, 8);
  window.show();
  QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
  return QApplication::exec();
}
