// The scale editors and the global parameter screen after a lock that came and
// went in the unit's live replies with no read-out in between: with the map read
// before the lock held, their Apply reaches the unit; after a locked read-out,
// which read none of the unit's maps, they are refused with the words that name
// Tools > Upload and nothing changes. Through the real windows, keys and link.

#include "setup/frmOptions.h"

#include "tests/setup/ScaleWindowSupport.h"
#include "tests/support/CaseNames.h"

#include <QRadioButton>
#include <QTabBar>

namespace {

// How the lock is met: only in the unit's live replies, or also by a read-out started through
// mnuUpload while the lock holds.
enum class Met { LiveReplies, ReadOut };

// Declared ahead so a case's edit can take the fixture by reference.
class ScreensAfterTheLock;

// One case: its name, how the lock is met and the edit run on the fixture; the test also reads the
// name, and a name starting with Global checks the words in the screen's own box.
struct ScreenEdit {
    const char* name;
    Met met;
    std::function<void(ScreensAfterTheLock&)> edit;
};

class ScreensAfterTheLock : public ScaleWindowTest,
                            public ::testing::WithParamInterface<ScreenEdit> {
public:
    // Locks the unit and waits up to 20 s for the lock to be seen with the link settled, then
    // unlocks and waits up to 5 s for it to clear. With ReadOut, mnuUpload is triggered while
    // locked. The window is made active again at the end so the edits' clicks and keys reach it.
    frmMain& lockThenUnlock(Met met) {
        frmMain& w = openOnlineWired();
        unit.faults.locked = true;
        if (met == Met::ReadOut)
            w.mnuUpload->trigger();
        EXPECT_TRUE(QTest::qWaitFor([] { return UnitLocked == 1 && Link_Settled(); }, 20000));
        EXPECT_FALSE(w.mnuGlobal->isEnabled()) << "the No-Tune arrangement while locked";
        unit.faults.locked = false;
        EXPECT_TRUE(QTest::qWaitFor([] { return UnitLocked == 0 && Link_Settled(); }, 5000));
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    void rpmScale() {
        // The user reaches the editors through the Scale Settings menu.
        EXPECT_TRUE(window->mnuScale->isEnabled());
        // Types 1000 and 7000 as the bounds, applies, closes with OK and waits until the form is
        // unloaded before the test goes on.
        frmScaleRPM& rpm = openRpm();
        type(rpm.Input_Min, QStringLiteral("1000"));
        type(rpm.Input_max, QStringLiteral("7000"));
        QTest::mouseClick(rpm.cmdApply, Qt::LeftButton);
        QTest::mouseClick(rpm.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(Wait_Unloaded<frmScaleRPM>());
    }
    void deflectionKey() {
        EXPECT_TRUE(window->mnuScale->isEnabled());
        frmScaleDeflect& deflection = openDeflection();
        // chkActiveN is clicked only when ScaleMinMaxMode is 1, before the third bar is clicked
        // and raised with Page Up.
        if (ScaleMinMaxMode == 1)
            QTest::mouseClick(deflection.chkActiveN, Qt::LeftButton);
        clickBar(deflection, 3);
        press(deflection, Qt::Key_PageUp);
        QTest::mouseClick(deflection.cmdApply, Qt::LeftButton);
        QTest::mouseClick(deflection.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(Wait_Unloaded<frmScaleDeflect>());
    }
    void globalSettings() {
        EXPECT_TRUE(window->mnuGlobal->isEnabled());
        // If frmOptions did not load, ASSERT_NE leaves only this helper and the test is marked
        // failed.
        window->Run_Entry(window->mnuGlobal);
        frmOptions* options = FormInstance<frmOptions>::ifLoaded();
        ASSERT_NE(options, nullptr);
        QTabBar* bar = options->tbsOptions;
        // Index 4 is the fifth tab; the sixth cylinder button and Apply follow on it.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
        QTest::mouseClick(options->optcyl[5], Qt::LeftButton);
        QTest::mouseClick(options->cmdApply, Qt::LeftButton);
        // The text of the last dialog shown, or empty when none was; dialogs are cleared before
        // the edit, so no earlier box is taken.
        told = dialogs.records().empty() ? QString() : dialogs.records().back().text;
        FormInstance<frmOptions>::unload();
    }
    // The rows of the parameter block the three screens write: the cylinders and
    // the deflection scale (144..159) and the RPM scale (224..255).
    std::vector<int> unitRows() const {
        // Unit rows 144..159 then 224..255, 16 and 32 values, 48 in all, in the same order as
        // imageRows so the two compare element by element.
        std::vector<int> v = unitBytes(144, 159);
        const std::vector<int> rpm = unitBytes(224, 255);
        v.insert(v.end(), rpm.begin(), rpm.end());
        return v;
    }
    // The same 48 rows from the program's own image.
    static std::vector<int> imageRows() {
        std::vector<int> v = bytes(144, 159);
        const std::vector<int> rpm = bytes(224, 255);
        v.insert(v.end(), rpm.begin(), rpm.end());
        return v;
    }
    QString told;
};

} // namespace

TEST_P(ScreensAfterTheLock, ApplyReachesTheUnitWithTheMapHeldOrIsRefusedWithTheWayOn) {
    const ScreenEdit& c = GetParam();
    lockThenUnlock(c.met);
    // Taken after the lock has come and gone and the dialogs are cleared, so every later check
    // sees only the edit's effect.
    const std::vector<int> before = unitRows();
    const std::vector<int> image = bytes(0, 255);
    dialogs.clear();

    c.edit(*this);
    // The link must settle before the unit is compared, so any send the edit started has finished.
    ASSERT_TRUE(QTest::qWaitFor([] { return Link_Settled(); }, 20000));

    // A lock met only in the live replies leaves the map read before it in place, so the change
    // must arrive and match the program's image.
    if (c.met == Met::LiveReplies) {
        EXPECT_NE(unitRows(), before) << "the change reached the unit";
        EXPECT_EQ(unitRows(), imageRows()) << "the unit holds what the program holds";
        return;
    }
    // After a locked read-out the notice is given, and neither unit, image nor the send queue
    // changes.
    EXPECT_EQ(notice(), SendRule::NoUnitMapNotice);
    if (std::string_view(c.name).starts_with("Global")) {
        EXPECT_EQ(told, SendRule::NoUnitMapNotice) << "said in the screen's box too";
    }
    EXPECT_EQ(unitRows(), before) << "nothing reached the unit";
    EXPECT_EQ(bytes(0, 255), image) << "nothing of the image changed";
    EXPECT_TRUE(SendRequests.empty());
}

// Each of the three screens is run once with each way of meeting the lock, six cases in all.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreensAfterTheLock,
    ::testing::Values(ScreenEdit{"RPM Scale Min Max and Apply after a lock met in the live replies",
                                 Met::LiveReplies, [](ScreensAfterTheLock& t) { t.rpmScale(); }},
                      ScreenEdit{"Deflection key and Apply after a lock met in the live replies",
                                 Met::LiveReplies,
                                 [](ScreensAfterTheLock& t) { t.deflectionKey(); }},
                      ScreenEdit{"Global Settings Apply after a lock met in the live replies",
                                 Met::LiveReplies,
                                 [](ScreensAfterTheLock& t) { t.globalSettings(); }},
                      ScreenEdit{"RPM Scale Min Max and Apply after a lock met at a read-out",
                                 Met::ReadOut, [](ScreensAfterTheLock& t) { t.rpmScale(); }},
                      ScreenEdit{"Deflection key and Apply after a lock met at a read-out",
                                 Met::ReadOut, [](ScreensAfterTheLock& t) { t.deflectionKey(); }},
                      ScreenEdit{"Global Settings Apply after a lock met at a read-out",
                                 Met::ReadOut, [](ScreensAfterTheLock& t) { t.globalSettings(); }}),
    By_Case_Name());
