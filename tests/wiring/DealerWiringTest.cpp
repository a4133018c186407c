// The dealer contact window, opened by a click on the main window's logo, and the
// wiring-diagram viewer, opened from the main window's menu, with real files.

#include "tests/library/LibraryTestSupport.h"
#include "tests/library/WindowTestSupport.h"

#include "core/DealerSettings.h"
#include "tests/support/NoPermissionOverride.h"
#include "tests/support/Screenshots.h"
#include "wiring/DiagramView.h"
#include "wiring/Entries.h"
#include "wiring/WiringPdf.h"
#include "wiring/frmName.h"
#include "wiring/frmWiring.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPdfWriter>

namespace {

// A PDF drawn now: pages each with a large black frame and their number.
QByteArray makePdf(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this inner block so that both are destroyed before the
        // bytes are returned. Ending the painting finishes the PDF into the buffer; returned any
        // earlier, the bytes would hold an unfinished document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter p(&writer);
        for (int n = 1; n <= pages; ++n) {
            // The writer already starts on a first page, so newPage is called only between pages;
            // makePdf(2) therefore gives exactly two pages, each with its own number.
            if (n > 1)
                writer.newPage();
            // The frame is inset 100 units from each edge and drawn with a 40-wide black pen, so
            // it is large and dark enough for the grey-pixel counts in the viewer tests to find.
            const QRect r = p.viewport().adjusted(100, 100, -100, -100);
            p.setPen(QPen(Qt::black, 40));
            p.drawRect(r);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
            p.drawText(r, Qt::AlignCenter, QStringLiteral("Page %1").arg(n));
        }
    }
    return bytes;
}

// Adds nothing to LibraryTest; it groups the tests that work on PDF files in the test folder
// without opening the main window.
class WiringPdfTest : public LibraryTest {};

class DealerWiringTest : public LibraryWindowTest {
protected:
    // Keeps the base class's entries and then adds the wiring module's entries to the window, so
    // the wiring menu and the logo click are connected before a test uses them.
    void wireEntries(frmMain& w) override {
        LibraryWindowTest::wireEntries(w);
        Wiring::Wire_Entries(w);
    }
    // Writes a complete dealer file whose "Adv branding" line carries the given level, then reads
    // it back. Call it before openWired so the window opens with this dealer and branding.
    void writeDealer(int branding) {
        folder.writeLines(
            QStringLiteral("kvrDealer.cfg"),
            {"KAVRO TUNER KVR6 Dealer Settings", "", "Company Id(32): Fast Lane Motors",
             "Owner Name(24): Sam Spanner", "Phone Number: 011 555 0100",
             "Fax Number: 011 555 0101", "E-mail: shop@fastlane.example",
             "Web: www.fastlane.example", "", "No Tune y/n: n", "Branding y/n: y",
             "Adv branding: " + QString::number(branding), "",
             "Adv Branding: 0 = maker logo, 1 or 2 = dealer logo", "Port=1", "CommSpeed=100"});
        // Without this read, the settings read before the file was rewritten would stay in force
        // and the new branding level would not show.
        WtsGeneral::Read_Dealer_Settings();
    }
    // Gives the centre in the widget's own coordinates, which is what QTest::mouseClick takes as
    // its position.
    static QPoint centre(QWidget* w) { return w->rect().center(); }
};

} // namespace

