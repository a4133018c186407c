// A download asked for off-line (the console's PG) and an edit made off-line,
// then Status > On-Line, on the real window against the simulated unit behind
// the serial port: the question before going on-line says what the waiting
// download does with the edits and the answer does that, no failure is told
// while the question is open or after it, and the notice of the waiting
// download goes once the download has gone out.

#include "link/Download.h"
#include "link/SendPath.h"
#include "link/SendRule.h"
#include "mainwin/MapCellText.h"
#include "sim/SimFrameReader.h"
#include "tests/mainwin/GridTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/LinkWaits.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace {

constexpr int Cell = 5;        // injection cell 5, page 6 address 5
constexpr int UnitsByte = 115; // what the unit holds at the start
constexpr int EditedByte = 77; // what the user types off-line

const QString Question = QStringLiteral("Changes not sent");
const QString FailureTitle = QStringLiteral("The Download FAILED!");

// Answers from the script and, while the question before going on-line is
// open, lets the program run on as it does behind a box the user has not
// answered yet: whileOpen runs then (the sequencer's ticks, the link's timer).
class HeldQuestion : public Dialogs::ScriptedProvider {
public:
    Dialogs::Answer message(const QString& title, const QString& text, Dialogs::Buttons buttons,
                            Dialogs::Icon icon, Dialogs::DefaultButton defaultButton) override {
        const Dialogs::Answer answer =
            ScriptedProvider::message(title, text, buttons, icon, defaultButton);
        if (title == Question && !open_ && whileOpen) {
            open_ = true;
            const std::size_t before = records().size();
            whileOpen();
            for (std::size_t i = before; i < records().size(); ++i)
                toldWhileOpen.push_back(records()[i].title);
            open_ = false;
        }
        return answer;
    }
    std::function<void()> whileOpen;
    QStringList toldWhileOpen;

private:
    bool open_ = false;
};

struct PendingCase {
    const char* name;
    bool editBeforeDownload; // the edit made before PG is in the download
    Dialogs::Answer answer;
};

