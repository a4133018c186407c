// A tune map loaded from the library off-line, after cells typed off-line or a
// download asked for off-line (the console's PG): the question before going
// on-line counts only the changes still in the grid, the notice of a waiting
// download stays while it waits, and a download of a map the load replaced is
// dropped and said so. Through the real menus, console and library window
// against the simulated unit behind the serial port; after going on-line the
// grid shows what the unit holds.

#include "WindowTestSupport.h"

#include "link/Download.h"
#include "link/SendPath.h"
#include "link/SendRule.h"
#include "mainwin/MapCellText.h"
#include "tests/support/CaseNames.h"

#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int Cell = 5;        // injection cell 5, page 6 address 5
constexpr int UnitsByte = 115; // what the unit holds at the start
const QString TuneName = QStringLiteral("Road.kvr");
const QString Question = QStringLiteral("Changes not sent");

// What the user does off-line, in order.
enum class Act {
    Type,     // a value typed into the cell (each a new one)
    Download, // PG typed into the console
    Load,     // File > Load Tune Map, the tune map chosen, Load Map
};

// What panel 1 shows right after the last load (after an earlier one: the file name).
enum class Panel { FileName, DownloadWaits, DownloadDropped };

struct OfflineCase {
    const char* name;
    std::vector<Act> acts;
    Panel afterLoad;
    bool downloadWaits; // a download waits once the acts are done
    int asked;          // the count the question before going on-line names; 0: none asked
    Dialogs::Answer answer = Dialogs::Answer::Yes;
    bool fileSent = false; // going on-line sends the loaded map (a download went out)
};

void PrintTo(const OfflineCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflineLoad : public LibraryWindowTest, public ::testing::WithParamInterface<OfflineCase> {
protected:
    // An entry of a menu as the user picks it: the title clicked, then the entry.
    void choose(frmMain& w, QAction* title, QAction* entry) {
        QMenuBar* bar = w.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QMenu* menu = title->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu))
            << title->text().toStdString() << " did not open";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
    void backToMain(frmMain& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void typeCell(frmMain& w) {
        backToMain(w);
        w.Select_Tab(2);
        click(w.Txt128[Cell]);
        enter(QString::number(typed_));
        ASSERT_EQ(w.Txt128[Cell]->text(), QString::number(typed_));
        --typed_;
    }
    void console(frmMain& w, const QString& line) {
        backToMain(w);
        QTest::mouseClick(w.txtDOS, Qt::LeftButton);
        QTest::keyClicks(w.txtDOS, line);
        QTest::keyClick(w.txtDOS, Qt::Key_Return);
    }
    // File > Load Tune Map, the file's row clicked, then Alt+L (Load Map).
    void loadTune(frmMain& w) {
        backToMain(w);
        choose(w, w.mnuFile, w.mnuLoadLib);
        ASSERT_TRUE(FormInstance<frmLoadLib>::loaded());
        frmLoadLib& lib = FormInstance<frmLoadLib>::get();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lib));
        clickRow(lib, TuneName);
        QTest::keyClick(&lib, Qt::Key_L, Qt::AltModifier);
        ASSERT_TRUE(Wait_Unloaded<frmLoadLib>());
    }
    QString notice() const { return window->StatusPanel[SendRule::NoticePanel]->text(); }
    std::vector<Dialogs::ScriptedProvider::Record> questions() const {
        std::vector<Dialogs::ScriptedProvider::Record> q;
        for (const auto& r : dialogs.records())
            if (r.title == Question)
                q.push_back(r);
        return q;
    }
    int writesReceived() const {
        return static_cast<int>(std::count_if(unit.frames().begin(), unit.frames().end(),
                                              [](const QByteArray& f) { return isWrite(f); }));
    }
    // Every cell of the injection map shows the image's byte, and the image
    // holds what the unit holds.
    void expectGridIsTheUnits(frmMain& w) {
        w.Select_Tab(2);
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(w.Txt128[i]->text(), MapCellText::Cell(2, i)) << "cell " << i;
        EXPECT_EQ(differences(4, ParamBlock, 128, 255), "");
        EXPECT_EQ(differences(5, Map5Image, 0, 255), "");
        EXPECT_EQ(differences(6, Map6Image, 0, 175), "");
    }

    // The unit's pages 4, 5 and 6 were read after the last write it was sent.
    bool readOutAfterWrites() const {
        const auto& frames = unit.frames();
        const auto lastWrite = std::find_if(frames.rbegin(), frames.rend(), isWrite);
        QByteArray reads;
        for (auto it = lastWrite.base(); it != frames.end(); ++it)
            if (isRead(*it))
                reads += it->at(0);
        return lastWrite != frames.rend() && reads.contains('8') && reads.contains('9') &&
               reads.contains(':');
    }
    // Where the image differs from the unit's page: "address unit/image" each.
    std::string differences(int page, const ImageTable& image, int first, int last) const {
        std::string found;
        for (int a = first; a <= last; ++a)
            if (unit.byte(page, a) != image[a])
                found += std::to_string(a) + " " + std::to_string(unit.byte(page, a)) + "/" +
                         std::to_string(image[a]) + "; ";
        return found;
    }

    int typed_ = 77;
};

} // namespace

