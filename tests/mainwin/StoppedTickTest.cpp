// A tick of the link that an error of another kind than the link's own stops
// (the port write of a frame fails as a memory that runs short would) leaves the
// link polling: the timer runs on, new live replies arrive, whatever the tick
// was sending goes out at a later tick, and an edit typed afterwards reaches the
// unit. Driven through the menus, the grid's entry box and the real serial code
// against the simulated unit.

#include "core/UnitImage.h"
#include "link/SendPath.h"
#include "link/SendRule.h"
#include "link/WtsUp.h"
#include "mainwin/MapCellText.h"
#include "tests/mainwin/GridTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/LinkWaits.h"
#include "tests/support/PortWriteFault.h"

#include <QLabel>

namespace {

const QString Stopped = QStringLiteral("Step not finished");

// What the tick was sending when it stopped.
enum class Sending { Poll, TypedCell, ColumnEntry, Upload, Download };

struct StoppedTick {
    const char* name;
    Sending sending;
    // The frame whose port write fails: its first letter ('1' the poll).
    char letter;
};

void PrintTo(const StoppedTick& c, std::ostream* os) {
    *os << c.name;
}

bool isPoll(const QByteArray& frame) {
    return frame == WtsUp::Poll_Frame();
}

class StoppedTickTest : public GridTest, public ::testing::WithParamInterface<StoppedTick> {
protected:
    // The unit's byte and the grid's text of cell n on a tab: the grid shows what
    // the image holds, and the unit holds it too.
    void expectUnitHoldsWhatTheGridShows(int tab, int n) {
        const MapCellText::Layout& map = MapCellText::ForTab(tab);
        const ImageTable& image = map.page == 5 ? Map5Image : Map6Image;
        const int address = map.cellBase + n;
        window->Select_Tab(tab);
        EXPECT_EQ(window->Txt128[static_cast<std::size_t>(n)]->text(),
                  MapCellText::Cell(tab, address))
            << "the grid shows the image, tab " << tab << " cell " << n;
        EXPECT_EQ(unit.byte(map.page, address), image[address])
            << "the unit holds the image, tab " << tab << " cell " << n;
    }
    std::vector<int> unitPage(int page, int count) const {
        std::vector<int> bytes;
        for (int a = 0; a < count; ++a)
            bytes.push_back(unit.byte(page, a));
        return bytes;
    }
    static std::vector<int> imagePage(const ImageTable& table, int count) {
        std::vector<int> bytes;
        for (int a = 0; a < count; ++a)
            bytes.push_back(table[a]);
        return bytes;
    }
    int toldStopped() const {
        return static_cast<int>(std::count_if(dialogs.records().begin(), dialogs.records().end(),
                                              [](const auto& r) { return r.title == Stopped; }));
    }
    // The link polls on: the unit's next live cell reaches the program.
    void expectPollingGoesOn() {
        EXPECT_TRUE(window->Link.timerEnabled());
        const int polls = unit.polls();
        const int cell = LiveMapCell == 21 ? 22 : 21;
        unit.setLiveCell(cell);
        EXPECT_TRUE(QTest::qWaitFor([&] { return LiveMapCell == cell; }, 5000))
            << "no new live reply was taken, LiveMapCell " << LiveMapCell;
        EXPECT_GT(unit.polls(), polls);
        EXPECT_TRUE(window->Link.timerEnabled());
    }
};

} // namespace

