/*
 * Builds the About dialog: a drawn 81 by 81 picture, a column of caption labels with value labels
 * beside them, a blue underlined link label and an OK button. The constructor creates the widgets
 * at fixed positions and leaves the value labels empty. FormShow fills in the values, draws the
 * picture once and resizes every label to its text. Clicking the picture or the link calls
 * Label4Click, which passes Home_Page_Url() to open_url.
 */
#include "app/ui/TFAbout.h"

#include "app/app_state.h"
#include "app/version_check.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QUrl>

namespace zentar {

namespace {

// Client area size, passed to Set_Client_Size both at construction and after each showing.
constexpr int Client_Width = 425;
constexpr int Client_Height = 148;

// The picture of the box: the software code on a grey plate.
QPixmap About_Picture() {
  // The size matches Image2's 81 by 81 geometry, so setScaledContents does not stretch it.
  QPixmap picture(81, 81);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient plate(0, 0, 0, 81);
  plate.setColorAt(0, QColor(236, 236, 230));
  plate.setColorAt(1, QColor(176, 176, 168));
  p.setPen(QPen(QColor(128, 128, 128), 2));
  p.setBrush(plate);
  // Inset by 2 px so that the 2 px outline and the rounded corners stay inside the pixmap.
  p.drawRoundedRect(QRectF(2, 2, 77, 77), 10, 10);
  p.setPen(QColor(72, 72, 72));
  p.setFont(Verdana_Pixel_Font(30, true));
  p.drawText(QRect(0, 6, 81, 44), Qt::AlignCenter, QStringLiteral("Z"));
  p.setFont(Verdana_Pixel_Font(11, true));
  p.drawText(QRect(0, 48, 81, 22), Qt::AlignCenter, QStringLiteral("CF44K10"));
  return picture;
}

} // namespace

TFAbout::TFAbout(TDialog_Service& dialogs, QWidget* parent) : TZentar_Dialog(dialogs, parent) {
  setObjectName(QStringLiteral("FAbout"));
  // The default opener is the desktop's browser; tests replace it, which is why every click goes
  // through this member.
  open_url = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
  setWindowTitle(QStringLiteral("About"));

  Image2 = new TClick_Label(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(32, 24, 81, 81);
  Image2->setScaledContents(true);
  Image2->setCursor(Qt::PointingHandCursor);
  // The picture works as a second link to the same page as Label4.
  connect(Image2, &TClick_Label::clicked, this, [this] { Label4Click(); });

  auto label = [this](const char* name, int left, int top, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->move(left, top);
    return l;
  };
  Label1 = label("Label1", 128, 24, QStringLiteral("Software Zentar "));
  Label1->setFont(Verdana_Pixel_Font(13, true));
  Label2 = label("Label2", 128, 39, QString());
  Label6 = label("Label6", 128, 62, QStringLiteral("Software Code : "));
  Label9 = label("Label9", 240, 62, QString());
  Label3 = label("Label3", 128, 77, QStringLiteral("Version :"));
  Label10 = label("Label10", 240, 77, QString());
  Label8 = label("Label8", 128, 93, QStringLiteral("Document Code :"));
  Label12 = label("Label12", 240, 93, QString());

  // The link shows Maker_Web_Host as its text, while the page opened on a click comes from
  // Home_Page_Url().
  Label4 = new TClick_Label(QString::fromLatin1(Maker_Web_Host), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->move(316, 131);
  Set_Text_Colour(Label4, qRgb(0, 0, 0xFF));
  QFont link_font = Label4->font();
  link_font.setUnderline(true);
  Label4->setFont(link_font);
  Label4->setCursor(Qt::PointingHandCursor);
  connect(Label4, &TClick_Label::clicked, this, [this] { Label4Click(); });

  LbButton1 = new TLb_Button(this, QStringLiteral("OK"));
  LbButton1->setObjectName(QStringLiteral("LbButton1"));
  LbButton1->setGeometry(32, 115, 81, 22);
  LbButton1->Set_Glyph(QStyle::SP_DialogOkButton);
  LbButton1->setIconSize(QSize(14, 14));
  LbButton1->setAutoDefault(false);
  connect(LbButton1, &QPushButton::clicked, this, [this] { accept(); });

  Set_Client_Size(Client_Width, Client_Height, true);
}

void TFAbout::FormShow() {
  // Drawn and measured at the first showing, not at start-up.
  if (Image2->pixmap().isNull()) Image2->setPixmap(About_Picture());
  // Each pair couples a value label with its text; setting them here means App_State.SW_Desc is
  // read when the box is shown, not when it is built.
  for (const auto& [l, text] :
       {std::pair{Label2, Q(App_State.SW_Desc)}, std::pair{Label9, QStringLiteral("CF44K10")},
        std::pair{Label10, QString::fromLatin1(Own_Version)},
        std::pair{Label12, QStringLiteral("DC44K10")}})
    l->setText(text);
  // Label4 is cast so that the braced list holds a single pointer type; each label is resized to
  // its newly set text before the client size is set again.
  for (QLabel* l : {Label1, Label2, Label6, Label9, Label3, Label10, Label8, Label12,
                    static_cast<QLabel*>(Label4)})
    l->adjustSize();
  Set_Client_Size(Client_Width, Client_Height, true);
}

// Home_Page_Url() is read anew at each click.
void TFAbout::Label4Click() { open_url(Q(Home_Page_Url())); }

} // namespace zentar
