// A step that stops part-way ("Step not finished") leaves the setup folder's
// open windows drawn anew from the image: the RPM scale editor after an Apply
// that stored its points, the editor after a Cancel that put them back, and the
// global parameter screen at once. Off-line on the default map, through the main
// window's menus, the main window's redraw of the map failing once. A repaint or
// a focus change that stops during a click on a scale editor's "Min - Max" Apply
// leaves what the user typed in the entries, and the Apply applies it: both
// editors, off-line and on-line.

#include "core/WtsDis.h"
#include "platform/NumberRules.h"
#include "platform/Step.h"
#include "setup/frmOptions.h"
#include "tests/mainwin/RedrawFailingOnce.h"
#include "tests/setup/ScaleWindowSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/WindowWaits.h"

#include <QRadioButton>
#include <new>
#include <string>
#include <vector>

namespace {

class StoppedStep : public ScaleWindowTest {
protected:
    // Runs one click of the user's with the main window's next redraw failing.
    void clickWithRedrawFailing(frmMain& w, QWidget* button) {
        RedrawFailingOnce failing(w);
        Set_Main(&failing);
        QTest::mouseClick(button, Qt::LeftButton);
        Set_Main(&w);
        ASSERT_EQ(failing.failures, 1) << "the redraw stopped the step";
        ASSERT_TRUE(QTest::qWaitFor([] { return Dialogs::laterWaiting() == 0; }, 5000));
        ASSERT_FALSE(dialogs.records().empty());
        EXPECT_EQ(dialogs.records().back().title, QStringLiteral("Step not finished"));
    }
    // The captions and bars of the RPM editor as the points the image holds give
    // them; the entries as the user typed them.
    static void expectRpmEditorShowsTheImage(frmScaleRPM& e, const QString& typedMin,
                                             const QString& typedMax) {
        const std::optional<float> low = Scale::RpmEditor::Rpm(0);
        const std::optional<float> high = Scale::RpmEditor::Rpm(15);
        ASSERT_TRUE(low && high);
        EXPECT_EQ(e.lblMinRpm->text(), WtsDis::Single_Text(*low));
        EXPECT_EQ(e.lblMaxRpm->text(), WtsDis::Single_Text(*high));
        EXPECT_EQ(e.Input_Min->text(), typedMin);
        EXPECT_EQ(e.Input_max->text(), typedMax);
        expectBarsShowTheImage(e);
    }
    static void expectBarsShowTheImage(ScaleWindow& e) {
        const Scale::View& v = e.editor().view();
        const auto px = [](double twips) {
            return Design::px(static_cast<int>(std::lround(twips)));
        };
        for (std::size_t i = 0; i < e.Image1.size(); ++i) {
            const int top = px(v.bars[i].top);
            EXPECT_EQ(e.Image1[i]->y(), top) << "bar " << i;
            EXPECT_EQ(e.Image1[i]->height(), px(v.bars[i].top + v.bars[i].height) - top)
                << "bar " << i;
        }
        EXPECT_EQ(e.cmdApplyAll->isEnabled(), e.editor().Unsent());
    }
};

} // namespace

TEST_F(StoppedStep, AnApplyThatStoredItsPointsLeavesTheEditorShowingThem) {
    frmMain& w = openWired();
    frmScaleRPM& e = openRpm();
    const auto opened = bytes(0, 256);
    const QString maxOpened = e.lblMaxRpm->text();
    type(e.Input_Min, QStringLiteral("600"));
    type(e.Input_max, QStringLiteral("9000"));

    clickWithRedrawFailing(w, e.cmdApply);
    EXPECT_TRUE(Still_Loaded<frmScaleRPM>());
    ASSERT_NE(bytes(0, 256), opened) << "the Apply stored the new points";
    EXPECT_NE(e.lblMaxRpm->text(), maxOpened);
    expectRpmEditorShowsTheImage(e, QStringLiteral("600"), QStringLiteral("9000"));
    EXPECT_TRUE(e.cmdApplyAll->isEnabled()) << "the points stored are not sent";
    EXPECT_EQ(e.Image1[15]->height(), Design::px(Scale::BarArea)) << "the chart's new range";
    EXPECT_EQ(e.Image1[0]->height(), 0);
    expectAxisLabelsFollowTheImage();

    // The user goes on: OK stores them and closes.
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(Wait_Unloaded<frmScaleRPM>());
    EXPECT_EQ(OfflineEdits, 1);
}

