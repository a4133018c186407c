// What the window shows of a locked (No-Tune) unit, and that it works on the
// image again once the program is off-line: through the real menus, the library
// window and the simulated unit behind the serial port.

#include "WindowTestSupport.h"

#include "core/AxisLabels.h"
#include "core/ImageSnapshot.h"
#include "core/KeptImage.h"
#include "core/MapImage.h"
#include "core/WtsDis.h"
#include "library/MainSave.h"
#include "link/LinkState.h"
#include "link/SendRule.h"
#include "mainwin/BarIndicators.h"
#include "mainwin/MapCellText.h"
#include "mainwin/MapCopyText.h"
#include "mainwin/Readings.h"
#include "platform/TextFile.h"
#include "tests/support/CaseNames.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <functional>
#include <string_view>

namespace {

// The grid boxes show the image's map of the tab shown.
bool gridShowsImage(const frmMain& w) {
    const int tab = w.Shown_Tab();
    const MapCellText::Layout& map = MapCellText::ForTab(tab);
    for (int n = 0; n < 128; ++n)
        if (w.Txt128[n]->text() != MapCellText::Cell(tab, map.cellBase + n))
            return false;
    return true;
}

class LockedUnit : public LibraryWindowTest {
protected:
    LockedUnit() { unit.faults.locked = true; }
};

} // namespace

TEST_F(LockedUnit, TheReadoutsStayNamedAndSayTheirValuesAreNotGiven) {
    frmMain& w = openOnlineWired();
    ASSERT_EQ(UnitLocked, 1);
    const int polls = unit.polls();
    ASSERT_TRUE(QTest::qWaitFor([&] { return unit.polls() > polls + 3; }, 5000));
    EXPECT_TRUE(w.lblNoComms[2]->isVisible());
    EXPECT_EQ(w.lblNoComms[2]->text(), QStringLiteral("NO TUNE Enabled"));
    // The shipped display set-up: ten text readouts, RPM first.
    EXPECT_EQ(w.lblRC[0]->text(), QStringLiteral("RPM"));
    for (int s = 0; s < 10; ++s) {
        EXPECT_TRUE(w.lblRC[s]->isVisible()) << s;
        EXPECT_FALSE(w.lblRC[s]->text().isEmpty()) << s;
        EXPECT_EQ(w.RCNum[s]->text(), WtsDis::NoValue) << s;
    }
    EXPECT_TRUE(w.grab().save(Screenshot_Path(QStringLiteral("main-locked-unit.png"))));
}

TEST_F(LockedUnit, OffLineTheBannerGoesAndALibraryMapIsShown) {
    const Image file = writeTune(QStringLiteral("Stage.kvr"), 23);
    frmMain& w = openOnlineWired();
    ASSERT_EQ(UnitLocked, 1);
    ASSERT_TRUE(w.lblNoComms[2]->isVisible());

    w.mnuOffline->trigger();
    ASSERT_EQ(OnlineState, QStringLiteral("Offline"));
    EXPECT_FALSE(w.lblNoComms[2]->isVisible()) << "no unit, no lock";
    EXPECT_TRUE(w.mnuSave->isEnabled());
    EXPECT_EQ(w.RCNum[0]->text(), QStringLiteral("0")) << "the readings the program holds";
    // The locked unit's maps were never read: the default map is loaded first.
    EXPECT_GT(runSequencer(), 0);

    frmLoadLib& lib = openLibrary(w);
    EXPECT_FALSE(lib.chkDownNOW->isEnabled());
    clickRow(lib, QStringLiteral("Stage.kvr"));
    QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
    EXPECT_EQ(bytes(Map5Image, 0, 255), bytes(file.map5, 0, 255));
    EXPECT_EQ(bytes(Map6Image, 0, 175), bytes(file.map6, 0, 175));
    for (int tab : {1, 2, 3}) {
        w.Select_Tab(tab);
        EXPECT_TRUE(gridShowsImage(w)) << "tab " << tab;
    }
    EXPECT_EQ(w.Txt128[5]->text(), MapCellText::Cell(3, 5));
    EXPECT_FALSE(w.Txt128[5]->text().isEmpty());
    EXPECT_TRUE(w.grab().save(Screenshot_Path(QStringLiteral("main-after-locked-unit.png"))));
}

