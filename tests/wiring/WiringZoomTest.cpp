// The wiring-diagram viewer keeps the page the user went to through every zoom:
// the keys, Ctrl with the wheel, fitting the width again, and a resize of the
// window (which sizes the fitted pages anew). The shipped "wiring diagrams.pdf"
// is opened through the main window's menu entry; page 2 is reached by the
// keyboard or by the view's scroll bar, as a user does.

#include "tests/library/WindowTestSupport.h"

#include "tests/support/CaseNames.h"
#include "tests/support/Screenshots.h"
#include "wiring/DiagramView.h"
#include "wiring/Entries.h"
#include "wiring/WiringPdf.h"
#include "wiring/frmWiring.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

// What the view shows, read from its scroll bars alone: the document is as
// tall as the bar's range and one view, and the shipped pages are of one size,
// so each page's span follows from the margins and the spacing after each page. The page is
// the one under the line 40 % down the view (where the view counts the page
// it is on), with the point of it there as parts of the page's height and width.
struct Shown {
    int page = -1;
    double down = 0;
    double across = 0.5;
    double pageHeight = 0;
    bool atEnd = false; // the bar is at the end of its range
};

Shown shown(const QPdfView& view) {
    const QScrollBar* v = view.verticalScrollBar();
    const QScrollBar* h = view.horizontalScrollBar();
    const QSize port = view.viewport()->size();
    const QMargins m = view.documentMargins();
    const int pages = view.document()->pageCount();
    const int spacing = view.pageSpacing();
    Shown s;
    EXPECT_GT(v->maximum(), 0) << "the pages are taller than the view";
    EXPECT_EQ(v->pageStep(), port.height());
    const int height = v->maximum() + v->pageStep();
    s.pageHeight = double(height - m.top() - m.bottom() - spacing * pages) / pages;
    const double line = v->value() + port.height() * 0.4;
    s.page = std::clamp(int((line - m.top()) / (s.pageHeight + spacing)), 0, pages - 1);
    s.down = (line - m.top() - s.page * (s.pageHeight + spacing)) / s.pageHeight;
    if (h->maximum() > 0) {
        const double width = h->maximum() + h->pageStep() - m.left() - m.right();
        s.across = (h->value() + port.width() / 2.0 - m.left()) / width;
    }
    s.atEnd = v->value() == v->maximum();
    return s;
}

// One way to zoom, as a user does it.
enum class Zoom { CtrlPlus, CtrlEqual, CtrlMinus, CtrlZero, WheelUp, WheelDown };

// How the page's size goes with a zoom.
enum class Size { Larger, Smaller, Fitted };

Size sizeAfter(Zoom zoom) {
    switch (zoom) {
    case Zoom::CtrlPlus:
    case Zoom::CtrlEqual:
    case Zoom::WheelUp:
        return Size::Larger;
    case Zoom::CtrlMinus:
    case Zoom::WheelDown:
        return Size::Smaller;
    case Zoom::CtrlZero:
        break;
    }
    return Size::Fitted;
}

const char* zoomWords(Zoom zoom) {
    switch (zoom) {
    case Zoom::CtrlPlus:
        return "Ctrl plus";
    case Zoom::CtrlEqual:
        return "Ctrl equals";
    case Zoom::CtrlMinus:
        return "Ctrl minus";
    case Zoom::CtrlZero:
        return "Ctrl 0";
    case Zoom::WheelUp:
        return "Ctrl wheel up";
    case Zoom::WheelDown:
        return "Ctrl wheel down";
    }
    return "";
}

// How page 2 is reached.
enum class Reach { PageDown, ScrollBarClick };

struct ZoomCase {
    std::string name;
    Reach reach;
    std::vector<Zoom> zooms;
};