TEST_F(WiringPdfTest, APdfMadeNowLoadsAndBadFilesAreNamedInPlainWords) {
    const QByteArray pdf = makePdf(2);
    folder.write(QStringLiteral("good.pdf"), pdf);
    // Half the bytes of a good PDF: the file starts like a PDF but its end is gone.
    folder.write(QStringLiteral("cut.pdf"), pdf.left(pdf.size() / 2));
    folder.write(QStringLiteral("empty.pdf"), QByteArray());
    // Ends with the PDF end mark but has no PDF header, so the loader must look further than the
    // last line.
    folder.write(QStringLiteral("text.pdf"), "These are no wiring diagrams.\n%%EOF\n");
    // A directory named like a PDF, to check that a non-file is told apart from a missing file.
    QDir(folder.path()).mkdir(QStringLiteral("folder.pdf"));
    QPdfDocument document;
    // An empty QString from Load_Pdf means success; any other value is the problem in words.
    EXPECT_EQ(Wiring::Load_Pdf(folder.file(QStringLiteral("good.pdf")), document), QString());
    EXPECT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 2);

    // Each pair is a file name and the words its problem text must contain, such as "damaged" for
    // the cut file.
    const std::vector<std::pair<const char*, const char*>> bad{{"missing.pdf", "missing"},
                                                               {"cut.pdf", "damaged"},
                                                               {"empty.pdf", "empty"},
                                                               {"text.pdf", "no PDF"},
                                                               {"folder.pdf", "non-file"}};
    for (const auto& [name, words] : bad) {
        const QString problem = Wiring::Load_Pdf(folder.file(QString::fromLatin1(name)), document);
        EXPECT_TRUE(problem.contains(QString::fromLatin1(words))) << name << ": " << problem;
        // The document held good.pdf's two pages before this loop, so a page count of 0 shows that
        // a failed load also empties the document and never leaves the old pages showing.
        EXPECT_EQ(document.pageCount(), 0) << name;
    }

    QFile locked(folder.file(QStringLiteral("good.pdf")));
    // Leaves only write permission, so the file exists and is a regular file but cannot be opened
    // for reading.
    ASSERT_TRUE(locked.setPermissions(QFile::WriteOwner));
    {
        NoPermissionOverride asAnyUser;
        ASSERT_TRUE(asAnyUser.active());
        // The whole text is compared: the system's reason follows "it cannot be read: ".
        EXPECT_EQ(Wiring::Load_Pdf(locked.fileName(), document),
                  QStringLiteral("it cannot be read: Permission denied"));
    }
    // Gives the owner read permission back once the block has ended the override.
    locked.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(WiringPdfTest, TheShippedDiagramsOpen) {
    // Copies the diagram file shipped with the program into the test folder and checks that it
    // loads with its two pages.
    folder.copyData(Wiring::WiringFile);
    QPdfDocument document;
    EXPECT_EQ(Wiring::Load_Pdf(folder.file(Wiring::WiringFile), document), QString());
    EXPECT_EQ(document.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        // Each page is rendered at a fixed 1123 by 794 size; a null image means the page could not
        // be drawn.
        const QImage image = document.render(page, QSize(1123, 794));
        EXPECT_FALSE(image.isNull()) << page;
        image.save(Screenshot_Path(QStringLiteral("wiring-shipped-%1.png").arg(page + 1)));
    }
}

TEST(WiringViewerSize, FollowsTheWindowAboveTheLowestHeight) {
    // From these cases the viewer is the window less 120 in width and 375 in height: 2000 by 1000
    // gives 1880 by 625. A height of 376 leaves 1, and 375 or less leaves no viewer at all.
    EXPECT_EQ(Wiring::Viewer_Size({2000, 1000}), QSize(1880, 625));
    EXPECT_EQ(Wiring::Viewer_Size({10935, 7920}), QSize(10815, 7545));
    EXPECT_EQ(Wiring::Viewer_Size({2000, 376}), QSize(1880, 1));
    EXPECT_EQ(Wiring::Viewer_Size({2000, 375}), std::nullopt);
    EXPECT_EQ(Wiring::Viewer_Size({2000, 0}), std::nullopt);
}