TEST_P(OfflineLoad, GoingOnLineAsksOfWhatIsStillInTheGridAndSendsWhatItShows) {
    const OfflineCase& c = GetParam();
    const Image file = writeTune(TuneName, 11);
    unit.setByte(6, Cell, UnitsByte);
    // An AMP calibration of its own: the unit's is not one the program fills in
    // with its defaults when it shows the map.
    unit.setByte(4, Idx_AmpCal1, 1);
    frmMain& w = openOnlineWired();
    ASSERT_FALSE(unitHolds(file));
    choose(w, w.mnuStatus, w.mnuOffline);
    ASSERT_EQ(OnlineState, QStringLiteral("Offline"));

    const auto lastLoad = std::find(c.acts.rbegin(), c.acts.rend(), Act::Load).base() - 1;
    for (auto act = c.acts.begin(); act != c.acts.end(); ++act) {
        switch (*act) {
        case Act::Type:
            typeCell(w);
            break;
        case Act::Download:
            console(w, QStringLiteral("PG"));
            ASSERT_EQ(notice(), WtsCM::DownloadWaitsNotice);
            break;
        case Act::Load:
            loadTune(w);
            ASSERT_EQ(Map6Image[Cell], file.map6[Cell]) << "the file's map is in the image";
            switch (act == lastLoad ? c.afterLoad : Panel::FileName) {
            case Panel::FileName:
                EXPECT_EQ(notice(), QStringLiteral("File Name : ") + TuneName);
                break;
            case Panel::DownloadWaits:
                EXPECT_EQ(notice(), WtsCM::DownloadWaitsNotice) << "the download still waits";
                break;
            case Panel::DownloadDropped:
                EXPECT_EQ(notice(), SendRule::DownloadDroppedNotice);
                if (c.acts == std::vector<Act>{Act::Download, Act::Load}) {
                    EXPECT_TRUE(w.grab().save(
                        Screenshot_Path(QStringLiteral("main-download-dropped.png"))));
                }
                break;
            }
            break;
        }
    }
    EXPECT_EQ(SendPath::Download_Outstanding(), c.downloadWaits);
    const QString shown = w.Txt128[Cell]->text();
    unit.clearFrames();

    dialogs.answer(c.answer);
    backToMain(w);
    choose(w, w.mnuStatus, w.mnuOnline);
    const auto asked = questions();
    if (c.asked == 0) {
        EXPECT_TRUE(asked.empty()) << asked.front().text.toStdString();
    } else {
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked.front().text.startsWith(
            QStringLiteral("%1 change(s) made off-line have not been sent").arg(c.asked)))
            << asked.front().text.toStdString();
        // No download waits: going on-line reads the unit over the changes.
        EXPECT_TRUE(
            asked.front().text.contains(QStringLiteral("reads the unit's map into the grid")))
            << asked.front().text.toStdString();
    }

    if (c.answer == Dialogs::Answer::No) {
        // Off-line still: the changes stay in the grid and nothing goes out.
        EXPECT_EQ(OnlineState, QStringLiteral("Offline"));
        QTest::qWait(300);
        EXPECT_EQ(w.Txt128[Cell]->text(), shown);
        EXPECT_EQ(writesReceived(), 0);
        EXPECT_EQ(unit.byte(6, Cell), UnitsByte);
        return;
    }

    ASSERT_EQ(OnlineState, QStringLiteral("Online"));
    ASSERT_TRUE(Wait_Link_Settled());
    QTest::qWait(300); // a few polls more: nothing goes out late
    if (c.fileSent) {
        EXPECT_TRUE(unitHolds(file)) << "the loaded map went to the unit";
        EXPECT_TRUE(readOutAfterWrites()) << "the download ends in a read-out";
    } else {
        EXPECT_EQ(writesReceived(), 0) << "nothing was sent to the unit";
        EXPECT_EQ(unit.byte(6, Cell), UnitsByte);
    }
    expectGridIsTheUnits(w);
    EXPECT_NE(notice().toStdString(), SendRule::DownloadDroppedNotice.toStdString())
        << "the notice of the off-line spell has gone";
    EXPECT_NE(notice().toStdString(), WtsCM::DownloadWaitsNotice.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineLoad,
    ::testing::Values(
        OfflineCase{
            "a typed cell then the load", {Act::Type, Act::Load}, Panel::FileName, false, 0},
        OfflineCase{"two typed cells, the load, another typed cell, Yes",
                    {Act::Type, Act::Type, Act::Load, Act::Type},
                    Panel::FileName,
                    false,
                    1,
                    Dialogs::Answer::Yes},
        OfflineCase{"a typed cell, the load, another typed cell, No",
                    {Act::Type, Act::Load, Act::Type},
                    Panel::FileName,
                    false,
                    1,
                    Dialogs::Answer::No},
        OfflineCase{
            "PG then the load", {Act::Download, Act::Load}, Panel::DownloadDropped, false, 0},
        OfflineCase{"a typed cell, PG, then the load",
                    {Act::Type, Act::Download, Act::Load},
                    Panel::DownloadDropped,
                    false,
                    0},
        OfflineCase{"PG, the load, a typed cell, Yes",
                    {Act::Download, Act::Load, Act::Type},
                    Panel::DownloadDropped,
                    false,
                    1,
                    Dialogs::Answer::Yes},
        OfflineCase{"PG, the load, a typed cell, No",
                    {Act::Download, Act::Load, Act::Type},
                    Panel::DownloadDropped,
                    false,
                    1,
                    Dialogs::Answer::No},
        OfflineCase{"the load, PG, the same map loaded again",
                    {Act::Load, Act::Download, Act::Load},
                    Panel::DownloadWaits,
                    true,
                    0,
                    Dialogs::Answer::Yes,
                    true}),
    By_Case_Name());
