#pragma once
// The common look of every window: background RGB(248,247,237), single border
// with only a close box, centred on the screen, a title panel `P_Title` (69 px)
// with `L_SW_Code` and `L_SW_Desc`, and a button panel `P_Button` (40 px).
#include "common/ui/dialog_service.h"

#include <QDialog>
#include <QPushButton>
#include <QRgb>
#include <QStringList>
#include <string>

class QLabel;
class QFrame;

namespace zentar {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
// Text N of the interface text table as a QString.
QString QTxt(int index);

// Flat picture button with a glyph and a left-aligned caption, hot-tracked in
// yellow and drawn orange while pressed. It draws itself: a style sheet would
// be parsed for every button of every window at start-up.
class TLb_Button : public QPushButton {
  Q_OBJECT
public:
  explicit TLb_Button(QWidget* parent, const QString& caption = QString());
  // Sets a standard glyph of the platform style.
  void Set_Glyph(int standard_pixmap);
  // Space between the left border and the glyph (6 px unless set).
  void Set_Padding(int left) {
    padding_ = left;
    update();
  }
  // Draws the caption grey while the button is disabled.
  void Set_Grey_When_Disabled(bool grey) {
    grey_when_disabled_ = grey;
    update();
  }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // The width the caption is drawn within; a longer caption is cut short
  // with "…" and shown whole in the hint.
  int Text_Room() const;
  bool Is_Elided() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

private:
  int padding_ = 6;
  bool grey_when_disabled_ = false;
};

// Sizes a label or check box to its text: at once while its window is on
// screen, otherwise when it is next shown (measuring a text loads its font,
// which a window that is never opened does not need).
void Fit_To_Text(QWidget* w);

// Makes every label and check box of `window` show its text whole where it
// can: a label sized to its text is kept inside its parent; a text that still
// does not fit its control is cut short with "…" and shown whole in the
// control's hint (before the hint it has). Runs when a window is shown and
// after its texts change while it is on screen.
void Fit_Texts(QWidget* window);
// The width a label or check box has for its text.
int Text_Room(const QWidget* w);

// Text colour of a label or frame line (the palette's window text).
void Set_Text_Colour(QWidget* w, QRgb colour);
inline constexpr QRgb Grey_Text = qRgb(0x80, 0x80, 0x80);
inline constexpr QRgb Silver = qRgb(0xC0, 0xC0, 0xC0);

inline constexpr int Title_Panel_Height = 69;
inline constexpr int Button_Panel_Height = 40;

class TZentar_Dialog : public QDialog {
  Q_OBJECT
public:
  TZentar_Dialog(TDialog_Service& dialogs, QWidget* parent = nullptr);

  // Copies the interface texts into the controls.
  virtual void Set_Lang() {}
  // Runs every time the window is shown.
  virtual void FormShow() {}
  // FormShow, then the window modally; the dialog's result.
  int Show_Modal();

  // An error box over this window: at once while it is on screen, otherwise
  // as soon as it has been shown (messages found while a window is being
  // prepared appear over it, not before it).
  void Error_When_Shown(const QString& text);
  // Shows the boxes kept for the window's showing.
  void Show_Pending_Messages();
  // Forgets them (a new showing begins).
  void Drop_Pending_Messages() { pending_errors_.clear(); }

  QFrame* P_Title = nullptr;
  QLabel* L_SW_Code = nullptr;
  QLabel* L_SW_Desc = nullptr;
  QFrame* P_Button = nullptr;

protected:
  // Builds the title panel; `L_SW_Code` shows the software code.
  void Make_Title_Panel();
  void Make_Button_Panel();
  // Client size; `fixed` freezes it (single border, no resize).
  void Set_Client_Size(int width, int height, bool fixed);
  // Client size of a window the user may enlarge and maximise: the size given
  // is the first and the smallest. A size chosen by the user is kept from one
  // showing to the next.
  void Set_Growing_Client_Size(int width, int height);
  // Gives the keyboard focus to the window's first input; runs every time
  // the window is shown. By default the first control of the tab chain that
  // takes the focus from the keyboard.
  virtual void Focus_First_Input();
  // Places the area between the panels; called on every resize.
  virtual void Layout_Client(const QRect& area) { (void)area; }
  // Places the panels and the area between them for the current size, as a
  // resize does (a window whose size changes while hidden calls it at once).
  void Place_Panels();
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

  TDialog_Service& dialogs_;

private:
  QStringList pending_errors_;
};

// Background RGB(248,247,237), Verdana 8 pt, single border with only a close box.
void Apply_Window_Look(QWidget* window, Qt::WindowType type);

// Moves a top-level window to the centre of the screen.
void Centre_On_Screen(QWidget* window);
// Moves a top-level window to the centre of the window of `over` while that
// is on screen, otherwise to the centre of the screen.
void Centre_Over(QWidget* window, const QWidget* over);

// Fonts of the windows; the platform's font stands in when Verdana or Tahoma is missing.
QFont Verdana_Font(int point_size, bool bold = false);
QFont Verdana_Pixel_Font(int pixel_size, bool bold = false);
QFont Tahoma_Pixel_Font(int pixel_size, bool bold = false);

} // namespace zentar
