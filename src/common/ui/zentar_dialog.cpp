#include "common/ui/zentar_dialog.h"

#include "app/app_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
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

// What Fit_Texts keeps on a control whose text it cut short.
const char* const Full_Text_Key = "zentar_full_text";
const char* const Shown_Text_Key = "zentar_shown_text";
const char* const Hint_Key = "zentar_hint";
const char* const Shown_Hint_Key = "zentar_shown_hint";
const char* const Pages_Watched_Key = "zentar_pages_watched";
constexpr int Edge_Margin = 4; // kept free between a label sized to its text and its parent's edge

QString Text_Of(const QWidget* w) {
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  return {};
}

void Set_Text_Of(QWidget* w, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(text);
}

// The controls whose text Fit_Texts looks after: plain-text labels and check
// boxes (picture buttons draw their own captions short).
bool Fitted(const QWidget* w) {
  if (const auto* l = qobject_cast<const QLabel*>(w))
    return !l->wordWrap() && l->pixmap().isNull() &&
           (l->textFormat() == Qt::PlainText ||
            (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text())));
  return qobject_cast<const QCheckBox*>(w) != nullptr;
}

void Fit_Text(QWidget* w) {
  // The text and hint as last set by the window, not as last cut short.
  const QString shown = Text_Of(w);
  const bool ours =
      w->property(Shown_Text_Key).toString() == shown && w->property(Full_Text_Key).isValid();
  const QString full = ours ? w->property(Full_Text_Key).toString() : shown;
  const QString hint =
      w->toolTip() == w->property(Shown_Hint_Key).toString() && w->property(Hint_Key).isValid()
          ? w->property(Hint_Key).toString()
          : w->toolTip();
  if (full != shown) Set_Text_Of(w, full);
  if (w->toolTip() != hint) w->setToolTip(hint);
  w->setProperty(Full_Text_Key, QVariant());
  w->setProperty(Hint_Key, QVariant());
  if (full.isEmpty()) return;
  // A label wider than its parent has room for ends at the parent's edge.
  if (qobject_cast<QLabel*>(w) && w->parentWidget()) {
    const int edge = w->parentWidget()->width() - Edge_Margin;
    if (w->geometry().right() >= edge) w->resize(std::max(0, edge - w->x()), w->height());
  }
  const int room = Text_Room(w);
  const QFontMetrics fm = w->fontMetrics();
  if (fm.horizontalAdvance(full) <= room) return;
  const QString cut = fm.elidedText(full, Qt::ElideRight, std::max(0, room));
  Set_Text_Of(w, cut);
  const QString tip = hint.isEmpty() ? full : full + QLatin1Char('\n') + hint;
  w->setToolTip(tip);
  w->setProperty(Full_Text_Key, full);
  w->setProperty(Shown_Text_Key, cut);
  w->setProperty(Hint_Key, hint);
  w->setProperty(Shown_Hint_Key, tip);
}

} // namespace

int Text_Room(const QWidget* w) {
  if (const auto* l = qobject_cast<const QLabel*>(w))
    return l->contentsRect().width() - std::max(0, l->indent()) - 2 * l->margin();
  if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(c);
    opt.text = c->text();
    return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c).width() - 2;
  }
  return w->width();
}

void Fit_Texts(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (Fitted(w) && w->isVisibleTo(window)) Fit_Text(w);
    // The controls of a page not shown yet are fitted when it is shown.
    auto* pages = qobject_cast<QTabWidget*>(w);
    if (pages && !pages->property(Pages_Watched_Key).isValid()) {
      pages->setProperty(Pages_Watched_Key, true);
      QObject::connect(pages, &QTabWidget::currentChanged, pages, [pages] {
        if (QWidget* page = pages->currentWidget()) Fit_Texts(page);
      });
    }
  }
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

int TLb_Button::Text_Room() const {
  int room = width() - 2 - padding_ - padding_;
  if (!icon().isNull()) room -= iconSize().width() + Lb_Glyph_Gap;
  return room;
}

bool TLb_Button::Is_Elided() const {
  return !text().isEmpty() &&
         fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&'))) > Text_Room();
}

bool TLb_Button::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && Is_Elided()) {
    // The whole caption, then the hint.
    const QString caption = QString(text()).remove(QLatin1Char('&'));
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       toolTip().isEmpty() ? caption : caption + QLatin1Char('\n') + toolTip(),
                       this);
    return true;
  }
  return QPushButton::event(event);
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
    const QString caption = Is_Elided()
                                ? fontMetrics().elidedText(QString(text()).remove(QLatin1Char('&')),
                                                           Qt::ElideRight, Text_Room())
                                : text();
    p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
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
  if (!event->spontaneous()) {
    Fit_Texts(this);
    Focus_First_Input();
  }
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