TEST_P(StoppedTickTest, TheLinkPollsOnAndWhatWasBeingSentReachesTheUnit) {
    const StoppedTick& c = GetParam();
    frmMain& w = loadOnlineActive();
    dialogs.clear();
    std::vector<int> page5Sent;
    {
        const PortWriteFault fault(
            [&c](const QByteArray& f) { return !f.isEmpty() && f.at(0) == c.letter; });
        switch (c.sending) {
        case Sending::Poll:
            break;
        case Sending::TypedCell:
            w.Select_Tab(2);
            click(w.Txt128[37]);
            enter(QStringLiteral("77"));
            break;
        case Sending::ColumnEntry:
            w.Select_Tab(1);
            click(w.Txt128[37]);
            w.chkAdjustColumn->click();
            enter(QStringLiteral("-3"));
            break;
        case Sending::Upload:
            // The unit's map changed under the program: the read-out brings it in.
            unit.setByte(5, Idx_AnaMap + 37, 0x44);
            w.mnuUpload->trigger();
            break;
        case Sending::Download:
            // Every byte of the unit's page 5 differs from the map sent.
            for (int a = 0; a < 256; ++a)
                unit.setByte(5, a, (Map5Image[a] + 1) & 0xFF);
            page5Sent = imagePage(Map5Image, 256);
            w.mnuDownload->trigger();
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return fault.struck() > 0; }, 5000))
            << "no frame of the kind went out";
        ASSERT_TRUE(Wait_Link_Settled()) << "CommStatus " << CommStatus << ", "
                                         << SendPath::Requests_Outstanding() << " request(s)";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return toldStopped() == 1; }, 2000));
    EXPECT_EQ(toldStopped(), 1) << "told once";
    EXPECT_EQ(w.lblNoComms[0]->text(), QStringLiteral("Status: On-Line"));

    switch (c.sending) {
    case Sending::Poll:
        break;
    case Sending::TypedCell:
        EXPECT_EQ(w.Txt128[37]->text(), QStringLiteral("77"));
        EXPECT_EQ(unit.byte(6, Idx_InjMap + 37), 77);
        expectUnitHoldsWhatTheGridShows(2, 37);
        break;
    case Sending::ColumnEntry:
        for (int n = 32; n < 48; ++n)
            expectUnitHoldsWhatTheGridShows(1, n);
        EXPECT_EQ(unit.byte(5, Idx_AnaMap + 37), 253);
        break;
    case Sending::Upload:
        EXPECT_EQ(Map5Image[Idx_AnaMap + 37], 0x44) << "the read-out read the unit";
        expectUnitHoldsWhatTheGridShows(1, 37);
        break;
    case Sending::Download:
        EXPECT_EQ(unitPage(5, 256), page5Sent) << "the unit holds the whole map sent";
        EXPECT_EQ(imagePage(Map5Image, 256), page5Sent) << "and the read-out after read it back";
        expectUnitHoldsWhatTheGridShows(1, 37);
        break;
    }

    expectPollingGoesOn();
    // An edit typed now reaches the unit.
    w.Select_Tab(2);
    click(w.Txt128[10]);
    enter(QStringLiteral("123"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.byte(6, Idx_InjMap + 10) == 123; }, 5000));
    EXPECT_EQ(w.Txt128[10]->text(), QStringLiteral("123"));
    EXPECT_TRUE(Wait_Link_Settled());
    EXPECT_EQ(toldStopped(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, StoppedTickTest,
    ::testing::Values(StoppedTick{"the poll", Sending::Poll, '1'},
                      StoppedTick{"a typed cell", Sending::TypedCell, '6'},
                      StoppedTick{"an Adjust Column entry", Sending::ColumnEntry, '='},
                      StoppedTick{"a read of an Upload", Sending::Upload, '9'},
                      StoppedTick{"an element of a Download", Sending::Download, '='}),
    By_Case_Name());

// Every poll fails: the link does not stay shown on-line with nothing polled. It
// shows the loss, refuses an edit as for a silent unit, and comes back once the
// polls go out again; the stopped ticks are told once.
using StoppedPolls = GridTest;

TEST_F(StoppedPolls, PollsThatKeepFailingShowTheLossAndTheLinkComesBack) {
    frmMain& w = loadOnlineActive();
    dialogs.clear();
    w.Select_Tab(2);
    click(w.Txt128[37]);
    const int before = unit.byte(6, Idx_InjMap + 37);
    {
        PortWriteFault fault(isPoll);
        fault.Every();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w.lblNoComms[0]->text() == QStringLiteral("NO COMM'S"); }, 15000))
            << "bad_cnt " << bad_cnt;
        EXPECT_TRUE(w.lblNoComms[0]->isVisible());
        EXPECT_GE(fault.struck(), LossLadder::SilentTicks);
        EXPECT_TRUE(w.Link.timerEnabled());
        enter(QStringLiteral("77"));
        EXPECT_EQ(w.StatusPanel[SendRule::NoticePanel]->text(),
                  SendRule::Notice(SendRule::Verdict::NoAnswer));
        EXPECT_EQ(w.Txt128[37]->text(), MapCellText::Cell(2, Idx_InjMap + 37))
            << "the grid shows the image";
        EXPECT_EQ(Map6Image[Idx_InjMap + 37], before) << "nothing changed";
    }
    ASSERT_TRUE(Wait_Link_Settled());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.lblNoComms[0]->text() == QStringLiteral("Status: On-Line"); }, 2000));
    EXPECT_EQ(OnlineState, OnlineStates::Online);
    EXPECT_EQ(unit.byte(6, Idx_InjMap + 37), before);
    EXPECT_EQ(std::count_if(dialogs.records().begin(), dialogs.records().end(),
                            [](const auto& r) { return r.title == Stopped; }),
              1)
        << "told once, not at every tick";

    click(w.Txt128[37]);
    enter(QStringLiteral("77"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.byte(6, Idx_InjMap + 37) == 77; }, 5000));
    EXPECT_EQ(w.Txt128[37]->text(), QStringLiteral("77"));
}