namespace {

// A map held, then a locked unit in the place of the unit or the file it came
// from: the locked unit's read-out reads its parameter block and no map, so the
// map held before is no unit's map any more.
struct HeldBefore {
    const char* name;
    enum class Map { LibraryOnLine, LibraryOffLine, UnitRead } map;
};

class OffLineAfterALockedUnit : public LibraryWindowTest,
                                public ::testing::WithParamInterface<HeldBefore> {
protected:
    OffLineAfterALockedUnit() {
        // The default map as a fresh start loads it into an empty image.
        WtsGeneral::Load_Blank_Template();
        defaultMap = ImageSnapshot::Take();
        defaultRpm = WtsUp::Set_Axis_Labels(0).lblrpm;
        ImageSnapshot{}.Restore();
        KeptImageCopy.reset();
        stage = writeTune(QStringLiteral("Stage.kvr"), 23);
    }
    void loadStage(frmMain& w, bool download) {
        frmLoadLib& lib = openLibrary(w);
        if (lib.chkDownNOW->isChecked() != download)
            QTest::mouseClick(lib.chkDownNOW, Qt::LeftButton);
        clickRow(lib, QStringLiteral("Stage.kvr"));
        QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
        ASSERT_EQ(bytes(Map5Image, 0, 255), bytes(stage.map5, 0, 255));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The locked unit has settings of its own: a slower RPM axis and no advance.
    void lockTheUnit() {
        for (int n = 0; n < 16; ++n) {
            const int at = Idx_RpmScale + 2 * n;
            const int period = (unit.byte(4, at) * 256 + unit.byte(4, at + 1)) * 6 / 5;
            unit.setByte(4, at, period / 256);
            unit.setByte(4, at + 1, period % 256);
        }
        unit.setByte(4, Idx_IgnAdvLimit, 0);
        unit.faults.locked = true;
    }
    static bool lockedAndPolling() { return UnitLocked == 1 && Link_Settled(); }

    ImageSnapshot defaultMap;
    std::array<QString, 16> defaultRpm;
    Image stage;
};

} // namespace

TEST_P(OffLineAfterALockedUnit, LoadsTheDefaultMapAndShowsNothingOfTheMapOrUnitBefore) {
    frmMain* window = nullptr;
    switch (GetParam().map) {
    case HeldBefore::Map::LibraryOnLine:
        window = &openOnlineWired();
        loadStage(*window, false);
        ASSERT_EQ(GridNotUnits, 1) << "the loaded map was not sent";
        lockTheUnit();
        window->mnuUpload->trigger();
        break;
    case HeldBefore::Map::LibraryOffLine:
        window = &openWired();
        loadStage(*window, false);
        lockTheUnit();
        window->mnuOnline->trigger();
        break;
    case HeldBefore::Map::UnitRead:
        window = &openOnlineWired();
        ASSERT_TRUE(QTest::qWaitFor([] { return LiveRpm > 0; }, 5000)) << "readings taken";
        lockTheUnit();
        window->mnuUpload->trigger();
        break;
    }
    frmMain& w = *window;
    ASSERT_TRUE(QTest::qWaitFor(lockedAndPolling, 20000));

    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.mnuOffline->trigger();
    ASSERT_EQ(OnlineState, OnlineStates::Offline);
    // The readouts show what the program starts with, nothing of a unit before.
    const Readouts::TextReadouts start =
        Readouts::Text_Values(Readouts::Offered_Rows(), Readouts::ReadingSet{});
    for (int s = 0; s < Readouts::TextSlots; ++s)
        if (start[s].visible) {
            EXPECT_EQ(w.RCNum[s]->text(), start[s].value) << w.lblRC[s]->text().toStdString();
        }
    // So do the six bars and the RPM figures, as at start-up: no "?????" of the lock.
    Readouts::BarSlots6 startBars;
    Readouts::Bar_Draw(startBars, Readouts::Offered_Rows(), Readouts::ReadingSet{});
    for (int s = 0; s < Readouts::BarSlots; ++s) {
        EXPECT_EQ(w.BarSet->bars()[s].numText, startBars[s].numText) << "bar " << s;
        EXPECT_EQ(w.BarSet->bars()[s].length, startBars[s].length) << "bar " << s;
    }
    for (const QLabel* figure : {w.lblRPMShow, w.lblRPM_Map, w.lblAnalog_Defl})
        EXPECT_TRUE(figure->text().isEmpty())
            << figure->objectName().toStdString() << ": " << figure->text().toStdString();
    EXPECT_GT(runSequencer(), 0) << "the default map is loaded";
    EXPECT_EQ(MapLoaded, -1);

    // The image is the default map, whole: its cells, its settings, its texts.
    EXPECT_TRUE(KeptImage::Same_Edits(ImageSnapshot::Take(), defaultMap));
    EXPECT_EQ(ParamBlock[Idx_IgnAdvLimit], defaultMap.param[Idx_IgnAdvLimit]);
    EXPECT_TRUE(TuneFileName.isEmpty());
    for (int tab : {1, 2, 3}) {
        w.Select_Tab(tab);
        EXPECT_TRUE(gridShowsImage(w)) << "tab " << tab;
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(w.lblrpm[n]->text(), defaultRpm[n]) << "tab " << tab << " RPM " << n;
    }
    EXPECT_TRUE(w.grab().save(Screenshot_Path(QStringLiteral("main-off-line-after-lock.png"))));

    // Save writes the default map and nothing of the map before.
    dialogs.file(folder.file(QStringLiteral("After lock")));
    w.mnuSave->trigger();
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    type(ed.txtFields[3], QStringLiteral("After lock"));
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    ASSERT_TRUE(folder.exists(QStringLiteral("After lock.kvr")));
    const QByteArray saved = folder.read(QStringLiteral("After lock.kvr"));
    EXPECT_FALSE(saved.contains("Seed")) << "the earlier map's names";
    EXPECT_FALSE(saved.contains("Audi"));
    const ImageSnapshot shown = ImageSnapshot::Take();
    ImageSnapshot{}.Restore();
    TextReader file(folder.file(QStringLiteral("After lock.kvr")));
    while (!file.atEnd() && file.readLine() != QStringLiteral("MAPS:")) {
    }
    ASSERT_TRUE(WtsGeneral::Parse_Map_Image(file).ok());
    EXPECT_EQ(bytes(ParamBlock, 128, 255), bytes(defaultMap.param, 128, 255));
    EXPECT_EQ(bytes(Map5Image, 0, 255), bytes(defaultMap.map5, 0, 255));
    EXPECT_EQ(bytes(Map6Image, 0, 175), bytes(defaultMap.map6, 0, 175));
    shown.Restore();

    // The default map's advance limit holds an ignition entry, not the locked unit's.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Select_Tab(3);
    click(w.Txt128[20]);
    enter(QStringLiteral("5"));
    EXPECT_EQ(w.Txt128[20]->text(), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(
    HeldBefore, OffLineAfterALockedUnit,
    ::testing::Values(
        HeldBefore{"a library map loaded on-line without download", HeldBefore::Map::LibraryOnLine},
        HeldBefore{"a library map loaded off-line, then on-line", HeldBefore::Map::LibraryOffLine},
        HeldBefore{"an unlocked unit read", HeldBefore::Map::UnitRead}),
    By_Case_Name());

// A unit read and polled with the engine in a map cell, a library map loaded
// over its map and not sent, then a locked unit read in its place: nothing of
// the unit before stays marked live, and nothing says a loaded map is shown
// over a grid that shows none.
TEST_F(LibraryWindowTest, ALockedUnitReadShowsNoLiveMarkAndNoWordOfALoadedMap) {
    writeTune(QStringLiteral("Stage.kvr"), 23);
    unit.setLiveCell(3 * 16 + 5);
    frmMain& w = openOnlineWired();
    ASSERT_TRUE(QTest::qWaitFor([&] { return colour(w.Txt128, 3 * 16 + 5) == 'R'; }, 5000))
        << "the live cell is marked";
    ASSERT_TRUE(colours(w.TxtAMP, 0, 16).contains('R')) << "and its AMP row";
    frmLoadLib& lib = openLibrary(w);
    if (lib.chkDownNOW->isChecked())
        QTest::mouseClick(lib.chkDownNOW, Qt::LeftButton);
    clickRow(lib, QStringLiteral("Stage.kvr"));
    QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.StatusPanel[SendRule::NoticePanel]->text(), SendRule::NotUnitsNotice);

    unit.faults.locked = true;
    w.mnuUpload->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return UnitLocked == 1 && Link_Settled(); }, 20000));
    const int polls = unit.polls();
    ASSERT_TRUE(QTest::qWaitFor([&] { return unit.polls() > polls + 3; }, 5000));

    for (int tab : {1, 2, 3}) {
        w.Select_Tab(tab);
        EXPECT_FALSE(colours(w.Txt128, 0, 128).contains('R')) << "tab " << tab;
        EXPECT_FALSE(colours(w.Txt128, 0, 128).contains('O')) << "tab " << tab;
        EXPECT_FALSE(colours(w.TxtAMP, 0, 16).contains('R')) << "tab " << tab;
    }
    EXPECT_TRUE(w.Txt128[0]->text().isEmpty()) << "the grid shows no map";
    EXPECT_EQ(w.lblNoComms[0]->text(), QStringLiteral("Status: On-Line"));
    EXPECT_NE(w.StatusPanel[SendRule::NoticePanel]->text(), SendRule::NotUnitsNotice);
    EXPECT_FALSE(w.StatusPanel[SendRule::NoticePanel]->text().contains(QStringLiteral("Stage")));
    EXPECT_TRUE(w.grab().save(Screenshot_Path(QStringLiteral("main-locked-after-loaded-map.png"))));
}

