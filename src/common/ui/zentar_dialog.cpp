#include "common/ui/zentar_dialog.h"

#include "app/app_state.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace zentar {

QString QTxt(int index) { return Q(Txt(index)); }

QFont Verdana_Font(int point_size, bool bold) {
  QFont f(QStringLiteral("Verdana"), point_size, bold ? QFont::Bold : QFont::Normal);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

QFont Verdana_Pixel_Font(int pixel_size, bool bold) {
  QFont f(QStringLiteral("Verdana"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixel_size);
  f.setBold(bold);
  return f;
}

QFont Tahoma_Pixel_Font(int pixel_size, bool bold) {
  QFont f(QStringLiteral("Tahoma"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixel_size);
  f.setBold(bold);
  return f;
}

void Set_Text_Colour(QWidget* w, QRgb colour) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, QColor(colour));
  w->setPalette(pal);
}

namespace {

// Sizes the widgets it watches when they are shown, once.
class TFit_When_Shown : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      static_cast<QWidget*>(watched)->adjustSize();
    }
    return false;
  }
};

} // namespace

void Fit_To_Text(QWidget* w) {
  if (w->window()->isVisible()) {
    w->adjustSize();
    return;
  }
  static TFit_When_Shown* const fitter = new TFit_When_Shown;
  w->installEventFilter(fitter);
}

namespace {

constexpr QRgb Lb_Face = qRgb(0xF8, 0xF7, 0xED);
constexpr QRgb Lb_Hot = qRgb(0xFF, 0xFF, 0x80);
constexpr QRgb Lb_Down = qRgb(0xFF, 0x80, 0x00);
constexpr QRgb Lb_Border = qRgb(0xC0, 0xC0, 0xC0);
constexpr QRgb Lb_Focus_Border = qRgb(0x80, 0x80, 0x80);
constexpr QRgb Lb_Text = qRgb(0x40, 0x40, 0x40);
constexpr QRgb Lb_Disabled_Text = qRgb(0xA0, 0xA0, 0xA0);
constexpr int Lb_Glyph_Gap = 4; // between the glyph and the caption
constexpr int Lb_Vertical_Margin = 4;

} // namespace

TLb_Button::TLb_Button(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover); // repainted as the pointer enters and leaves
}

QSize TLb_Button::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  const bool glyph = !icon().isNull();
  const int text_width = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
  int w = 2 + padding_ + (glyph ? iconSize().width() : 0) + text_width + padding_;
  if (glyph && text_width > 0) w += Lb_Glyph_Gap;
  const int h = 2 + 2 * Lb_Vertical_Margin + std::max(fm.height(), glyph ? iconSize().height() : 0);
  return {w, h};
}

void TLb_Button::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const bool hot = testAttribute(Qt::WA_UnderMouse) && isEnabled();
  p.fillRect(r, QColor(isDown() ? Lb_Down : hot ? Lb_Hot : Lb_Face));
  p.setPen(QColor(hasFocus() ? Lb_Focus_Border : Lb_Border));
  p.drawRect(r.adjusted(0, 0, -1, -1));

  QRect content = r.adjusted(1 + padding_, 1, -1, -1);
  if (!icon().isNull()) {
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatio(), mode);
    const QSize shown = glyph.deviceIndependentSize().toSize();
    // A glyph without caption stands in the middle of the button.
    const int x = text().isEmpty() ? r.x() + (r.width() - shown.width()) / 2 : content.x();
    p.drawPixmap(x, r.y() + (r.height() - shown.height()) / 2, glyph);
    content.setLeft(content.left() + shown.width() + Lb_Glyph_Gap);
  }
  if (!text().isEmpty()) {
    p.setPen(QColor(!isEnabled() && grey_when_disabled_ ? Lb_Disabled_Text : Lb_Text));
    p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
  }
}

