// A lock that comes and goes: the unit's live replies report No-Tune, then stop
// reporting it with no read-out in between (No-Tune taken off from elsewhere).
// The lock was met either in the live replies of a unit read unlocked (the
// program holds the map read before) or at a read-out (it holds none of the
// unit's maps). Either way the screen says nothing of a lock the replies no
// longer report, and every edit path gives one answer: with the map held the
// edit reaches the unit, without it the edit is refused with the words that name
// Tools > Upload and nothing changes. Through the real menus, keys, windows and
// the simulated unit behind the serial port.

#include "View3dTestSupport.h"

#include "core/ImageSnapshot.h"
#include "core/KeptImage.h"
#include "core/WtsDis.h"
#include "library/Entries.h"
#include "library/LibraryState.h"
#include "library/MainSave.h"
#include "library/frmLibEdit.h"
#include "link/MapWrite.h"
#include "link/SendRule.h"
#include "mainwin/BarIndicators.h"
#include "mainwin/MapCellText.h"
#include "tests/support/CaseNames.h"
#include "tests/support/WindowWaits.h"

#include <QCheckBox>
#include <QPushButton>
#include <algorithm>
#include <string_view>

namespace {

enum class Met { LiveReplies, ReadOut };

// The live cell the simulated engine sits in.
constexpr int EngineCell = 3 * 16 + 5;

class LockCameAndWent : public ViewWindowTest {
protected:
    LockCameAndWent() { unit.setLiveCell(EngineCell); }

