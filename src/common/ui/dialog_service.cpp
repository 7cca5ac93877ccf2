#include "common/ui/dialog_service.h"

#include "common/ui/zentar_dialog.h"

#include <QFileDialog>
#include <QMessageBox>

namespace zentar {

namespace {

// A message box sets its own final size when it is shown (a long text is
// wrapped then), so it is centred over its window after that and before it is
// mapped: it appears in its place at once, over the window it belongs to.
class TCentred_Box : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    Centre_Over(this, parentWidget());
  }
};

QMessageBox::StandardButton Show_Box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button) {
  TCentred_Box box(icon, title, text, buttons, parent);
  box.setDefaultButton(default_button);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void TReal_Dialog_Service::error(QWidget* parent, const QString& text) {
  Show_Box(parent, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
           QMessageBox::Ok);
}

void TReal_Dialog_Service::warning(QWidget* parent, const QString& text) {
  Show_Box(parent, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok,
           QMessageBox::Ok);
}

void TReal_Dialog_Service::information(QWidget* parent, const QString& text) {
  Show_Box(parent, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
           QMessageBox::Ok);
}

bool TReal_Dialog_Service::confirm(QWidget* parent, const QString& text) {
  return Show_Box(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString TReal_Dialog_Service::save_file_name(QWidget* parent, const QString& title,
                                             const QString& filter, const QString& folder) {
  // The callers ask their own overwrite question.
  return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

QString TReal_Dialog_Service::open_file_name(QWidget* parent, const QString& title,
                                             const QString& filter, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

} // namespace zentar
