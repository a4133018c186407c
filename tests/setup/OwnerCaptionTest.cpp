// A window left open beside the main window names the owner the main window
// names: the unit's owner text once read, the installation's dealer again when
// a locked unit takes the unit's place (its owner text is not read) and when the
// program goes off-line from it.

#include "setup/frmOptions.h"

#include "tests/setup/ScaleWindowSupport.h"

namespace {

class OwnerCaption : public ScaleWindowTest {
protected:
    static QString ownerOf(const QWidget& window) {
        const QString title = window.windowTitle();
        return title.mid(title.indexOf(QStringLiteral(" by ")) + 4).trimmed();
    }
};

} // namespace

TEST_F(OwnerCaption, TheOpenGlobalSettingsFollowALockedUnitInThePlaceOfTheUnitRead) {
    unit.setText(QByteArray("Earlier Owner").leftJustified(32, ' '), 0);
    frmMain& w = openOnlineWired();
    w.Run_Entry(w.mnuGlobal);
    frmOptions* options = FormInstance<frmOptions>::ifLoaded();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ownerOf(*options), QStringLiteral("Earlier Owner"));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    unit.faults.locked = true;
    w.mnuUpload->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return UnitLocked == 1 && Link_Settled(); }, 20000));
    ASSERT_EQ(FormInstance<frmOptions>::ifLoaded(), options) << "the screen stays open";
    EXPECT_EQ(ownerOf(w), DealerCompany) << w.windowTitle().toStdString();
    EXPECT_EQ(ownerOf(*options), DealerCompany) << options->windowTitle().toStdString();

    w.mnuOffline->trigger();
    ASSERT_EQ(OnlineState, OnlineStates::Offline);
    EXPECT_EQ(ownerOf(w), DealerCompany);
    EXPECT_EQ(ownerOf(*options), DealerCompany);
}