namespace {

// The style's own picture files, by standard picture: each comes in several
// sizes, and the style would decode every size of a picture (up to 128 px)
// when asked for it. Reading only the one size to be drawn keeps the first
// drawing of a window short.
const char* Style_Picture_Name(int standard_pixmap) {
  switch (standard_pixmap) {
  case QStyle::SP_FileIcon:
    return "file";
  case QStyle::SP_DirIcon:
    return "dirclosed";
  case QStyle::SP_ComputerIcon:
    return "computer";
  case QStyle::SP_DriveNetIcon:
    return "networkdrive";
  case QStyle::SP_TrashIcon:
    return "trash";
  case QStyle::SP_FileDialogNewFolder:
    return "newdirectory";
  case QStyle::SP_FileDialogDetailedView:
    return "viewdetailed";
  case QStyle::SP_FileDialogListView:
    return "viewlist";
  case QStyle::SP_DialogOkButton:
    return "standardbutton-ok";
  case QStyle::SP_DialogCancelButton:
    return "standardbutton-cancel";
  case QStyle::SP_DialogApplyButton:
    return "standardbutton-apply";
  case QStyle::SP_DialogCloseButton:
    return "standardbutton-close";
  case QStyle::SP_DialogOpenButton:
    return "standardbutton-open";
  case QStyle::SP_DialogSaveButton:
    return "standardbutton-save";
  case QStyle::SP_BrowserReload:
    return "refresh";
  case QStyle::SP_ArrowUp:
    return "up";
  case QStyle::SP_ArrowDown:
    return "down";
  case QStyle::SP_ArrowLeft:
    return "left";
  case QStyle::SP_ArrowRight:
    return "right";
  default:
    return nullptr;
  }
}

// The picture file of the smallest size that covers `extent` pixels (the
// largest there is when none does); empty when the style has no such files.
QString Style_Picture_File(int standard_pixmap, int extent) {
  const char* name = Style_Picture_Name(standard_pixmap);
  if (!name) return {};
  QString largest;
  for (const int size : {16, 24, 32, 48, 64, 128}) {
    const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                             .arg(QLatin1String(name))
                             .arg(size);
    if (!QFile::exists(file)) continue;
    if (size >= extent) return file;
    largest = file;
  }
  return largest;
}

// A standard picture of the style, read when it is first drawn, in the size
// it is drawn at, once for the whole program. The windows that start hidden
// hold dozens of buttons: their pictures are read when they are first shown.
class TStandard_Icon_Engine : public QIconEngine {
public:
  explicit TStandard_Icon_Engine(int standard_pixmap) : standard_pixmap_(standard_pixmap) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Real(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real(size).pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real(size).actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real(QSize(16, 16)).availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new TStandard_Icon_Engine(*this); }

private:
  // The picture for drawing at `size`, for the application's style when it
  // is drawn (a style replaced meanwhile is never asked again, so no pointer
  // to it is kept).
  const QIcon& Real(const QSize& size) const {
    static std::map<std::tuple<const QStyle*, int, int>, QIcon> icons;
    const QStyle* style = QApplication::style();
    const int extent = std::max(size.width(), size.height());
    const auto key = std::make_tuple(style, standard_pixmap_, extent);
    auto it = icons.find(key);
    if (it == icons.end()) {
      const QString file = Style_Picture_File(standard_pixmap_, extent);
      QIcon icon;
      if (!file.isEmpty()) icon.addPixmap(QPixmap(file));
      if (icon.isNull()) // pictures the style draws or keeps elsewhere
        icon = style->standardIcon(static_cast<QStyle::StandardPixmap>(standard_pixmap_));
      it = icons.emplace(key, icon).first;
    }
    return it->second;
  }
  int standard_pixmap_;
};

} // namespace

void TLb_Button::Set_Glyph(int standard_pixmap) {
  setIcon(QIcon(new TStandard_Icon_Engine(standard_pixmap)));
}

void Apply_Window_Look(QWidget* window, Qt::WindowType type) {
  window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  window->setAutoFillBackground(true);
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, QColor(248, 247, 237));
  window->setPalette(pal);
  window->setFont(Verdana_Font(8));
}

