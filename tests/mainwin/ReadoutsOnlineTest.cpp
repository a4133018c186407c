// On-line against the simulated unit over the real serial port: the readings, the
// bars, the RPM bar and the strip chart follow the engine from reply to reply.

#include "core/WtsAFR.h"
#include "core/WtsDis.h"
#include "link/LinkState.h"
#include "mainwin/BarIndicators.h"
#include "mainwin/StripChart.h"
#include "platform/NumberRules.h"
#include "tests/mainwin/MainTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <functional>

namespace {

// The shipped display: text slot 1 and bar 1 RPM, slot 2 and bar 2 deflection,
// traces Deflection %, AFR, RPM.
class ReadoutsOnlineTest : public MainTest {
protected:
    // Sets up the AFR tables, a short poll base and the on-line state before any window loads, so
    // each test's window comes up polling the simulated unit.
    ReadoutsOnlineTest() {
        WtsAFR::Init_AFR_Tables();
        cfg_CommSpeed = 10;
        OnlineState = QStringLiteral("Online");
    }
    frmMain& goOnline() { return loadOnline(); }
    // Waits until the engine's RPM is shown, with a few replies more.
    static bool settlesAt(int low, int high) {
        // Inclusive range check that polls for up to 5000 ms and returns false on timeout; for an
        // engine set to 900, the range 880 to 920 allows 20 RPM either side.
        return QTest::qWaitFor([&] { return LiveRpm >= low && LiveRpm <= high; }, 5000);
    }
};

} // namespace

TEST_F(ReadoutsOnlineTest, TheReadoutsFollowTheEngineAsItRevsAndLoads) {
    unit.setEngine(900, 20);
    frmMain& w = goOnline();
    ASSERT_TRUE(settlesAt(880, 920)) << LiveRpm;
    // LiveRpm can reach the range before the text, bars and chart have drawn that reply, so a
    // short wait lets the widgets catch up.
    QTest::qWait(100);
    const QString idleRpm = w.RCNum[0]->text();
    const QString idleLoad = w.RCNum[1]->text();
    // Idle snapshots taken here are compared after the rev-up; the chart's trace 3 is RPM in the
    // shipped display.
    const int idleBar = w.BarSet->bars()[0].length;
    const int idleRpmBar = w.ImgRPM->height();
    const int idleY = w.Chart->model().Trace_Y(3);
    const int positions = w.Chart->model().PlotPos;

    // Both readings change at once, so every readout, including the deflection bar in slot 2, has
    // something new to show.
    unit.setEngine(5000, 200);
    ASSERT_TRUE(settlesAt(4950, 5050)) << LiveRpm;
    QTest::qWait(100);
    EXPECT_NE(w.RCNum[0]->text(), idleRpm);
    EXPECT_EQ(NumberRules::Val(w.RCNum[0]->text()), LiveRpm) << "the text shows the reading";
    EXPECT_NE(w.RCNum[1]->text(), idleLoad);
    EXPECT_GT(w.BarSet->bars()[0].length, idleBar);
    EXPECT_GT(w.BarSet->bars()[1].length, 1088) << "200 of 255 is well past half way";
    EXPECT_GT(w.ImgRPM->height(), idleRpmBar);
    // A smaller Y is nearer the top of the chart.
    EXPECT_LT(w.Chart->model().Trace_Y(3), idleY) << "higher revs lie higher";
    EXPECT_NE(w.Chart->model().PlotPos, positions) << "the sweep moved on";
    EXPECT_EQ(w.lblRC[0]->text(), QStringLiteral("RPM"));

    EXPECT_TRUE(w.grab().save(Screenshot_Path(QStringLiteral("main-online-readings.png"))));
}

