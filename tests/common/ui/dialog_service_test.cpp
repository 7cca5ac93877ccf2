// The real message boxes: laid out by the box itself, then placed over the
// window they belong to.
#include "common/ui/dialog_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zentar;

namespace {

// Centres of the box and of its window while the box is shown; the box is then
// answered so that the call returns.
struct TShown {
  QPoint box, window;
  bool seen = false;
};

TShown Show_And_Read(QWidget& window, const QString& text, bool question) {
  TShown shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown.seen = true;
    shown.box = box->frameGeometry().center();
    shown.window = window.frameGeometry().center();
    box->done(QMessageBox::No);
  });
  TReal_Dialog_Service dialogs;
  if (question)
    dialogs.confirm(&window, text);
  else
    dialogs.error(&window, text);
  return shown;
}

TEST(Dialog_Service, A_Message_Box_Opens_Centred_On_Its_Window_Whatever_Its_Text) {
  QWidget window;
  window.setGeometry(40, 30, 700, 500);
  window.show();
  const QString path = QStringLiteral("/tmp/zentar/PROJECTS/a project with a long name/ParGen.xml");
  const struct {
    QString text;
    bool question;
  } cases[] = {
      {QStringLiteral("discard the changes?"), true},
      // A text wider than a box may grow is wrapped by the box when it shows.
      {QStringLiteral("The file was not written.\n") + path +
           ": this is the project's table file " + path +
           "; an output never replaces it, choose another file",
       false},
  };
  for (const auto& c : cases) {
    const TShown shown = Show_And_Read(window, c.text, c.question);
    ASSERT_TRUE(shown.seen) << c.text.toStdString();
    EXPECT_LE(std::abs(shown.box.x() - shown.window.x()), 2) << c.text.toStdString();
    EXPECT_LE(std::abs(shown.box.y() - shown.window.y()), 2) << c.text.toStdString();
  }
}

} // namespace
