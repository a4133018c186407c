#pragma once

// Where the wiring-diagram viewer stands on its document, and how to stand
// there again after the pages are drawn at another size. Window-free: the
// viewer (wiring/DiagramView.h) gives the sizes and applies the scroll values.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

namespace Wiring {

// How the pages are sized: at a factor of their size in points, or each
// fitted to the width of the view.
enum class PageFit { Custom, FitToWidth };

// What the page layout depends on. Sizes in logical pixels; pagePoints in
// points; resolution in logical pixels per point.
struct PageLayoutInput {
    QList<QSizeF> pagePoints;
    PageFit fit = PageFit::FitToWidth;
    double factor = 1.0;
    QSize viewport;
    QMargins margins;
    int spacing = 0;
    double resolution = 1.0;
};

// The pages one below the other as the PDF view lays them out: each page's
// rectangle in the document, in logical pixels, centred across the wider of the
// document and the view.
QList<QRect> Page_Rects(const PageLayoutInput& in);

// The factor the page is drawn at (1: one point on one logical pixel times the
// resolution), whatever the fit: where a zoom starts from.
double Drawn_Factor(const PageLayoutInput& in, int page);

// A place on the document: a page and the point of it, as parts of the page's
// width and height (0..1).
struct PdfPlace {
    int page = 0;
    QPointF onPage{0.5, 0.0};
};

// The view's anchor: the line 40 % down the view, where the PDF view finds the
// page it counts as current, and the middle across.
constexpr double AnchorDown = 0.4;

// The place under the anchor of a view scrolled to scroll: the page the anchor
// line crosses (in the gap between two pages the one below it; past the end the
// last page), and the point of that page there.
PdfPlace Place_At(const QList<QRect>& pages, QPoint scroll, QSize viewport);

// The scroll values that put place under the anchor; the caller's scroll bars
// hold them within their range.
QPoint Scroll_For(const QList<QRect>& pages, const PdfPlace& place, QSize viewport);

} // namespace Wiring