class WaitingDownload : public GridTest, public ::testing::WithParamInterface<PendingCase> {
protected:
    // An entry of the Status menu as the user picks it: the title clicked, then
    // the entry.
    void choose(frmMain& w, QAction* entry) {
        QMenuBar* bar = w.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w.mnuStatus).center());
        QMenu* menu = w.mnuStatus->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << "the Status menu did not open";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
    // A line typed into the console and sent with Enter.
    void console(frmMain& w, const QString& line) {
        QTest::mouseClick(w.txtDOS, Qt::LeftButton);
        QTest::keyClicks(w.txtDOS, line);
        QTest::keyClick(w.txtDOS, Qt::Key_Return);
    }
    void editCell(frmMain& w, int value) {
        w.Select_Tab(2);
        click(w.Txt128[Cell]);
        enter(QString::number(value));
    }
    QString notice() const { return window->StatusPanel[SendRule::NoticePanel]->text(); }
    // The sequencer's ticks as its timer gives them, until it stops.
    void sequencerTicks() { runSequencer(5); }
    // The frames the unit takes from the download's queue, in order.
    static std::vector<QByteArray> framesOf(const std::vector<QByteArray>& elements) {
        sim::FrameReader reader;
        std::vector<QByteArray> frames;
        for (const QByteArray& e : elements)
            for (QByteArray& f : reader.push(e))
                frames.push_back(std::move(f));
        return frames;
    }
    std::vector<QByteArray> writesReceived() const {
        std::vector<QByteArray> writes;
        for (const QByteArray& f : unit.frames())
            if (SendPath::Is_Write(f))
                writes.push_back(f);
        return writes;
    }
    static int failuresTold(const Dialogs::ScriptedProvider& boxes) {
        int n = 0;
        for (const auto& r : boxes.records())
            n += r.title == FailureTitle ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_P(WaitingDownload, GoingOnLineAsksTruthfullyAndTellsNoFailure) {
    const PendingCase& c = GetParam();
    unit.setByte(6, Cell, UnitsByte);
    frmMain& w = loadOnlineActive();
    ASSERT_EQ(Map6Image[Cell], UnitsByte);
    choose(w, w.mnuOffline);
    ASSERT_EQ(OnlineState, QStringLiteral("Offline"));

    if (c.editBeforeDownload) {
        editCell(w, EditedByte);
        console(w, QStringLiteral("PG"));
        EXPECT_EQ(notice(), WtsCM::DownloadWaitsNotice);
    } else {
        console(w, QStringLiteral("PG"));
        EXPECT_EQ(notice(), WtsCM::DownloadWaitsNotice);
        editCell(w, EditedByte);
    }
    ASSERT_EQ(w.Txt128[Cell]->text(), QString::number(EditedByte));
    ASSERT_EQ(SendRequests.size(), 1u) << "the download waits";
    EXPECT_FALSE(Progress().visible()) << "nothing is under way off-line";
    const std::vector<QByteArray> download = framesOf(SendRequests.front().elements);
    // What the download sends: the map as it was when PG was typed.
    const int sent = c.editBeforeDownload ? EditedByte : UnitsByte;
    unit.clearFrames();

    // The question stays open while the program runs on behind it.
    HeldQuestion held;
    held.answer(c.answer);
    held.whileOpen = [&] {
        sequencerTicks();
        QTest::qWait(300);
        sequencerTicks();
    };
    choose(w, w.mnuOnline);
    ASSERT_FALSE(held.records().empty());
    const Dialogs::ScriptedProvider::Record& asked = held.records().front();
    ASSERT_EQ(asked.title, Question);
    EXPECT_TRUE(held.toldWhileOpen.isEmpty()) << held.toldWhileOpen.join(", ").toStdString();
    if (c.editBeforeDownload)
        EXPECT_TRUE(asked.text.contains(
            QStringLiteral("The map waiting to be downloaded goes to the unit with them")))
            << asked.text.toStdString();
    else
        EXPECT_TRUE(asked.text.contains(QStringLiteral("changes made since are not in it")))
            << asked.text.toStdString();
    EXPECT_FALSE(asked.text.contains(QStringLiteral("reads the unit's map into the grid")))
        << asked.text.toStdString();

    if (c.answer == Dialogs::Answer::No) {
        // Off-line still: the edit and the download wait.
        EXPECT_EQ(OnlineState, QStringLiteral("Offline"));
        sequencerTicks();
        QTest::qWait(300);
        EXPECT_EQ(failuresTold(held), 0);
        EXPECT_EQ(SendPath::Requests_Outstanding(), 1) << "the download still waits";
        EXPECT_EQ(w.Txt128[Cell]->text(), QString::number(EditedByte));
        EXPECT_EQ(Map6Image[Cell], EditedByte);
        EXPECT_TRUE(writesReceived().empty());
        EXPECT_EQ(unit.byte(6, Cell), UnitsByte);
        if (c.editBeforeDownload) {
            EXPECT_EQ(notice(), WtsCM::DownloadWaitsNotice) << "it still waits";
        }
        return;
    }

    ASSERT_TRUE(Wait_Link_Settled());
    QTest::qWait(300); // a few polls more: nothing goes out late
    EXPECT_EQ(failuresTold(held), 0);
    EXPECT_EQ(writesReceived(), download) << "the waiting download went out, and nothing else";
    EXPECT_EQ(unit.byte(6, Cell), sent);
    EXPECT_EQ(Map6Image[Cell], sent);
    EXPECT_EQ(w.Txt128[Cell]->text(), MapCellText::Cell(2, Cell));
    EXPECT_EQ(w.Txt128[Cell]->text(), QString::number(sent));
    EXPECT_NE(notice().toStdString(), WtsCM::DownloadWaitsNotice.toStdString())
        << "the download has gone out";

    // The next spell off-line tells nothing of it either.
    choose(w, w.mnuOffline);
    ASSERT_EQ(OnlineState, QStringLiteral("Offline"));
    sequencerTicks();
    EXPECT_NE(notice().toStdString(), WtsCM::DownloadWaitsNotice.toStdString());
    EXPECT_EQ(failuresTold(held), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TheAnswer, WaitingDownload,
    ::testing::Values(PendingCase{"edit then download, Yes", true, Dialogs::Answer::Yes},
                      PendingCase{"edit then download, No", true, Dialogs::Answer::No},
                      PendingCase{"download then edit, Yes", false, Dialogs::Answer::Yes},
                      PendingCase{"download then edit, No", false, Dialogs::Answer::No}),
    By_Case_Name());