TEST_F(StoppedStep, ACancelStoppedAfterPuttingThePointsBackLeavesTheEditorShowingThem) {
    frmMain& w = openWired();
    frmScaleRPM& e = openRpm();
    const auto opened = bytes(0, 256);
    clickBar(e, 4);
    const int height = e.Image1[4]->height();
    const QString shown = e.lblRPM_Now->text();
    press(e, Qt::Key_PageUp, Qt::NoModifier, 3);
    ASSERT_NE(bytes(0, 256), opened);
    ASSERT_NE(e.Image1[4]->height(), height);
    ASSERT_TRUE(e.cmdApplyAll->isEnabled());

    clickWithRedrawFailing(w, e.cmdCancel);
    EXPECT_TRUE(Still_Loaded<frmScaleRPM>()) << "the close did not come";
    EXPECT_EQ(bytes(0, 256), opened) << "the points were put back";
    const std::optional<float> low = Scale::RpmEditor::Rpm(0);
    const std::optional<float> high = Scale::RpmEditor::Rpm(15);
    ASSERT_TRUE(low && high);
    expectRpmEditorShowsTheImage(e, NumberRules::Format(*low, QStringLiteral("####0")),
                                 NumberRules::Format(*high, QStringLiteral("####0")));
    EXPECT_EQ(e.Image1[4]->height(), height);
    EXPECT_EQ(e.lblRPM_Now->text(), shown);
    EXPECT_FALSE(e.cmdApplyAll->isEnabled());
    expectAxisLabelsFollowTheImage();

    QTest::mouseClick(e.cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(Wait_Unloaded<frmScaleRPM>());
    EXPECT_EQ(bytes(0, 256), opened);
}

TEST_F(StoppedStep, TheParameterScreenFollowsTheImageAtOnce) {
    frmMain& w = openWired();
    w.mnuGlobal->trigger();
    frmOptions* o = FormInstance<frmOptions>::ifLoaded();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(ParamBlock[Idx_Cylinders], 4);
    ASSERT_TRUE(o->optcyl[3]->isChecked());

    // The image changes under the screen, and a step stops before its watch looks.
    ParamBlock[Idx_Cylinders] = 6;
    Step::Run([] { throw std::bad_alloc(); });
    EXPECT_TRUE(o->optcyl[5]->isChecked()) << "the six cylinders the image holds";
    EXPECT_FALSE(o->optcyl[3]->isChecked());
}

// --- a repaint or a focus change that stops during a click on "Min - Max" Apply ---

namespace {

// Where a click on Apply can stop: the n-th event of one kind that reaches one
// control of the editor (a repaint, a focus change), the whole window when no
// control is named.
struct ApplyFault {
    std::string name;
    bool deflection;
    bool online;
    bool keyboard; // Tab from the entry to Apply, and Space, in place of the click
    QEvent::Type type;
    const char* control;
    int occurrence;
};

// While it lives, the event of the fault point stops its step, as a handler of
// it that fails would: inside the step's guard, so the step is told and the
// screens drawn anew, and the click goes on as Qt carries it on.
class FailingEvent : public QObject {
public:
    FailingEvent(QWidget& window, const ApplyFault& at) : window_(window), at_(at) {
        qApp->installEventFilter(this);
    }
    ~FailingEvent() override { qApp->removeEventFilter(this); }
    bool struck = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return Step::Answer([&] {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (struck || event->type() != at_.type || !widget)
                return false;
            const bool aimed =
                at_.control ? widget->window() == &window_ && widget->objectName() == at_.control
                            : widget == &window_;
            if (aimed && ++seen_ == at_.occurrence) {
                struck = true;
                throw std::bad_alloc();
            }
            return false;
        });
    }

private:
    QWidget& window_;
    ApplyFault at_;
    int seen_ = 0;
};

class StoppedApplyClick : public StoppedStep, public ::testing::WithParamInterface<ApplyFault> {
protected:
    int first() const { return GetParam().deflection ? Idx_DeflScale : Idx_RpmScale; }
    int last() const { return GetParam().deflection ? Idx_DeflScale + 7 : Idx_RpmScale + 31; }
    int rowWrites() const {
        int n = 0;
        for (const QByteArray& f : unit.frames())
            n += !f.isEmpty() && f[0] == '<';
        return n;
    }
    // The points the Apply of the typed ends stores: the RPM fill of 600 .. 9000,
    // the deflection one of 5 .. 95 % in whole percent.
    std::vector<int> typedFill() const {
        std::vector<int> v;
        if (GetParam().deflection) {
            for (int i = 0; i < 8; ++i)
                v.push_back(Scale::DeflectionEditor::Byte_Of(
                    static_cast<int>(NumberRules::RoundEven(90.0 / 7.0 * i + 5))));
            return v;
        }
        for (const int p : Scale::RpmEditor::Entry_Periods(600.0f, 9000)) {
            v.push_back(p / 256);
            v.push_back(p % 256);
        }
        return v;
    }
};

} // namespace