namespace {

// An unlocked unit with an owner text of its own is read first; then a lock
// takes its place. What the window shows belongs to what the program holds now.
class AfterAnUnlockedUnit : public LibraryWindowTest {
protected:
    AfterAnUnlockedUnit() {
        unit.setText(QByteArray("Earlier Owner").leftJustified(32, ' '), 0);
        unit.setLiveCell(3 * 16 + 5);
    }
    frmMain& readUnlocked() {
        frmMain& w = openOnlineWired();
        const QString version = QString::number(sim::Unit::HardwareVersion);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblVersionValue->text() == version; }, 5000))
            << "the unit's hardware version is shown";
        EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("by  Earlier Owner")))
            << w.windowTitle().toStdString();
        return w;
    }
    static QString ownerOf(const QWidget& window) {
        const QString title = window.windowTitle();
        return title.mid(title.indexOf(QStringLiteral(" by ")) + 4).trimmed();
    }
    static bool lockedAndPolling() { return UnitLocked == 1 && Link_Settled(); }
    void waitPolls(int n) {
        const int polls = unit.polls();
        EXPECT_TRUE(QTest::qWaitFor([&] { return unit.polls() > polls + n; }, 5000));
    }
    void activate(frmMain& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The unit read is locked and read again; then it falls silent: the link
    // reads it afresh once, then goes off-line, holding no map.
    void lockedThenSilent(frmMain& w) {
        unit.faults.locked = true;
        w.mnuUpload->trigger();
        ASSERT_TRUE(QTest::qWaitFor(lockedAndPolling, 20000));
        unit.faults.silent = true;
        for (int i = 0; i < 2000 && OnlineState != OnlineStates::Offline; ++i)
            w.Link.Comm_Timer_Timer();
        ASSERT_EQ(OnlineState, OnlineStates::Offline);
        ASSERT_EQ(MapLoaded, 0) << "no map is held";
        activate(w);
    }
};

