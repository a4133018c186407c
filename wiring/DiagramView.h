#pragma once

#include "wiring/PdfPlace.h"

#include <QPdfView>

// The wiring-diagram viewer's PDF view: the pages one below the other, fitted
// to the width or at a factor of their own size. It keeps the place the user
// scrolled to (the page, and the point of it under the view's anchor, 40 %
// down the view) through every change of the pages' size: a zoom by key or
// wheel, fitting the width again, a resize of the window or a scroll bar that
// comes or goes. Ctrl with the mouse wheel zooms; the wheel alone scrolls.
class DiagramView : public QPdfView {
    Q_OBJECT
public:
    explicit DiagramView(QWidget* parent = nullptr);

    // Draws the pages at factor times the size shown now (from the fitted
    // width too), between 0.1 and 8 times their own size.
    void Zoom_By(double factor);
    // Fits the pages to the width of the view again.
    void Fit_Width();

    // The place kept: the one the user last scrolled to.
    Wiring::PdfPlace Kept_Place() const { return place_; }
    // The pages as laid out now, in logical pixels of the document.
    QList<QRect> Page_Rects() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Wiring::PageLayoutInput layoutInput() const;
    // Runs a change of the layout, then scrolls back to the place kept.
    template <class F> void keepingPlace(F&& change);

    double resolution_;
    Wiring::PdfPlace place_;
    bool restoring_ = false;
};
