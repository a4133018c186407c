#include "wiring/DiagramView.h"

#include "platform/Step.h"

#include <QGuiApplication>
#include <QPdfDocument>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double SmallestFactor = 0.1;
constexpr double LargestFactor = 8.0;
// One notch of the wheel (120 eighths of a degree) zooms as Ctrl++ does.
constexpr double NotchFactor = 1.25;
constexpr double NotchDelta = 120.0;

} // namespace

DiagramView::DiagramView(QWidget* parent)
    : QPdfView(parent),
      // The view draws at the logical resolution of the primary screen as it
      // was when the view was made.
      resolution_(QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0) {}

Wiring::PageLayoutInput DiagramView::layoutInput() const {
    Wiring::PageLayoutInput in;
    if (QPdfDocument* doc = document())
        for (int page = 0; page < doc->pageCount(); ++page)
            in.pagePoints.append(doc->pagePointSize(page));
    in.fit = zoomMode() == ZoomMode::Custom ? Wiring::PageFit::Custom : Wiring::PageFit::FitToWidth;
    in.factor = zoomFactor();
    in.viewport = viewport()->size();
    in.margins = documentMargins();
    in.spacing = pageSpacing();
    in.resolution = resolution_;
    return in;
}

QList<QRect> DiagramView::Page_Rects() const {
    return Wiring::Page_Rects(layoutInput());
}

template <class F> void DiagramView::keepingPlace(F&& change) {
    // While the layout changes, the scroll bars are cut to their new range and
    // scroll on their own: that is no place the user chose.
    const QScopedValueRollback<bool> restoring(restoring_, true);
    change();
    const QPoint to = Wiring::Scroll_For(Page_Rects(), place_, viewport()->size());
    verticalScrollBar()->setValue(to.y());
    horizontalScrollBar()->setValue(to.x());
}

void DiagramView::Zoom_By(double factor) {
    const double now = Wiring::Drawn_Factor(layoutInput(), place_.page);
    keepingPlace([&] {
        setZoomFactor(std::clamp(now * factor, SmallestFactor, LargestFactor));
        setZoomMode(ZoomMode::Custom);
    });
}

void DiagramView::Fit_Width() {
    keepingPlace([&] { setZoomMode(ZoomMode::FitToWidth); });
}

void DiagramView::resizeEvent(QResizeEvent* event) {
    Step::Run([&] { keepingPlace([&] { QPdfView::resizeEvent(event); }); });
}

void DiagramView::scrollContentsBy(int dx, int dy) {
    Step::Run([&] {
        QPdfView::scrollContentsBy(dx, dy);
        if (!restoring_)
            place_ = Wiring::Place_At(
                Page_Rects(), QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                viewport()->size());
    });
}

void DiagramView::wheelEvent(QWheelEvent* event) {
    Step::Run([&] {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            QPdfView::wheelEvent(event);
            return;
        }
        const int delta = event->angleDelta().y();
        if (delta != 0)
            Zoom_By(std::pow(NotchFactor, delta / NotchDelta));
        event->accept();
    });
}