struct LockRead {
    const char* name;
    std::function<void(frmMain&)> read;
};

class ALockedUnitInThePlaceOfAnother : public AfterAnUnlockedUnit,
                                       public ::testing::WithParamInterface<LockRead> {};

} // namespace

TEST_P(ALockedUnitInThePlaceOfAnother, ShowsNeitherTheEarlierVersionNorItsOwner) {
    frmMain& w = readUnlocked();
    unit.faults.locked = true;
    GetParam().read(w);
    ASSERT_TRUE(QTest::qWaitFor(lockedAndPolling, 20000));
    waitPolls(3);
    // The locked unit's owner text is not read, nor its readings taken.
    EXPECT_EQ(w.lblVersionValue->text(), WtsDis::NoValue);
    EXPECT_EQ(ownerOf(w), DealerCompany) << w.windowTitle().toStdString();
    EXPECT_TRUE(
        w.grab().save(Screenshot_Path(QStringLiteral("main-locked-in-place-of-another.png"))));

    activate(w);
    w.mnuOffline->trigger();
    ASSERT_EQ(OnlineState, OnlineStates::Offline);
    // No unit: the label and the captions as before any unit was read.
    EXPECT_TRUE(w.lblVersionValue->text().isEmpty()) << w.lblVersionValue->text().toStdString();
    EXPECT_EQ(ownerOf(w), DealerCompany) << w.windowTitle().toStdString();
    EXPECT_GT(runSequencer(), 0) << "the default map is loaded";
    EXPECT_TRUE(w.lblVersionValue->text().isEmpty());
    EXPECT_EQ(ownerOf(w), DealerCompany);
}