    // An unlocked unit read and polled; the lock met in its live replies or at a
    // read-out; then the replies stop reporting it, with no read-out.
    frmMain& lockThenUnlock(Met met) {
        frmMain& w = loadOnlineActive([](frmMain& main) {
            Library::Wire_Entries(main);
            View3D::Wire_Entries(main);
        });
        EXPECT_TRUE(QTest::qWaitFor([] { return LiveRpm > 0; }, 5000)) << "readings taken";
        unit.faults.locked = true;
        if (met == Met::ReadOut)
            w.mnuUpload->trigger();
        EXPECT_TRUE(QTest::qWaitFor([] { return UnitLocked == 1 && Link_Settled(); }, 20000));
        waitPolls(2);
        EXPECT_TRUE(w.lblNoComms[2]->isVisible()) << "the lock is shown while it lasts";
        EXPECT_EQ(NoMapUnderLock, met == Met::ReadOut ? 1 : 0);
        unit.faults.locked = false;
        EXPECT_TRUE(QTest::qWaitFor([] { return UnitLocked == 0 && Link_Settled(); }, 5000));
        waitPolls(2);
        activate(w);
        return w;
    }
    void waitPolls(int n) {
        const int polls = unit.polls();
        EXPECT_TRUE(QTest::qWaitFor([&] { return unit.polls() > polls + n; }, 5000));
    }
    void activate(QWidget& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QString notice() const { return window->StatusPanel[SendRule::NoticePanel]->text(); }

    // The bytes an edit of any path may change: the three maps and the
    // deflection scale of the parameter block.
    struct UnitMaps {
        std::vector<int> map5, map6, deflection;
        bool operator==(const UnitMaps&) const = default;
    };
    UnitMaps unitMaps() const {
        UnitMaps m;
        for (int a = 0; a <= 255; ++a)
            m.map5.push_back(unit.byte(5, a));
        for (int a = 0; a <= 175; ++a)
            m.map6.push_back(unit.byte(6, a));
        for (int a = Idx_DeflScale; a < Idx_DeflScale + 8; ++a)
            m.deflection.push_back(unit.byte(4, a));
        return m;
    }
    static UnitMaps imageMaps() {
        UnitMaps m;
        for (int a = 0; a <= 255; ++a)
            m.map5.push_back(Map5Image[a]);
        for (int a = 0; a <= 175; ++a)
            m.map6.push_back(Map6Image[a]);
        for (int a = Idx_DeflScale; a < Idx_DeflScale + 8; ++a)
            m.deflection.push_back(ParamBlock[a]);
        return m;
    }
    // The grid boxes show the image's map of the tab shown.
    static bool gridShowsImage(const frmMain& w) {
        const int tab = w.Shown_Tab();
        const MapCellText::Layout& map = MapCellText::ForTab(tab);
        for (int n = 0; n < 128; ++n)
            if (w.Txt128[n]->text() != MapCellText::Cell(tab, map.cellBase + n))
                return false;
        return true;
    }
    static bool gridEmpty(const frmMain& w) {
        return std::all_of(w.Txt128.begin(), w.Txt128.end(),
                           [](const QLineEdit* box) { return box->text().isEmpty(); });
    }
};

std::string metName(Met met) {
    return met == Met::LiveReplies ? "met in the live replies" : "met at a read-out";
}

struct LockWay {
    const char* name;
    Met met;
};

class TheLockEnded : public LockCameAndWent, public ::testing::WithParamInterface<LockWay> {};

} // namespace

TEST_P(TheLockEnded, TheBannerGoesAndEveryEntryIsThere) {
    const Met met = GetParam().met;
    frmMain& w = lockThenUnlock(met);

    EXPECT_FALSE(w.lblNoComms[2]->isVisible()) << "no word of a lock the replies do not report";
    for (QAction* a : {w.mnuF4, w.mnuF5, w.mnuF6, w.mnuF7, w.mnuF8, w.mnuF9, w.mnu3DMap, w.mnuSave,
                       w.mnuSaveAS, w.mnuChangeNames})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // The setup folder's entries are not wired here: their state is what counts.
    for (QAction* a : {w.mnuGlobal, w.mnuScale})
        EXPECT_TRUE(frmMain::Entry_State(a)) << a->text().toStdString();
    for (QPushButton* b : {w.cmdF4, w.cmdF5, w.cmdF6, w.cmdF7, w.cmdF8, w.cmdF9})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

    // The unit gives its readings again: the readouts, the bars and the RPM figure
    // show values, not the no-value text of the lock.
    EXPECT_NE(w.RCNum[0]->text(), WtsDis::NoValue);
    EXPECT_EQ(w.RCNum[0]->text(), QString::number(LiveRpm)) << "the unit's RPM";
    EXPECT_NE(w.lblRPMShow->text(), WtsDis::NoValue);
    EXPECT_EQ(w.lblVersionValue->text(), QString::number(sim::Unit::HardwareVersion));
    for (const Readouts::BarSlot& bar : w.BarSet->bars())
        if (bar.visible) {
            EXPECT_NE(bar.numText, WtsDis::NoValue) << bar.name.toStdString();
        }

    const QString grid = colours(w.Txt128, 0, 128);
    if (met == Met::LiveReplies) {
        EXPECT_TRUE(gridShowsImage(w)) << "the map read before the lock";
        EXPECT_TRUE(QTest::qWaitFor([&] { return colour(w.Txt128, EngineCell) == 'R'; }, 5000))
            << "the live cell is marked again";
    } else {
        EXPECT_TRUE(gridEmpty(w)) << "none of the unit's maps is held";
        EXPECT_FALSE(grid.contains('R') || grid.contains('O'))
            << "no live mark on a map not shown: " << grid.toStdString();
    }
    EXPECT_TRUE(w.grab().save(Screenshot_Path(
        QStringLiteral("main-lock-ended-%1.png")
            .arg(met == Met::LiveReplies ? QStringLiteral("live") : QStringLiteral("readout")))));
}

TEST_P(TheLockEnded, SaveAsSavesTheMapHeldOrSaysThereIsNone) {
    const Met met = GetParam().met;
    frmMain& w = lockThenUnlock(met);
    dialogs.clear();
    dialogs.file(folder.file(QStringLiteral("After the lock.kvr")));

    w.mnuSaveAS->trigger();

    if (met == Met::LiveReplies) {
        ASSERT_TRUE(FormInstance<frmLibEdit>::loaded()) << "the map-file editor opens to save";
        EXPECT_EQ(LibRecord[2], QStringLiteral("After the lock.kvr"));
        return;
    }
    EXPECT_FALSE(FormInstance<frmLibEdit>::loaded());
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.records()[0].text, Library::NoUnitMapToSave);
    EXPECT_FALSE(folder.exists(QStringLiteral("After the lock.kvr")));
}