TEST_P(StoppedApplyClick, TheTypedEntriesStayAndTheApplyAppliesThem) {
    const ApplyFault& c = GetParam();
    if (c.online)
        openOnlineWired();
    else
        openWired();
    ScaleWindow& e = c.deflection ? static_cast<ScaleWindow&>(openDeflection()) : openRpm();
    const auto opened = bytes(0, 256);
    const QString typedMin = c.deflection ? QStringLiteral("5") : QStringLiteral("600");
    const QString typedMax = c.deflection ? QStringLiteral("95") : QStringLiteral("9000");
    type(e.Input_Min, typedMin);
    type(e.Input_max, typedMax);
    ASSERT_NE(bytes(first(), last()), typedFill());
    unit.clearFrames();

    {
        FailingEvent failing(e, c);
        if (c.keyboard) {
            ASSERT_EQ(QApplication::focusWidget(), e.Input_max);
            QTest::keyClick(e.Input_max, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), e.cmdApply);
            QTest::keyClick(e.cmdApply, Qt::Key_Space);
        } else {
            QTest::mouseClick(e.cmdApply, Qt::LeftButton);
        }
        ASSERT_TRUE(failing.struck) << "the fault point was not reached";
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return Dialogs::laterWaiting() == 0; }, 5000));
    ASSERT_FALSE(dialogs.records().empty());
    EXPECT_EQ(dialogs.records().back().title, QStringLiteral("Step not finished"));
    EXPECT_TRUE(c.deflection ? Still_Loaded<frmScaleDeflect>() : Still_Loaded<frmScaleRPM>());

    // What the user typed stays, and the Apply the user clicked applied it, whole;
    // nothing else in the image changed.
    EXPECT_EQ(e.Input_Min->text(), typedMin);
    EXPECT_EQ(e.Input_max->text(), typedMax);
    EXPECT_EQ(bytes(first(), last()), typedFill());
    for (int a = 0; a <= 256; ++a) {
        if (a < first() || a > last()) {
            EXPECT_EQ(ParamBlock[a], opened[static_cast<std::size_t>(a)]) << "byte " << a;
        }
    }
    expectBarsShowTheImage(e);
    EXPECT_TRUE(e.cmdApplyAll->isEnabled());
    expectAxisLabelsFollowTheImage();
    if (c.online) {
        EXPECT_EQ(rowWrites(), 0) << "nothing is sent before the user's Apply or OK";
    }

    // OK sends what the editor shows, and the unit holds it.
    const auto applied = bytes(first(), last());
    QTest::mouseClick(e.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(c.deflection ? Wait_Unloaded<frmScaleDeflect>() : Wait_Unloaded<frmScaleRPM>());
    EXPECT_EQ(bytes(first(), last()), applied);
    if (!c.online)
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowWrites() == (c.deflection ? 1 : 2); }, 15000));
    ASSERT_TRUE(Wait_Link_Settled());
    EXPECT_EQ(unitBytes(first(), last()), typedFill());
    EXPECT_EQ(unitBytes(128, 255), bytes(128, 255));
    expectAxisLabelsFollowTheImage();
}

namespace {

// The points of one click on Apply where a repaint or a focus change stops: the
// focus leaving the entry and coming to Apply, Apply drawn pressed and the window
// under it, Apply drawn again as the button comes up, and (the Apply done) the
// focus handed to OK.
std::vector<ApplyFault> Apply_Faults() {
    const struct {
        const char* name;
        QEvent::Type type;
        const char* control;
        int occurrence;
    } points[] = {
        {"the focus leaving the maximum entry", QEvent::FocusOut, "Input_max", 1},
        {"the focus coming to Apply", QEvent::FocusIn, "cmdApply", 1},
        {"Apply drawn pressed", QEvent::Paint, "cmdApply", 1},
        {"the window drawn under Apply", QEvent::Paint, nullptr, 1},
        {"the entries drawn", QEvent::Paint, "Input_Min", 1},
        {"the chart drawn", QEvent::Paint, "Image1_5", 1},
        {"Apply drawn as it comes up", QEvent::Paint, "cmdApply", 2},
        {"the focus handed to OK after the Apply", QEvent::FocusIn, "cmdOK", 1},
    };
    // By the keyboard: the focus coming to Apply by Tab, Apply drawn down by Space
    // and up again.
    const std::size_t byKeyboard[] = {1, 2, 6};
    std::vector<ApplyFault> cases;
    for (const bool deflection : {false, true})
        for (const bool online : {false, true}) {
            const std::string editor = std::string(deflection ? "deflection " : "rpm ") +
                                       (online ? "on-line " : "off-line ");
            for (const auto& p : points)
                cases.push_back(ApplyFault{editor + p.name, deflection, online, false, p.type,
                                           p.control, p.occurrence});
            for (const std::size_t k : byKeyboard) {
                const auto& p = points[k];
                cases.push_back(ApplyFault{editor + "by the keyboard " + p.name, deflection, online,
                                           true, p.type, p.control, p.occurrence});
            }
        }
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Points, StoppedApplyClick, ::testing::ValuesIn(Apply_Faults()),
                         By_Case_Name());