TEST_F(DealerWiringTest, TheViewerShowsTheDiagramsAndClosingShowsTheMainWindow) {
    // The file is written before the window opens, because the menu entry is off when no file is
    // there at start-up.
    folder.write(Wiring::WiringFile, makePdf(3));
    frmMain& w = openWired();
    ASSERT_TRUE(w.mnuWire->isEnabled());
    w.mnuWire->trigger();
    ASSERT_TRUE(FormInstance<frmWiring>::loaded());
    frmWiring& v = FormInstance<frmWiring>::get();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    // No dialog may appear on the way to a viewer that is working.
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("KVR6 - Wiring Diagrams   by Fast Lane Motors"));
    EXPECT_EQ(v.Pdf1->document(), v.Document);
    EXPECT_EQ(v.Document->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(v.Document->pageCount(), 3);
    // The viewer fills the window as the window's size gives it.
    const auto fills = [&v] {
        const QSize outer = v.frameGeometry().size();
        return v.Pdf1->size() == outer - QSize(Design::px(120), Design::px(375));
    };
    EXPECT_TRUE(fills());
    v.resize(Design::px(2000), Design::px(1000));
    EXPECT_TRUE(fills());
    v.resize(Design::px(10815), Design::px(7545));
    EXPECT_TRUE(fills());

    // One page painted: the frame drawn at test time shows dark in the view.
    QTest::qWait(50);
    const QImage shot = v.grab().toImage();
    shot.save(Screenshot_Path(QStringLiteral("wiring-viewer.png")));
    // Counts every second pixel in each direction with a grey value below 64; more than 200 such
    // pixels means the test frame was drawn and not only the page background.
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 64;
    EXPECT_GT(dark, 200) << "the page's frame is painted";

    // Zoom by keys; Ctrl+0 fits the width again.
    v.Pdf1->setFocus();
    // Ctrl+Minus leaves fit-to-width for a custom zoom below 1.0; Ctrl+0 then has to bring back
    // fit-to-width.
    QTest::keyClick(&v, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(v.Pdf1->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_LT(v.Pdf1->zoomFactor(), 1.0);
    QTest::keyClick(&v, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(v.Pdf1->zoomMode(), QPdfView::ZoomMode::FitToWidth);

    // Closing it leaves the main window visible, also when it was hidden.
    w.hide();
    v.close();
    EXPECT_TRUE(Wait_Unloaded<frmWiring>());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(DealerWiringTest, AMissingOrDamagedDiagramFileIsToldAndNoEmptyViewerOpens) {
    // No file at start: the entry is disabled.
    {
        // This window is opened with no diagram file present; the second openWired below sees the
        // file written in between.
        frmMain& w = openWired();
        EXPECT_FALSE(w.mnuWire->isEnabled());
    }
    const QByteArray pdf = makePdf(1);
    folder.write(Wiring::WiringFile, pdf);
    frmMain& w = openWired();
    ASSERT_TRUE(w.mnuWire->isEnabled());

    // A case is a name for failure messages, a way of spoiling the file after the window opened,
    // and the reason expected in the dialog.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"cut in half", [&] { folder.write(Wiring::WiringFile, pdf.left(pdf.size() / 2)); },
         "it is damaged or is no PDF document"},
        {"removed", [&] { QFile::remove(folder.file(Wiring::WiringFile)); },
         "the file is missing from the program folder"}};
    // The file is spoiled while the entry is already on, so the check is made when the entry is
    // chosen and not at start-up.
    for (const Case& c : cases) {
        c.spoil();
        // Cleared before each trigger so that exactly one dialog per case can be counted.
        dialogs.clear();
        w.mnuWire->trigger();
        ASSERT_EQ(dialogs.records().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.records()[0].text,
                  QStringLiteral("The wiring diagram file \"wiring diagrams.pdf\" could not be "
                                 "shown (") +
                      QString::fromLatin1(c.reason) +
                      QStringLiteral("). Put a readable copy of it into the program folder to "
                                     "see the wiring diagrams."))
            << c.what;
        EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("Wiring Diagrams"));
        // A failed load must not leave an empty viewer open behind the message.
        EXPECT_FALSE(FormInstance<frmWiring>::loaded()) << c.what;
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(DealerWiringTest, TheDealerWindowShowsTheSixValuesAndTheLogoOfTheBranding) {
    writeDealer(1);
    frmMain& w = openWired();
    // At level 1 the window shows the dealer's logo as PicLogo[1]; clicking it opens the dealer
    // window.
    ASSERT_TRUE(w.PicLogo[1]->isVisible());
    QTest::mouseClick(w.PicLogo[1], Qt::LeftButton, {}, centre(w.PicLogo[1]));
    ASSERT_TRUE(FormInstance<frmName>::loaded());
    frmName& d = FormInstance<frmName>::get();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("KVR6 - Contact Deatils   by Fast Lane Motors"));
    const QStringList values{"Fast Lane Motors", "Sam Spanner",           "011 555 0100",
                             "011 555 0101",     "shop@fastlane.example", "www.fastlane.example"};
    // The six labels hold company, owner, phone, fax, e-mail and web, in the order they appear in
    // the dealer file.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(d.lblCon[k]->text(), values[k]) << k;
    EXPECT_EQ(d.Label[1]->text(), QStringLiteral("Company Address :"));

    // Each branding level: its logo, or none.
    const std::array<std::pair<int, std::array<bool, 2>>, 4> levels{
        {{0, {false, false}}, {1, {true, false}}, {2, {false, true}}, {3, {false, false}}}};
    for (const auto& [level, shown] : levels) {
        // The level is set directly, and the window is unloaded and opened again so that it picks
        // the level up while it opens.
        AdvBranding = level;
        FormInstance<frmName>::unload();
        frmName& n = FormInstance<frmName>::open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&n));
        EXPECT_EQ(n.Picture1[0]->isVisible(), shown[0]) << level;
        EXPECT_EQ(n.Picture1[1]->isVisible(), shown[1]) << level;
        n.grab().save(Screenshot_Path(QStringLiteral("dealer-window-%1.png").arg(level)));
    }

    // OK by the keyboard closes it.
    frmName& n = FormInstance<frmName>::get();
    n.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&n));
    // Space presses the button under keyboard focus, so this checks OK without using the mouse.
    QTest::keyClick(n.cmdOK, Qt::Key_Space);
    EXPECT_TRUE(Wait_Unloaded<frmName>());
}

