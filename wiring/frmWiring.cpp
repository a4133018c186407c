/*
 * Builds the wiring-diagram window around a DiagramView, binds the zoom keys, loads the PDF and
 * sizes the view to the window. On each resize the frame size is converted to twips and the size
 * Viewer_Size returns for it is given to the view.
 */
#include "wiring/frmWiring.h"

#include "core/Caption.h"
#include "mainwin/Design.h"
#include "mainwin/MainWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/Step.h"
#include "wiring/DiagramView.h"
#include "wiring/WiringPdf.h"

#include <QKeySequence>
#include <QPdfDocument>
#include <QShortcut>

namespace {

// Frame pixels times this give the twips Viewer_Size works in.
constexpr int TwipsPerPixel = 15;

} // namespace

frmWiring::frmWiring() {
    setObjectName(QStringLiteral("frmWiring"));
    resize(Design::px(10815), Design::px(7545));
    Document = new QPdfDocument(this);
    Pdf1 = new DiagramView(this);
    Pdf1->setObjectName(QStringLiteral("Pdf1"));
    Design::place(Pdf1, 0, 0, 10815, 7575);
    Pdf1->setPageMode(QPdfView::PageMode::MultiPage);
    Pdf1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    auto shortcut = [this](const QKeySequence& keys, auto&& action) {
        Step::Connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::ZoomIn, [this] { Pdf1->Zoom_By(1.25); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { Pdf1->Zoom_By(1.25); });
    // 0.8 undoes 1.25 exactly (1.25 × 0.8 = 1), so zooming in then out returns to the same factor.
    shortcut(QKeySequence::ZoomOut, [this] { Pdf1->Zoom_By(0.8); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { Pdf1->Fit_Width(); });
    Form_Load();
}

frmWiring::~frmWiring() {
    Form_Unload();
}

void frmWiring::Form_Load() {
    WtsGeneral::Set_Form_Caption(*this, QStringLiteral("frmWiring"));
    Problem = Wiring::Load_Pdf(ProgramFolder::file(Wiring::WiringFile), *Document);
    // The view gets the document only when loading reported no problem; otherwise it is given
    // none.
    Pdf1->setDocument(Problem.isEmpty() ? Document : nullptr);
}

void frmWiring::Form_Resize() {
    const QSize outer = frameGeometry().size() * TwipsPerPixel;
    // When Viewer_Size gives no size, the view keeps its present size.
    if (const auto size = Wiring::Viewer_Size(outer))
        Pdf1->resize(Design::px(size->width()), Design::px(size->height()));
}

void frmWiring::Form_Unload() {
    Main().Show_Main(true);
}

void frmWiring::resizeEvent(QResizeEvent* event) {
    Step::Run([&] {
        // The base handler runs before the view is resized to the new frame.
        SelfUnloadingWindow::resizeEvent(event);
        Form_Resize();
    });
}