void PrintTo(const ZoomCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ZoomCase> zoomCases() {
    const std::vector<std::vector<Zoom>> sequences{
        {Zoom::CtrlPlus},
        {Zoom::CtrlEqual},
        {Zoom::CtrlMinus},
        {Zoom::WheelUp},
        {Zoom::WheelDown},
        {Zoom::CtrlZero, Zoom::CtrlPlus},
        {Zoom::CtrlPlus, Zoom::CtrlZero},
        {Zoom::CtrlPlus, Zoom::CtrlPlus, Zoom::CtrlMinus},
        {Zoom::CtrlMinus, Zoom::CtrlPlus},
        {Zoom::WheelUp, Zoom::CtrlZero, Zoom::WheelDown}};
    std::vector<ZoomCase> cases;
    for (const Reach reach : {Reach::PageDown, Reach::ScrollBarClick}) {
        for (const auto& zooms : sequences) {
            std::string name;
            for (const Zoom zoom : zooms)
                name += (name.empty() ? "" : " then ") + std::string(zoomWords(zoom));
            name += reach == Reach::PageDown ? " after Page Down" : " after a scroll bar click";
            cases.push_back({name, reach, zooms});
        }
    }
    return cases;
}

class WiringZoomTest : public LibraryWindowTest {
protected:
    void wireEntries(frmMain& w) override {
        LibraryWindowTest::wireEntries(w);
        Wiring::Wire_Entries(w);
    }

    // The viewer on the shipped diagrams, opened through the menu entry, with
    // the keyboard in its PDF view.
    frmWiring& openViewer() {
        folder.copyData(Wiring::WiringFile);
        frmMain& w = openWired();
        EXPECT_TRUE(w.mnuWire->isEnabled());
        w.mnuWire->trigger();
        EXPECT_TRUE(FormInstance<frmWiring>::loaded());
        frmWiring& v = FormInstance<frmWiring>::get();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        v.Pdf1->setFocus();
        settle();
        EXPECT_EQ(v.Document->pageCount(), 2);
        EXPECT_EQ(v.Document->pagePointSize(0), v.Document->pagePointSize(1));
        return v;
    }

    // The scroll bars that come or go with a new size are laid out from the
    // event loop.
    static void settle() {
        for (int k = 0; k < 3; ++k)
            QTest::qWait(5);
    }

    static void goToPage2(frmWiring& v, Reach reach) {
        if (reach == Reach::PageDown) {
            QTest::keyClick(v.Pdf1, Qt::Key_PageDown);
        } else {
            QScrollBar* bar = v.Pdf1->verticalScrollBar();
            ASSERT_TRUE(bar->isVisible());
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              QPoint(bar->width() / 2, bar->height() - 30));
        }
        settle();
    }

    static void zoom(frmWiring& v, Zoom how) {
        const auto wheel = [&v](int delta) {
            QWidget* port = v.Pdf1->viewport();
            const QPointF at = port->rect().center();
            QWheelEvent event(at, port->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &event);
        };
        switch (how) {
        case Zoom::CtrlPlus:
            QTest::keyClick(v.Pdf1, Qt::Key_Plus, Qt::ControlModifier);
            break;
        case Zoom::CtrlEqual:
            QTest::keyClick(v.Pdf1, Qt::Key_Equal, Qt::ControlModifier);
            break;
        case Zoom::CtrlMinus:
            QTest::keyClick(v.Pdf1, Qt::Key_Minus, Qt::ControlModifier);
            break;
        case Zoom::CtrlZero:
            QTest::keyClick(v.Pdf1, Qt::Key_0, Qt::ControlModifier);
            break;
        case Zoom::WheelUp:
            wheel(120);
            break;
        case Zoom::WheelDown:
            wheel(-120);
            break;
        }
        settle();
    }
};

class WiringZoomCaseTest : public WiringZoomTest, public ::testing::WithParamInterface<ZoomCase> {};

} // namespace