// The lock bit comes and goes again: each time the screen follows the replies.
TEST_P(TheLockEnded, ALockThatComesAgainIsShownAgainAndItsEndToo) {
    const Met met = GetParam().met;
    frmMain& w = lockThenUnlock(met);
    ASSERT_FALSE(w.lblNoComms[2]->isVisible());

    unit.faults.locked = true;
    ASSERT_TRUE(QTest::qWaitFor([] { return UnitLocked == 1 && Link_Settled(); }, 5000));
    waitPolls(2);
    EXPECT_TRUE(w.lblNoComms[2]->isVisible());
    EXPECT_FALSE(w.mnuF4->isEnabled());
    EXPECT_FALSE(w.cmdF4->isEnabled());
    EXPECT_EQ(w.RCNum[0]->text(), WtsDis::NoValue);
    EXPECT_EQ(NoMapUnderLock, met == Met::ReadOut ? 1 : 0) << "the map held is as before";

    unit.faults.locked = false;
    ASSERT_TRUE(QTest::qWaitFor([] { return UnitLocked == 0 && Link_Settled(); }, 5000));
    waitPolls(2);
    activate(w);
    EXPECT_FALSE(w.lblNoComms[2]->isVisible());
    EXPECT_TRUE(w.mnuF4->isEnabled());
    EXPECT_NE(w.RCNum[0]->text(), WtsDis::NoValue);

    // F4 by key after the second lock: the unit's byte steps with the grid's, or
    // the refusal names the way on.
    w.Select_Tab(1);
    const int address = MapWrite::Place_Of(MapWrite::Map::Analog).base + EngineCell;
    const int before = unit.byte(5, address);
    w.txtEnter->setFocus();
    QTest::keyClick(w.txtEnter, Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([] { return Link_Settled(); }, 5000));
    waitPolls(2);
    if (met == Met::LiveReplies) {
        EXPECT_EQ(unit.byte(5, address), (before + 1) & 0xFF) << "the unit's byte stepped";
        EXPECT_EQ(w.Txt128[EngineCell]->text(), MapCellText::Cell(1, address))
            << "and the grid shows it";
        EXPECT_EQ(Map5Image[address], unit.byte(5, address));
    } else {
        EXPECT_EQ(unit.byte(5, address), before);
        EXPECT_EQ(notice(), SendRule::NoUnitMapNotice);
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, TheLockEnded,
                         ::testing::Values(LockWay{"met in the live replies", Met::LiveReplies},
                                           LockWay{"met at a read-out", Met::ReadOut}),
                         By_Case_Name());

namespace {

class AnEditAfterTheLock;

struct EditPath {
    const char* name;
    Met met;
    std::function<void(AnEditAfterTheLock&, frmMain&)> edit;
    bool inTheView = false; // told in the 3-D view's own status bar too
};

class AnEditAfterTheLock : public LockCameAndWent, public ::testing::WithParamInterface<EditPath> {
public:
    void typeInGrid(frmMain& w, bool column) {
        w.Select_Tab(2);
        if (w.chkAdjustColumn->isChecked() != column)
            QTest::mouseClick(w.chkAdjustColumn, Qt::LeftButton);
        click(w.Txt128[37]);
        enter(QStringLiteral("77"));
    }
    void fKey(frmMain& w, Qt::Key k) {
        w.txtEnter->setFocus();
        QTest::keyClick(w.txtEnter, k);
    }
    void console(frmMain& w, const QString& line) {
        w.txtDOS->setFocus();
        QTest::keyClicks(w.txtDOS, line);
        QTest::keyClick(w.txtDOS, Qt::Key_Return);
    }
    void viewKey(frmMain& w, Qt::Key k) {
        // The user reaches the view through the 3D Map menu.
        EXPECT_TRUE(w.mnu3DMap->isEnabled());
        frm3DDrw& v = openView(w, w.mnu3DIgn);
        QTest::keyClick(&v, k);
        viewStatus = v.Status_Text();
        EXPECT_TRUE(v.grab().save(
            Screenshot_Path(QStringLiteral("view-after-lock-%1.png").arg(Case_File_Name()))));
        v.close();
        EXPECT_TRUE(Wait_Unloaded<frm3DDrw>());
        activate(w);
    }
    static QString Case_File_Name() {
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
            .replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    QString viewStatus;
};

} // namespace

TEST_P(AnEditAfterTheLock, ReachesTheUnitWithTheMapHeldOrIsRefusedWithTheWayOn) {
    const EditPath& path = GetParam();
    frmMain& w = lockThenUnlock(path.met);
    const UnitMaps before = unitMaps();
    const ImageSnapshot image = ImageSnapshot::Take();
    ASSERT_EQ(imageMaps() == before, path.met == Met::LiveReplies)
        << "the image holds the unit's maps exactly when they were read";
    dialogs.clear();

    path.edit(*this, w);
    ASSERT_TRUE(QTest::qWaitFor([] { return Link_Settled(); }, 10000));
    waitPolls(2);

    if (path.met == Met::LiveReplies) {
        EXPECT_NE(unitMaps(), before) << "the edit reached the unit";
        EXPECT_EQ(unitMaps(), imageMaps()) << "the unit holds what the program holds";
        EXPECT_TRUE(gridShowsImage(w)) << "and the grid shows it";
        EXPECT_NE(notice(), SendRule::NoUnitMapNotice);
    } else {
        EXPECT_EQ(notice(), SendRule::NoUnitMapNotice);
        if (path.inTheView) {
            EXPECT_EQ(viewStatus, SendRule::NoUnitMapNotice) << "said where the user looks";
        }
        EXPECT_EQ(unitMaps(), before) << "nothing reached the unit";
        EXPECT_TRUE(KeptImage::Same_Edits(ImageSnapshot::Take(), image)) << "nothing changed";
        EXPECT_TRUE(gridEmpty(w)) << "the grid shows no map";
    }
    for (const auto& r : dialogs.records())
        ADD_FAILURE() << "a box: " << r.title.toStdString() << ": " << r.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AnEditAfterTheLock, ::testing::ValuesIn([] {
        using T = AnEditAfterTheLock;
        const std::vector<std::pair<const char*, std::function<void(T&, frmMain&)>>> paths{
            {"a typed cell", [](T& t, frmMain& w) { t.typeInGrid(w, false); }},
            {"a typed column", [](T& t, frmMain& w) { t.typeInGrid(w, true); }},
            {"the F4 key", [](T& t, frmMain& w) { t.fKey(w, Qt::Key_F4); }},
            {"the F4 button", [](T&, frmMain& w) { QTest::mouseClick(w.cmdF4, Qt::LeftButton); }},
            {"the F7 key", [](T& t, frmMain& w) { t.fKey(w, Qt::Key_F7); }},
            {"the F8 button", [](T&, frmMain& w) { QTest::mouseClick(w.cmdF8, Qt::LeftButton); }},
            {"a console command", [](T& t, frmMain& w) { t.console(w, QStringLiteral("dl 20")); }},
            {"Page Up in the 3-D view", [](T& t, frmMain& w) { t.viewKey(w, Qt::Key_PageUp); }},
            {"F8 in the 3-D view", [](T& t, frmMain& w) { t.viewKey(w, Qt::Key_F8); }},
        };
        static std::vector<std::string> names;
        std::vector<EditPath> cases;
        for (const Met met : {Met::LiveReplies, Met::ReadOut})
            for (const auto& [name, edit] : paths) {
                names.push_back(std::string(name) + " after a lock " + metName(met));
                cases.push_back(
                    EditPath{nullptr, met, edit,
                             std::string_view(name).find("3-D") != std::string_view::npos});
            }
        for (std::size_t i = 0; i < cases.size(); ++i)
            cases[i].name = names[i].c_str();
        return cases;
    }()),
    By_Case_Name());
