/*
 * Works out where the viewer's pages lie and turns a scroll position into a place on a page and
 * back. Page_Rects lays out the pages from a PageLayoutInput; Place_At reads the place under the
 * anchor from those rectangles; Scroll_For, given the rectangles after a size change, returns the
 * scroll that puts that place back under the anchor.
 */
#include "wiring/PdfPlace.h"

#include <algorithm>
#include <cmath>

namespace Wiring {

namespace {

// A page's size in logical pixels at factor 1, rounded as the view rounds it.
QSize naturalSize(const PageLayoutInput& in, int page) {
    return (in.pagePoints[page] * in.resolution).toSize();
}

// The usable width (viewport less left and right margins) over the page's natural width: a
// viewport of 820 with margins of 10 and a page 400 wide gives 2.0; a zero-width page gives 1 so
// nothing is divided by zero.
double fitFactor(const PageLayoutInput& in, int page) {
    const int width = naturalSize(in, page).width();
    if (width <= 0)
        return 1.0;
    return double(in.viewport.width() - in.margins.left() - in.margins.right()) / width;
}

} // namespace

double Drawn_Factor(const PageLayoutInput& in, int page) {
    // A page out of range falls back to the stored factor.
    if (page < 0 || page >= in.pagePoints.size())
        return in.factor;
    return in.fit == PageFit::FitToWidth ? fitFactor(in, page) : in.factor;
}

QList<QRect> Page_Rects(const PageLayoutInput& in) {
    QList<QRect> pages;
    int widest = 0;
    for (int page = 0; page < in.pagePoints.size(); ++page) {
        QSize size;
        if (in.fit == PageFit::Custom)
            size = (in.pagePoints[page] * in.resolution * in.factor).toSize();
        else
            size = naturalSize(in, page) * fitFactor(in, page);
        widest = std::max(widest, size.width());
        pages.append(QRect(QPoint(0, 0), size));
    }
    const int documentWidth = widest + in.margins.left() + in.margins.right();
    int y = in.margins.top();
    for (QRect& page : pages) {
        page.moveTopLeft(
            QPoint((std::max(documentWidth, in.viewport.width()) - page.width()) / 2, y));
        y += page.height() + in.spacing;
    }
    return pages;
}

PdfPlace Place_At(const QList<QRect>& pages, QPoint scroll, QSize viewport) {
    PdfPlace place;
    if (pages.isEmpty())
        return place;
    const double lineY = scroll.y() + viewport.height() * AnchorDown;
    const double middleX = scroll.x() + viewport.width() / 2.0;
    place.page = int(pages.size()) - 1;
    for (int page = 0; page < pages.size(); ++page) {
        // The first page whose bottom lies below the line wins, so a line in the gap after a page
        // falls to the page below.
        if (lineY < pages[page].top() + pages[page].height()) {
            place.page = page;
            break;
        }
    }
    const QRect& rect = pages[place.page];
    const auto part = [](double at, int start, int length) {
        // Clamped to 0..1; a zero-length side gives 0.
        return length > 0 ? std::clamp((at - start) / length, 0.0, 1.0) : 0.0;
    };
    place.onPage =
        QPointF(part(middleX, rect.left(), rect.width()), part(lineY, rect.top(), rect.height()));
    return place;
}

QPoint Scroll_For(const QList<QRect>& pages, const PdfPlace& place, QSize viewport) {
    if (place.page < 0 || place.page >= pages.size())
        return QPoint(0, 0);
    const QRect& rect = pages[place.page];
    // Inverse of Place_At: a page at left 100 and 400 wide, with onPage x 0.5 and a view 800 wide,
    // gives 100 + 200 - 400 = -100, left for the scroll bars to clamp.
    const double x = rect.left() + place.onPage.x() * rect.width() - viewport.width() / 2.0;
    const double y = rect.top() + place.onPage.y() * rect.height() - viewport.height() * AnchorDown;
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

} // namespace Wiring
