// The common look: the picture buttons every window uses and the sizing of
// labels to their texts.
#include "common/ui/zentar_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <gtest/gtest.h>

using namespace zentar;

namespace {

// Each check grabs the button into a fresh image and reads one pixel, so every call of face or
// border repaints with whatever state was set just before it.
TEST(Lb_Button, Draws_Its_Face_Border_And_States) {
  QWidget window;
  TLb_Button b(&window, QStringLiteral("Save"));
  // The fixed geometry keeps the sampled points known: face reads pixel 105, 14, five pixels in
  // from the right edge at half of 28, clear of the caption, and border reads the top-left corner.
  b.setGeometry(0, 0, 110, 28);
  // The face right of the caption, and the border.
  const auto face = [&] { return b.grab().toImage().pixelColor(b.width() - 5, b.height() / 2); };
  const auto border = [&] { return b.grab().toImage().pixelColor(0, 0); };
  EXPECT_EQ(face(), QColor(0xF8, 0xF7, 0xED));
  EXPECT_EQ(border(), QColor(0xC0, 0xC0, 0xC0));
  // Setting the attribute directly gives the hot face without moving a real pointer or sending
  // events.
  b.setAttribute(Qt::WA_UnderMouse); // the pointer over it
  EXPECT_EQ(face(), QColor(0xFF, 0xFF, 0x80));
  // The hover attribute is still set here, so the pressed colour shows that being down wins over
  // hover.
  b.setDown(true);
  EXPECT_EQ(face(), QColor(0xFF, 0x80, 0x00));
  b.setDown(false);
  // Down is cleared first, so only hover and disabled remain; the hover attribute is still set
  // when the plain face comes back.
  b.setEnabled(false); // a disabled button is not hot-tracked
  EXPECT_EQ(face(), QColor(0xF8, 0xF7, 0xED));
}

TEST(Lb_Button, Every_Glyph_Of_The_Windows_Is_Drawn_At_Its_Sizes) {
  const QStyle::StandardPixmap glyphs[] = {QStyle::SP_MessageBoxInformation,
                                           QStyle::SP_FileDialogDetailedView,
                                           QStyle::SP_DialogCloseButton,
                                           QStyle::SP_FileIcon,
                                           QStyle::SP_DialogOpenButton,
                                           QStyle::SP_ComputerIcon,
                                           QStyle::SP_DirIcon,
                                           QStyle::SP_FileDialogListView,
                                           QStyle::SP_ArrowDown,
                                           QStyle::SP_ArrowUp,
                                           QStyle::SP_ArrowLeft,
                                           QStyle::SP_ArrowRight,
                                           QStyle::SP_DialogSaveButton,
                                           QStyle::SP_DriveNetIcon,
                                           QStyle::SP_DialogApplyButton,
                                           QStyle::SP_DialogCancelButton,
                                           QStyle::SP_DialogOkButton,
                                           QStyle::SP_TrashIcon,
                                           QStyle::SP_FileDialogNewFolder,
                                           QStyle::SP_BrowserReload};
  // A fresh button without a parent is made for each glyph, so no icon carries over from the glyph
  // before.
  for (const QStyle::StandardPixmap glyph : glyphs) {
    TLb_Button b(nullptr);
    b.Set_Glyph(glyph);
    for (const int size : {14, 16, 24, 32}) {
      // The requested size is a ceiling: a pixmap smaller than asked passes, one wider or taller
      // than asked fails, for each size from 14 up to 32.
      const QPixmap p = b.icon().pixmap(QSize(size, size));
      ASSERT_FALSE(p.isNull()) << glyph << " at " << size;
      EXPECT_LE(std::max(p.width(), p.height()), size) << glyph << " at " << size;
      // Not a blank square: some pixel is drawn.
      const QImage image = p.toImage();
      // The scan stops at the first pixel whose alpha is above zero; a wholly transparent pixmap
      // leaves drawn false.
      bool drawn = false;
      for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
          drawn = image.pixelColor(x, y).alpha() > 0;
      EXPECT_TRUE(drawn) << glyph << " at " << size;
    }
  }
}

TEST(Fit_To_Text, Sizes_A_Label_When_Its_Window_Is_Shown_And_At_Once_While_Shown) {
  QWidget window;
  window.resize(400, 100);
  auto* label = new QLabel(&window);
  label->setGeometry(8, 8, 10, 10);
  label->setText(QStringLiteral("A caption much wider than ten pixels"));
  // The window is still hidden, so this call leaves the 10 by 10 geometry as it is.
  Fit_To_Text(label);
  EXPECT_EQ(label->width(), 10); // measured when it is shown, not before
  window.show();
  // Showing the window gives the label its text's size hint, while the position set before is
  // kept.
  EXPECT_EQ(label->size(), label->sizeHint());
  EXPECT_EQ(label->pos(), QPoint(8, 8));
  label->setText(QStringLiteral("Short"));
  // Once the window is shown, a second call resizes at once, so the label also shrinks to fit the
  // shorter text.
  Fit_To_Text(label);
  EXPECT_EQ(label->size(), label->sizeHint());
}

} // namespace