TEST_F(DealerWiringTest, TheLogoOpensTheDealerWindowOnlyWithBranding) {
    // For level 3 shown is 0, so the logo at index 0 is clicked. The window is still expected to
    // open, because the check is level >= 1 and not the logo shown; only level 0 opens nothing.
    for (const int level : {0, 2, 3}) {
        writeDealer(level);
        frmMain& w = openWired();
        const int shown = level == 1 || level == 2 ? level : 0;
        ASSERT_TRUE(w.PicLogo[shown]->isVisible()) << level;
        QTest::mouseClick(w.PicLogo[shown], Qt::LeftButton, {}, centre(w.PicLogo[shown]));
        EXPECT_EQ(FormInstance<frmName>::loaded(), level >= 1) << level;
        // Unloaded between levels so the next check starts with no dealer window loaded.
        FormInstance<frmName>::unload();
    }
}

// What the dealer file holds is shown as written: "<b>" is no markup.
TEST_F(DealerWiringTest, TheDealerTextsShowAsPlainText) {
    // The tags are part of the values in the dealer file, in the company, owner and e-mail lines.
    folder.writeLines(QStringLiteral("kvrDealer.cfg"),
                      {"KAVRO TUNER KVR6 Dealer Settings", "", "Company Id(32): <b>Fast</b> Lane",
                       "Owner Name(24): Sam <i>Spanner</i>", "Phone Number: 011 555 0100",
                       "Fax Number: 011 555 0101", "E-mail: <a href=\"x\">shop</a>",
                       "Web: www.fastlane.example", "", "No Tune y/n: n", "Branding y/n: y",
                       "Adv branding: 1", "", "Adv Branding: 0 = maker logo", "Port=1",
                       "CommSpeed=100"});
    WtsGeneral::Read_Dealer_Settings();
    frmMain& w = openWired();
    QTest::mouseClick(w.PicLogo[1], Qt::LeftButton, {}, centre(w.PicLogo[1]));
    ASSERT_TRUE(FormInstance<frmName>::loaded());
    frmName& d = FormInstance<frmName>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Indices 0, 1 and 4 are the labels for company, owner and e-mail, the three values that carry
    // tags.
    for (int k : {0, 1, 4}) {
        QLabel* label = d.lblCon[k];
        // Drawn as markup, the tags would take no room and the words would be
        // bold or a link; as text, the label needs the room of every character.
        const int written = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_GE(label->sizeHint().width(), written) << label->text().toStdString();
        // The '<' still being in the label's text shows the tags were not stripped before display.
        EXPECT_TRUE(label->text().contains('<')) << k;
    }
    d.grab().save(Screenshot_Path(QStringLiteral("dealer-window-plain-text.png")));
}

// Data after the end mark (many writers leave some) is the PDF component's to
// judge: the diagrams open.
TEST_F(DealerWiringTest, ADiagramFileWithDataAfterItsEndMarkIsShown) {
    QByteArray pdf = makePdf(2);
    // 4096 line breaks are added after the PDF's end mark.
    pdf += QByteArray(4096, '\n');
    folder.write(Wiring::WiringFile, pdf);
    frmMain& w = openWired();
    ASSERT_TRUE(w.mnuWire->isEnabled());
    dialogs.clear();
    w.mnuWire->trigger();
    // On a failure the texts of any dialogs are joined into the message.
    EXPECT_TRUE(dialogs.records().empty()) << dialogs.texts().join('|').toStdString();
    ASSERT_TRUE(FormInstance<frmWiring>::loaded());
    frmWiring& v = FormInstance<frmWiring>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(v.Pdf1->document(), v.Document);
    EXPECT_EQ(v.Document->pageCount(), 2);
    // The first page is painted: its frame shows dark in the view.
    const auto dark = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                n += qGray(image.pixel(x, y)) < 64;
        return n;
    };
    QImage shot;
    // Drawing can finish late, so the window is grabbed again and again for up to 5000 ms until
    // the frame shows.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = v.grab().toImage();
            return dark(shot) > 200;
        },
        5000));
    shot.save(Screenshot_Path(QStringLiteral("wiring-trailing-data.png")));
    // The second page is rendered straight from the document at 420 by 595, so it is checked even
    // though the view shows only the first.
    EXPECT_GT(dark(v.Document->render(1, QSize(420, 595))), 200) << "the second page too";
}
