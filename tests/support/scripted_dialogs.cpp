/*
 * Records each dialog call in `shown` as a kind and a text, and answers questions and file dialogs
 * by popping the front of the scripted queues. Tests can then both steer the code under test and
 * inspect what it showed.
 */
#include "support/scripted_dialogs.h"

namespace zentar::test {

void TScripted_Dialogs::error(QWidget*, const QString& text) {
  shown.push_back({"error", text.toStdString()});
}

void TScripted_Dialogs::warning(QWidget*, const QString& text) {
  shown.push_back({"warning", text.toStdString()});
}

void TScripted_Dialogs::information(QWidget*, const QString& text) {
  shown.push_back({"information", text.toStdString()});
}

bool TScripted_Dialogs::confirm(QWidget*, const QString& text) {
  shown.push_back({"confirm", text.toStdString()});
  // The question is recorded before the answer is drawn, so an unanswered confirm still appears in
  // `shown`.
  if (answers.empty()) return false;
  const bool a = answers.front();
  answers.pop_front();
  return a;
}

QString TScripted_Dialogs::save_file_name(QWidget*, const QString& title, const QString& filter,
                                          const QString& folder) {
  // The title is recorded, not the filter; the filter and folder are kept separately and
  // overwritten by each call.
  shown.push_back({"save", title.toStdString()});
  last_filter = filter;
  last_folder = folder;
  if (file_names.empty()) return {};
  QString n = file_names.front();
  file_names.pop_front();
  return n;
}

QString TScripted_Dialogs::open_file_name(QWidget* parent, const QString& title,
                                          const QString& filter, const QString& folder) {
  // Open reuses the save path and then relabels its record, so it also consumes `file_names` and
  // updates `last_filter` and `last_folder`.
  const QString name = save_file_name(parent, title, filter, folder);
  shown.back().kind = "open";
  return name;
}

std::vector<std::string> TScripted_Dialogs::Errors() const {
  std::vector<std::string> r;
  for (const auto& s : shown)
    if (s.kind == "error") r.push_back(s.text);
  return r;
}

} // namespace zentar::test