INSTANTIATE_TEST_SUITE_P(Reads, ALockedUnitInThePlaceOfAnother,
                         ::testing::Values(LockRead{"read from the Tools menu",
                                                    [](frmMain& w) { w.mnuUpload->trigger(); }},
                                           LockRead{"found going on-line again",
                                                    [](frmMain& w) {
                                                        w.mnuOffline->trigger();
                                                        w.mnuOnline->trigger();
                                                    }}),
                         By_Case_Name());

namespace {

// Off-line with no map (a locked unit fell silent): every way of typing into the
// grid or the AMP column is refused, and no box is marked live.
class OffLineWithNoMap;
struct NoMapEntry {
    const char* name;
    std::function<void(OffLineWithNoMap&, frmMain&)> select;
};

class OffLineWithNoMap : public AfterAnUnlockedUnit,
                         public ::testing::WithParamInterface<NoMapEntry> {
public:
    void clickBox(QLineEdit* box) { click(box); }
    void press(Qt::Key k) { key(k); }
};

} // namespace

TEST_P(OffLineWithNoMap, ARefusedEntryMarksNoLiveCellOrRow) {
    frmMain& w = readUnlocked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return colour(w.Txt128, 3 * 16 + 5) == 'R'; }, 5000));
    ASSERT_NO_FATAL_FAILURE(lockedThenSilent(w));
    const ImageSnapshot before = ImageSnapshot::Take();

    GetParam().select(*this, w);
    enter(QStringLiteral("5"));
    EXPECT_EQ(w.StatusPanel[SendRule::NoticePanel]->text(), SendRule::NoMapNotice);
    EXPECT_TRUE(KeptImage::Same_Edits(ImageSnapshot::Take(), before)) << "nothing changed";
    const QString grid = colours(w.Txt128, 0, 128);
    const QString amp = colours(w.TxtAMP, 0, 16);
    EXPECT_FALSE(grid.contains('R') || grid.contains('O')) << grid.toStdString();
    EXPECT_FALSE(amp.contains('R') || amp.contains('O')) << amp.toStdString();
    for (QLineEdit* box : w.Txt128)
        EXPECT_TRUE(box->text().isEmpty()) << "the grid shows no map";
    if (std::string_view(GetParam().name) == "a grid cell typed") {
        EXPECT_TRUE(
            w.grab().save(Screenshot_Path(QStringLiteral("main-no-map-entry-refused.png"))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OffLineWithNoMap,
    ::testing::Values(NoMapEntry{"a grid cell typed",
                                 [](OffLineWithNoMap& t, frmMain& w) { t.clickBox(w.Txt128[20]); }},
                      NoMapEntry{"an AMP row typed",
                                 [](OffLineWithNoMap& t, frmMain& w) { t.clickBox(w.TxtAMP[3]); }},
                      NoMapEntry{"a grid cell reached with the arrows",
                                 [](OffLineWithNoMap& t, frmMain& w) {
                                     t.clickBox(w.Txt128[20]);
                                     t.press(Qt::Key_Up);
                                     t.press(Qt::Key_Left);
                                 }},
                      NoMapEntry{"a column with Adjust Column ticked",
                                 [](OffLineWithNoMap& t, frmMain& w) {
                                     QTest::mouseClick(w.chkAdjustColumn, Qt::LeftButton);
                                     t.clickBox(w.Txt128[20]);
                                 }}),
    By_Case_Name());

// A locked unit's read-out reads none of its maps. When the lock then ends with
// no read-out (No-Tune taken off by another program while this one polls), the
// program still holds none of the unit's maps: nothing typed goes to the unit,
// least of all a column worked out from an image that holds no map, until the
// unit is read.
TEST_F(AfterAnUnlockedUnit, ALockEndedWithoutAReadOutTakesNoEditUntilTheUnitIsRead) {
    frmMain& w = readUnlocked();
    unit.faults.locked = true;
    w.mnuUpload->trigger();
    ASSERT_TRUE(QTest::qWaitFor(lockedAndPolling, 20000));
    unit.faults.locked = false;
    ASSERT_TRUE(QTest::qWaitFor([] { return UnitLocked == 0 && Link_Settled(); }, 5000));
    activate(w);
    const std::vector<int> map5 = unitBytes(5, 0, 255);
    const std::vector<int> map6 = unitBytes(6, 0, 175);

    QTest::mouseClick(w.chkAdjustColumn, Qt::LeftButton);
    click(w.Txt128[20]);
    enter(QStringLiteral("5"));
    QTest::mouseClick(w.chkAdjustColumn, Qt::LeftButton);
    click(w.Txt128[37]);
    enter(QStringLiteral("7"));
    waitPolls(3);
    EXPECT_EQ(unitBytes(5, 0, 255), map5) << "the unit's map stays as it was";
    EXPECT_EQ(unitBytes(6, 0, 175), map6);
    EXPECT_EQ(w.StatusPanel[SendRule::NoticePanel]->text(), SendRule::NoUnitMapNotice);
    for (QLineEdit* box : w.Txt128)
        EXPECT_TRUE(box->text().isEmpty()) << "the grid shows no map";

    // Read afresh, the unit's map is held and an edit goes to the unit again.
    w.mnuUpload->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return NoMapUnderLock == 0 && Link_Settled(); }, 20000));
    activate(w);
    click(w.Txt128[37]);
    enter(QStringLiteral("7"));
    EXPECT_EQ(w.Txt128[37]->text(), QStringLiteral("7"));
    const MapCellText::Layout& map = MapCellText::ForTab(w.Shown_Tab());
    const int address = map.cellBase + 37;
    const ImageTable& table = map.page == 5 ? Map5Image : Map6Image;
    EXPECT_EQ(table[address], 7);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return unit.byte(map.page, address) == table[address] && Link_Settled(); }, 5000))
        << "the unit holds " << unit.byte(map.page, address);
}