TEST_P(WiringZoomCaseTest, AZoomOnPage2KeepsPage2AndThePlaceOnIt) {
    const ZoomCase& c = GetParam();
    frmWiring& v = openViewer();
    const Shown start = shown(*v.Pdf1);
    ASSERT_EQ(start.page, 0);
    const double fitted = start.pageHeight;

    goToPage2(v, c.reach);
    const Shown onPage2 = shown(*v.Pdf1);
    ASSERT_EQ(onPage2.page, 1) << "page 2 reached";
    ASSERT_EQ(v.Pdf1->pageNavigator()->currentPage(), 1);
    ASSERT_GT(onPage2.down, 0.05) << "a place inside the page, not its top";

    Shown before = onPage2;
    for (const Zoom how : c.zooms) {
        zoom(v, how);
        const Shown after = shown(*v.Pdf1);
        const char* what = zoomWords(how);
        EXPECT_EQ(after.page, 1) << what << ": page 2 still in view";
        EXPECT_EQ(v.Pdf1->pageNavigator()->currentPage(), 1) << what;
        switch (sizeAfter(how)) {
        case Size::Larger:
            EXPECT_GT(after.pageHeight, before.pageHeight * 1.2) << what;
            break;
        case Size::Smaller:
            EXPECT_LT(after.pageHeight, before.pageHeight * 0.85) << what;
            break;
        case Size::Fitted:
            EXPECT_NEAR(after.pageHeight, fitted, 1.0) << what;
            break;
        }
        // The same place on the page stays at the same height in the view,
        // unless the end of the document stops the view short of it.
        if (!after.atEnd) {
            EXPECT_NEAR(after.down, onPage2.down, 0.01) << what;
        }
        EXPECT_NEAR(after.across, onPage2.across, 0.01) << what;
        before = after;
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, WiringZoomCaseTest, ::testing::ValuesIn(zoomCases()),
                         By_Case_Name());

// With the pages fitted to the width, a wider or narrower window draws them
// larger or smaller: the page and the place on it stay.
TEST_F(WiringZoomTest, AResizedWindowKeepsThePageShown) {
    frmWiring& v = openViewer();
    goToPage2(v, Reach::PageDown);
    const Shown onPage2 = shown(*v.Pdf1);
    ASSERT_EQ(onPage2.page, 1);
    const QSize size = v.size();
    for (const QSize to : {QSize(size.width() * 3 / 2, size.height()),
                           QSize(size.width() * 2 / 3, size.height()), size}) {
        v.resize(to);
        settle();
        const Shown after = shown(*v.Pdf1);
        EXPECT_EQ(after.page, 1) << to.width();
        EXPECT_EQ(v.Pdf1->pageNavigator()->currentPage(), 1) << to.width();
        if (!after.atEnd) {
            EXPECT_NEAR(after.down, onPage2.down, 0.01) << to.width();
        }
    }
}

// Zoomed in on page 2 the view shows the middle of page 2 larger; the
// screenshot is kept to look at.
TEST_F(WiringZoomTest, AZoomedPage2IsDrawn) {
    frmWiring& v = openViewer();
    goToPage2(v, Reach::PageDown);
    zoom(v, Zoom::CtrlPlus);
    EXPECT_EQ(shown(*v.Pdf1).page, 1);
    QImage shot;
    const auto drawn = [&] {
        shot = v.grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                dark += qGray(shot.pixel(x, y)) < 96;
        return dark > 200;
    };
    EXPECT_TRUE(QTest::qWaitFor(drawn, 5000));
    shot.save(Screenshot_Path(QStringLiteral("wiring-zoom-page-2.png")));
}

// The view's own layout is the one the kept place is worked out in: the view
// scrolls to a page's top where DiagramView puts that page, at the fitted width
// and zoomed either way.
TEST_F(WiringZoomTest, ThePagesLieWhereTheViewDrawsThem) {
    frmWiring& v = openViewer();
    for (const auto& zooms : {std::vector<Zoom>{}, {Zoom::CtrlPlus}, {Zoom::CtrlMinus}}) {
        for (const Zoom how : zooms)
            zoom(v, how);
        const QList<QRect> pages = v.Pdf1->Page_Rects();
        ASSERT_EQ(pages.size(), 2);
        const QScrollBar* bar = v.Pdf1->verticalScrollBar();
        EXPECT_EQ(bar->maximum() + bar->pageStep(), pages[1].bottom() + 1 + v.Pdf1->pageSpacing() +
                                                        v.Pdf1->documentMargins().bottom());
        v.Pdf1->pageNavigator()->jump(1, {}, 1.0);
        EXPECT_EQ(bar->value(), std::min(pages[1].top(), bar->maximum()));
        v.Pdf1->pageNavigator()->jump(0, {}, 1.0);
        EXPECT_EQ(bar->value(), pages[0].top());
    }
}

// The place under the anchor line, 40 % down a view 100 high: inside a page,
// in the gap below it (the next page's top), above the first page and past the
// last; and the scroll that puts each place back.
struct PlaceCase {
    std::string name;
    int scrollY;
    int page;
    double down;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PdfPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PdfPlaceTest, ThePlaceUnderTheAnchorAndBack) {
    const PlaceCase& c = GetParam();
    // Two pages 200 high, 10 apart, below a margin of 6.
    const QList<QRect> pages{QRect(6, 6, 100, 200), QRect(6, 216, 100, 200)};
    const QSize view(112, 100);
    const Wiring::PdfPlace place = Wiring::Place_At(pages, QPoint(0, c.scrollY), view);
    EXPECT_EQ(place.page, c.page);
    EXPECT_DOUBLE_EQ(place.onPage.y(), c.down);
    EXPECT_DOUBLE_EQ(place.onPage.x(), 0.5);
    if (c.down > 0 && c.down < 1) {
        EXPECT_EQ(Wiring::Scroll_For(pages, place, view), QPoint(0, c.scrollY));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PdfPlaceTest,
                         ::testing::Values(PlaceCase{"inside the first page", 16, 0, 0.25},
                                           PlaceCase{"inside the second page", 276, 1, 0.5},
                                           PlaceCase{"in the gap between the pages", 170, 1, 0.0},
                                           PlaceCase{"above the first page", -40, 0, 0.0},
                                           PlaceCase{"past the last page", 400, 1, 1.0}),
                         By_Case_Name());