TEST_F(ReadoutsOnlineTest, AStoppedEngineShowsZeroAndTheChartStandsStill) {
    // Checked after a fixed wait rather than settlesAt, so the zero readings come from the replies
    // that arrive during that wait.
    unit.setEngine(0, 0);
    frmMain& w = goOnline();
    QTest::qWait(300);
    EXPECT_EQ(LiveRpm, 0);
    EXPECT_EQ(w.RCNum[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(w.BarSet->bars()[0].numText, QStringLiteral("0"));
    const int positions = w.Chart->model().PlotPos;
    // Five more polls with PlotPos unchanged show that the sweep does not advance while the engine
    // is stopped.
    const int polls = unit.polls();
    ASSERT_TRUE(QTest::qWaitFor([&] { return unit.polls() >= polls + 5; }, 3000));
    EXPECT_EQ(w.Chart->model().PlotPos, positions);
    EXPECT_LE(w.ImgRPM->height(), 2) << "the RPM bar keeps a sliver";
}

namespace {

// A unit found locked when it is read again: the readouts keep their names and
// show no value of the unit before it.
struct LockedRead {
    const char* name;
    std::function<void(frmMain&)> start;
};

class ALockedUnitReadAgain : public ReadoutsOnlineTest,
                             public ::testing::WithParamInterface<LockedRead> {};

} // namespace

TEST_P(ALockedUnitReadAgain, ShowsNoReadingOfTheUnitBefore) {
    // The engine runs first so the readouts hold real values, which makes a later NoValue prove
    // they were cleared rather than never set.
    unit.setEngine(3000, 120);
    frmMain& w = goOnline();
    ASSERT_TRUE(settlesAt(2950, 3050)) << LiveRpm;
    QTest::qWait(100);
    ASSERT_EQ(NumberRules::Val(w.lblRPMShow->text()), LiveRpm);
    ASSERT_TRUE(w.BarSet->bars()[0].visible);
    ASSERT_GT(w.BarSet->bars()[0].length, 0);

    // Set before the read starts, so the fresh read finds the unit already locked.
    unit.faults.locked = true;
    GetParam().start(w);
    ASSERT_TRUE(QTest::qWaitFor([] { return UnitLocked == 1 && UnitOnline == 1; }, 10000));
    const int polls = unit.polls();
    // A few polls more, so the readouts have handled replies from the locked unit and not just the
    // read itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unit.polls() > polls + 3; }, 5000));

    EXPECT_EQ(w.lblNoComms[0]->text(), QStringLiteral("Status: On-Line"));
    EXPECT_EQ(w.lblRC[0]->text(), QStringLiteral("RPM"));
    EXPECT_EQ(w.RCNum[0]->text(), WtsDis::NoValue);
    EXPECT_EQ(w.lblRPMShow->text(), WtsDis::NoValue) << "the big RPM figure";
    EXPECT_EQ(w.lblRPM_Map->text(), WtsDis::NoValue);
    EXPECT_EQ(w.lblAnalog_Defl->text(), WtsDis::NoValue);
    int shown = 0;
    // Hidden bar slots are skipped, and the count of shown ones keeps the loop from passing when
    // it checked nothing.
    for (const Readouts::BarSlot& bar : w.BarSet->bars()) {
        if (!bar.visible)
            continue;
        ++shown;
        EXPECT_FALSE(bar.name.isEmpty());
        EXPECT_EQ(bar.numText, WtsDis::NoValue) << bar.name.toStdString();
        EXPECT_EQ(bar.length, 0) << bar.name.toStdString();
    }
    EXPECT_GT(shown, 0) << "the bars keep their names";
    int drawn = 0;
    // Trace numbers start at 1 and segment indexes at 0; every segment of every trace is counted,
    // and none may still be visible.
    for (int t = 1; t <= Readouts::StripChartModel::Traces; ++t)
        for (int k = 0; k < Readouts::StripChartModel::SegmentCount; ++k)
            drawn += w.Chart->model().segment(t, k).visible ? 1 : 0;
    EXPECT_EQ(drawn, 0) << "segments of the chart still drawn";
    // Only one case saves the screenshot, so the file is not written twice under the same name.
    if (std::string_view(GetParam().name) == "read from the Tools menu") {
        EXPECT_TRUE(
            w.grab().save(Screenshot_Path(QStringLiteral("main-locked-after-readings.png"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, ALockedUnitReadAgain,
                         ::testing::Values(LockedRead{"read from the Tools menu",
                                                      [](frmMain& w) { w.mnuUpload->trigger(); }},
                                           LockedRead{"going on-line again",
                                                      [](frmMain& w) {
                                                          // Going off-line and back on-line makes the program
                                                          // read the unit afresh, which is the path where it
                                                          // finds the lock.
                                                          w.mnuOffline->trigger();
                                                          w.mnuOnline->trigger();
                                                      }}),
                         By_Case_Name());