namespace {

// The ways a lock comes after an unlocked unit was read, and the map the
// program holds while it lasts.
struct LockComes {
    const char* name;
    enum class Way { LiveReplies, LockingDownload, LockedReadOut } way;
};

class TheLockedScreens : public AfterAnUnlockedUnit,
                         public ::testing::WithParamInterface<LockComes> {
protected:
    TheLockedScreens() { stage = writeTune(QStringLiteral("Road.kvr"), 11); }
    Image stage;
};

} // namespace

TEST_P(TheLockedScreens, EachTabShowsItsOwnMapOrNoneAndTheLockAsALockedReadOutShowsIt) {
    frmMain& w = readUnlocked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return colour(w.Txt128, 3 * 16 + 5) == 'R'; }, 5000));
    using Way = LockComes::Way;
    const Way way = GetParam().way;
    switch (way) {
    case Way::LiveReplies:
        // No-Tune set in the unit while it is polled: its replies report the lock.
        unit.faults.locked = true;
        ASSERT_TRUE(QTest::qWaitFor([] { return UnitLocked == 1; }, 5000));
        break;
    case Way::LockingDownload: {
        NoTuneFlag = 170; // the dealer file's "No Tune y/n: y"
        frmLoadLib& lib = openLibrary(w);
        ASSERT_TRUE(lib.chkDownNOW->isChecked());
        clickRow(lib, QStringLiteral("Road.kvr"));
        QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return unit.locked(); }, 10000));
        break;
    }
    case Way::LockedReadOut:
        unit.faults.locked = true;
        w.mnuUpload->trigger();
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor(lockedAndPolling, 20000));
    unit.clearFrames();
    waitPolls(3);
    if (way == Way::LiveReplies) {
        for (const QByteArray& f : unit.frames())
            EXPECT_TRUE(f.startsWith('1')) << "only polls go out: " << f.toHex().toStdString();
    }
    activate(w);

    // The lock as a locked read-out shows it: the readouts named without values,
    // the banner, the menus of the No-Tune arrangement.
    EXPECT_TRUE(w.lblNoComms[2]->isVisible());
    EXPECT_EQ(w.lblNoComms[2]->text(), QStringLiteral("NO TUNE Enabled"));
    EXPECT_EQ(w.RCNum[0]->text(), WtsDis::NoValue);
    EXPECT_EQ(w.lblRPMShow->text(), WtsDis::NoValue);
    EXPECT_EQ(w.lblVersionValue->text(), WtsDis::NoValue);
    EXPECT_FALSE(w.mnuSave->isEnabled());

    // What the program holds: the unit's map read before the lock, the map sent
    // with the lock, or no map at all.
    const bool mapHeld = way != Way::LockedReadOut;
    if (way == Way::LiveReplies) {
        EXPECT_EQ(bytes(Map5Image, 0, 255), unitBytes(5, 0, 255)) << "the unit's map stays";
        EXPECT_EQ(bytes(Map6Image, 0, 175), unitBytes(6, 0, 175));
    }
    if (way == Way::LockingDownload) {
        EXPECT_EQ(bytes(Map5Image, 0, 255), bytes(stage.map5, 0, 255)) << "the map sent stays";
    }
    const QString panel = w.StatusPanel[SendRule::NoticePanel]->text();
    if (way == Way::LockingDownload)
        EXPECT_EQ(panel, QStringLiteral("File Name : Road.kvr"));
    else
        EXPECT_FALSE(panel.contains(QStringLiteral("File Name"))) << panel.toStdString();

    const std::array<Qt::Key, 3> tabKeys{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3};
    for (int tab : {1, 2, 3}) {
        QTest::keyClick(w.txtEnter, tabKeys[static_cast<std::size_t>(tab - 1)]);
        ASSERT_EQ(MapTab, tab);
        const MapCellText::Layout& map = MapCellText::ForTab(tab);
        std::array<QString, 128> cells;
        for (int n = 0; n < 128; ++n) {
            cells[n] = mapHeld ? MapCellText::Cell(tab, map.cellBase + n) : QString();
            EXPECT_EQ(w.Txt128[n]->text(), cells[n]) << "tab " << tab << " cell " << n;
        }
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(w.TxtAMP[r]->text(),
                      mapHeld ? MapCellText::Amp(tab, map.ampBase + r) : QStringLiteral(" "))
                << "tab " << tab << " AMP row " << r;
        EXPECT_FALSE(colours(w.Txt128, 0, 128).contains('R')) << "tab " << tab;
        EXPECT_FALSE(colours(w.TxtAMP, 0, 16).contains('R')) << "tab " << tab;
        // Edit > Copy Map copies the tab shown, and only it.
        std::array<QString, 16> rpm;
        for (int r = 0; r < 16; ++r)
            rpm[r] = w.lblrpm[r]->text();
        QApplication::clipboard()->clear();
        QTest::keyClick(w.txtEnter, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), MapCopyText::Copy_Map_Text(cells, rpm))
            << "tab " << tab;
        EXPECT_TRUE(
            w.grab().save(Screenshot_Path(QStringLiteral("main-locked-%1-tab%2.png")
                                              .arg(QString::fromLatin1(GetParam().name)
                                                       .replace(QLatin1Char(' '), QLatin1Char('-')))
                                              .arg(tab))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, TheLockedScreens,
    ::testing::Values(LockComes{"reported in the live replies", LockComes::Way::LiveReplies},
                      LockComes{"set by a download", LockComes::Way::LockingDownload},
                      LockComes{"found by a read-out", LockComes::Way::LockedReadOut}),
    By_Case_Name());

namespace {

// Off-line with no map (a locked unit, whose read-out reads none, fell silent):
// a save would write a map that never existed, so none is written and the user
// is told how to get a map.
struct SaveWay {
    const char* name;
    std::function<void(frmMain&)> save;
};

class SavedWithNoMap : public AfterAnUnlockedUnit, public ::testing::WithParamInterface<SaveWay> {};

} // namespace

TEST_P(SavedWithNoMap, WritesNothingAndSaysHowToLoadAMap) {
    frmMain& w = readUnlocked();
    ASSERT_NO_FATAL_FAILURE(lockedThenSilent(w));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    dialogs.clear();
    dialogs.file(folder.file(QStringLiteral("Nothing.kvr")));

    GetParam().save(w);

    EXPECT_FALSE(FormInstance<frmLibEdit>::loaded()) << "no map-file editor to save with";
    ASSERT_EQ(dialogs.records().size(), 1u) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.records()[0].kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.records()[0].text, Library::NoMapToSave);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), files) << "no file written";
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedWithNoMap,
                         ::testing::Values(SaveWay{"Save by Ctrl S",
                                                   [](frmMain& w) {
                                                       w.txtEnter->setFocus();
                                                       QTest::keyClick(w.txtEnter, Qt::Key_S,
                                                                       Qt::ControlModifier);
                                                   }},
                                           SaveWay{"Save As from the menu",
                                                   [](frmMain& w) { w.mnuSaveAS->trigger(); }}),
                         By_Case_Name());