TZentar_Dialog::TZentar_Dialog(TDialog_Service& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
  Apply_Window_Look(this, Qt::Dialog);
}

void TZentar_Dialog::Make_Title_Panel() {
  P_Title = new QFrame(this);
  P_Title->setObjectName(QStringLiteral("P_Title"));
  P_Title->setAutoFillBackground(true);
  L_SW_Code = new QLabel(P_Title);
  L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
  L_SW_Code->setFont(Verdana_Pixel_Font(32));
  Set_Text_Colour(L_SW_Code, Grey_Text);
  L_SW_Code->move(16, 8);
  L_SW_Code->setText(Q(App_State.SW_Code));
  Fit_To_Text(L_SW_Code);
  L_SW_Desc = new QLabel(P_Title);
  L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
  L_SW_Desc->setFont(Verdana_Pixel_Font(11, true));
  Set_Text_Colour(L_SW_Desc, Grey_Text);
  L_SW_Desc->move(16, 42);
}

void TZentar_Dialog::Make_Button_Panel() {
  P_Button = new QFrame(this);
  P_Button->setObjectName(QStringLiteral("P_Button"));
  P_Button->setAutoFillBackground(true);
  P_Button->setFont(Verdana_Pixel_Font(11));
}

void TZentar_Dialog::Set_Client_Size(int width, int height, bool fixed) {
  if (fixed)
    setFixedSize(width, height);
  else
    resize(width, height);
}

void TZentar_Dialog::Set_Growing_Client_Size(int width, int height) {
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  setMinimumSize(width, height);
  resize(width, height);
}

void TZentar_Dialog::Focus_First_Input() {
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) &&
        w->window() == this) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

void TZentar_Dialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Place_Panels();
}

void TZentar_Dialog::Place_Panels() {
  const int w = width(), h = height();
  int top = 0, bottom = h;
  if (P_Title) {
    P_Title->setGeometry(0, 0, w, Title_Panel_Height);
    top = Title_Panel_Height;
  }
  if (P_Button) {
    P_Button->setGeometry(0, h - Button_Panel_Height, w, Button_Panel_Height);
    bottom = h - Button_Panel_Height;
  }
  Layout_Client(QRect(0, top, w, bottom - top));
}

void Centre_On_Screen(QWidget* window) {
  if (const QScreen* screen = QApplication::primaryScreen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
}

void Centre_Over(QWidget* window, const QWidget* over) {
  const QWidget* target = over ? over->window() : nullptr;
  if (!target || !target->isVisible()) {
    Centre_On_Screen(window);
    return;
  }
  QRect frame = window->frameGeometry();
  frame.moveCenter(target->frameGeometry().center());
  // Kept on the screen of the window it belongs to.
  if (const QScreen* screen = target->screen()) {
    const QRect room = screen->availableGeometry();
    frame.moveLeft(std::clamp(frame.left(), room.left(),
                              std::max(room.left(), room.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), room.top(),
                             std::max(room.top(), room.bottom() - frame.height() + 1)));
  }
  window->move(frame.topLeft());
}

void TZentar_Dialog::Error_When_Shown(const QString& text) {
  if (isVisible()) {
    dialogs_.error(this, text);
    return;
  }
  pending_errors_.push_back(text);
}

void TZentar_Dialog::Show_Pending_Messages() {
  const QStringList errors = std::exchange(pending_errors_, {});
  for (const QString& e : errors)
    dialogs_.error(this, e);
}

void TZentar_Dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every showing starts at the first input, not at the control that had the
  // focus when the window was last closed.
  if (!event->spontaneous()) Focus_First_Input();
  // After the window is mapped and drawn, from the event loop of its showing.
  if (!pending_errors_.isEmpty())
    QTimer::singleShot(0, this, &TZentar_Dialog::Show_Pending_Messages);
}

int TZentar_Dialog::Show_Modal() {
  FormShow();
  // Placed before it is mapped, so that it appears centred at once rather
  // than being moved once on screen.
  Centre_On_Screen(this);
  return exec();
}

} // namespace zentar
