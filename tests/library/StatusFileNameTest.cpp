// The file name in the status bar is the current map's: after the current file
// is renamed in the map-file editor, or its map saved under another name, the
// panel names the new file; a name the map was not saved under is never the
// map's, nor shown. Through the real library windows.

#include "WindowTestSupport.h"

#include "TypedSaveDialog.h"

#include "link/SendRule.h"
#include "platform/TextFile.h"
#include "tests/support/CaseNames.h"
#include "tests/support/NoPermissionOverride.h"

#include <QLabel>

namespace {

struct RenameCase {
    const char* name;
    bool saveAs; // Save As with a new name, else Edit renaming the loaded file
    const char* shown;
};

class TheStatusBarNamesTheCurrentFile : public LibraryWindowTest,
                                        public ::testing::WithParamInterface<RenameCase> {};

} // namespace

TEST_P(TheStatusBarNamesTheCurrentFile, AfterARenameOrASaveAs) {
    const RenameCase& c = GetParam();
    writeTune(QStringLiteral("Old.kvr"), 9);
    frmMain& w = openWired();
    const QLabel& panel = *w.StatusPanel[SendRule::NoticePanel];
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("Old.kvr"));
    QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
    ASSERT_TRUE(Wait_Unloaded<frmLoadLib>());
    EXPECT_EQ(panel.text(), QStringLiteral("File Name : Old.kvr"));

    if (c.saveAs) {
        dialogs.file(folder.file(QStringLiteral("Copy")));
        w.mnuSaveAS->trigger();
    } else {
        frmLoadLib& again = openLibrary(w);
        clickRow(again, QStringLiteral("Old.kvr"));
        QTest::mouseClick(again.cmdEdit, Qt::LeftButton);
    }
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    if (!c.saveAs)
        type(ed.txtFields[1], QStringLiteral("Renamed"));
    type(ed.txtFields[3], QStringLiteral("Road"));
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    ASSERT_TRUE(Wait_Unloaded<frmLibEdit>());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.text() == QLatin1String(c.shown); }, 3000))
        << panel.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, TheStatusBarNamesTheCurrentFile,
                         ::testing::Values(RenameCase{"rename", false, "File Name : Renamed.kvr"},
                                           RenameCase{"save as", true, "File Name : Copy.kvr"}),
                         By_Case_Name());

namespace {

// How the name to save under is given: typed into the save dialog of Save As or
// of Save (a map without a name), or typed over the editor's File Name box
// after Save (a map with one).
enum class NewName { SaveAsDialog, SaveDialog, EditorBox };

// How the editor ends without writing the map under that name.
enum class Ending {
    CloseClicked,        // the Close button clicked
    AltC,                // Alt+C, the Close button's key
    MainWindowActive,    // the main window made active: the editor unloads
    FolderTakesNoWrites, // Save pressed while the program folder refuses new files
    LibraryRefuses,      // Save pressed with a dealer detail the library refuses
    ReplaceDeclined,     // Save pressed onto another map's file, and No to replacing it
    NameRefused,         // Save pressed with a name no folder can take
};

struct UnwrittenCase {
    const char* name;
    bool named; // the map was loaded from Old.kvr; else the blank map, no name yet
    NewName how;
    Ending ending;
};

class ANameNotWritten : public LibraryWindowTest,
                        public ::testing::WithParamInterface<UnwrittenCase> {
protected:
    frmLibEdit& editor() {
        EXPECT_TRUE(FormInstance<frmLibEdit>::loaded());
        return FormInstance<frmLibEdit>::get();
    }
    void activate(QWidget& window) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void save(frmMain& w) {
        activate(w);
        QTest::keyClick(w.txtEnter, Qt::Key_S, Qt::ControlModifier);
    }
    QStringList messages() const {
        QStringList m;
        for (const auto& r : dialogs.records())
            if (r.kind == QLatin1String("message"))
                m << r.title + ": " + r.text;
        return m;
    }
    // Ends the editor as the case says; the editor is gone afterwards.
    void end(frmMain& w, frmLibEdit& ed, Ending ending) {
        switch (ending) {
        case Ending::CloseClicked:
            QTest::mouseClick(ed.cmdClose, Qt::LeftButton);
            break;
        case Ending::AltC:
            activate(ed);
            QTest::keyClick(&ed, Qt::Key_C, Qt::AltModifier);
            break;
        case Ending::MainWindowActive:
            activate(ed);
            activate(w);
            break;
        case Ending::FolderTakesNoWrites: {
            QFile dir(folder.path());
            const QFile::Permissions was = dir.permissions();
            ASSERT_TRUE(dir.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
            {
                NoPermissionOverride asAnyUser;
                ASSERT_TRUE(asAnyUser.active());
                QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
            }
            dir.setPermissions(was);
            EXPECT_TRUE(messages().join('|').contains("Your work has not been saved"))
                << messages().join('|').toStdString();
            ASSERT_TRUE(Still_Loaded<frmLibEdit>()) << "the editor stays for another try";
            QTest::mouseClick(ed.cmdClose, Qt::LeftButton);
            break;
        }
        case Ending::LibraryRefuses: {
            const QString dealer = DealerCompany;
            DealerCompany = QStringLiteral("Fast Lane") + QChar(0) + QStringLiteral("Motors");
            QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
            DealerCompany = dealer;
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].startsWith("Map Not Saved: ")) << messages()[0].toStdString();
            ASSERT_TRUE(Still_Loaded<frmLibEdit>());
            QTest::mouseClick(ed.cmdClose, Qt::LeftButton);
            break;
        }
        case Ending::ReplaceDeclined:
            dialogs.answer(Dialogs::Answer::No);
            QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].contains("Elsewhere.kvr")) << messages()[0].toStdString();
            ASSERT_TRUE(Still_Loaded<frmLibEdit>());
            QTest::mouseClick(ed.cmdClose, Qt::LeftButton);
            break;
        case Ending::NameRefused:
            type(ed.txtFields[1], QStringLiteral("Elsewhere?"));
            QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].startsWith("File Name: ")) << messages()[0].toStdString();
            ASSERT_TRUE(Still_Loaded<frmLibEdit>());
            QTest::mouseClick(ed.cmdClose, Qt::LeftButton);
            break;
        }
    }
};

} // namespace

// The map takes a new file name only once its file is written. Until then panel 1
// names the file the map had (or none), and an editor closed without saving, or
// whose save failed, leaves that name: the next Save goes to the old file without
// asking, or, for a map without a name, asks for one. No file of the new name is
// made, and the name the next save writes is the one panel 1 then shows.
TEST_P(ANameNotWritten, LeavesTheMapTheNameItHadAndTheNextSaveGoesThere) {
    const UnwrittenCase& c = GetParam();
    if (c.named)
        writeTune(QStringLiteral("Old.kvr"), 4);
    if (c.ending == Ending::ReplaceDeclined)
        writeTune(QStringLiteral("Elsewhere.kvr"), 5);
    const QByteArray elsewhere = folder.read(QStringLiteral("Elsewhere.kvr"));
    const auto elsewhereAsItWas = [&] {
        return c.ending == Ending::ReplaceDeclined
                   ? folder.read(QStringLiteral("Elsewhere.kvr")) == elsewhere
                   : !folder.exists(QStringLiteral("Elsewhere.kvr"));
    };
    frmMain& w = openWired();
    const QLabel& panel = *w.StatusPanel[SendRule::NoticePanel];
    if (c.named) {
        frmLoadLib& lib = openLibrary(w);
        clickRow(lib, QStringLiteral("Old.kvr"));
        QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
        ASSERT_TRUE(Wait_Unloaded<frmLoadLib>());
    }
    const QString oldName = c.named ? QStringLiteral("Old.kvr") : QString();
    const QString oldPanel = c.named ? QStringLiteral("File Name : Old.kvr") : QString();
    ASSERT_EQ(TuneFileName, oldName);
    ASSERT_EQ(panel.text(), oldPanel);
    const QString mapFile = MapInfo.fileName;
    const QByteArray old = folder.read(QStringLiteral("Old.kvr"));

    dialogs.clear();
    if (c.how == NewName::EditorBox) {
        save(w);
        type(editor().txtFields[1], QStringLiteral("Elsewhere"));
    } else {
        activate(w);
        TypedSaveDialog typing(QStringLiteral("Elsewhere"));
        if (c.how == NewName::SaveAsDialog)
            w.mnuSaveAS->trigger();
        else
            QTest::keyClick(w.txtEnter, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(typing.shown, 1);
        ASSERT_TRUE(typing.typed);
        EXPECT_EQ(editor().txtFields[1]->text(), QStringLiteral("Elsewhere.kvr"));
    }
    EXPECT_EQ(panel.text(), oldPanel) << "the name shows once its file is written";
    EXPECT_EQ(TuneFileName, oldName);

    end(w, editor(), c.ending);
    ASSERT_TRUE(Wait_Unloaded<frmLibEdit>());
    EXPECT_EQ(TuneFileName, oldName);
    EXPECT_EQ(MapInfo.fileName, mapFile);
    EXPECT_EQ(panel.text(), oldPanel);
    EXPECT_TRUE(elsewhereAsItWas()) << "no file of the new name is made";
    EXPECT_EQ(folder.read(QStringLiteral("Old.kvr")), old);
    if (c.ending == Ending::CloseClicked && c.how == NewName::SaveAsDialog && c.named) {
        EXPECT_TRUE(w.grab().save(Screenshot_Path(QStringLiteral("main-save-as-closed.png"))));
    }

    // The next Save: the map's own file at once, or the save dialog for a map
    // without a name; either way that file is written and named in panel 1.
    dialogs.clear();
    const QString next = c.named ? QStringLiteral("Old.kvr") : QStringLiteral("Fresh.kvr");
    {
        TypedSaveDialog typing(QStringLiteral("Fresh"));
        save(w);
        EXPECT_EQ(typing.shown, c.named ? 0 : 1);
    }
    frmLibEdit& ed = editor();
    EXPECT_EQ(ed.txtFields[1]->text(), next);
    type(ed.txtFields[3], QStringLiteral("Stage 2"));
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    ASSERT_TRUE(Wait_Unloaded<frmLibEdit>());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(TextFile::readLines(folder.file(next)).contains(QStringLiteral("Mapid:Stage 2")));
    EXPECT_EQ(TuneFileName, next);
    EXPECT_EQ(MapInfo.fileName, next);
    EXPECT_EQ(panel.text(), QStringLiteral("File Name : ") + next);
    EXPECT_TRUE(elsewhereAsItWas());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ANameNotWritten,
    ::testing::Values(
        UnwrittenCase{"save as then close clicked", true, NewName::SaveAsDialog,
                      Ending::CloseClicked},
        UnwrittenCase{"save as then alt c", true, NewName::SaveAsDialog, Ending::AltC},
        UnwrittenCase{"save as then the main window active", true, NewName::SaveAsDialog,
                      Ending::MainWindowActive},
        UnwrittenCase{"save as into a folder that takes no writes", true, NewName::SaveAsDialog,
                      Ending::FolderTakesNoWrites},
        UnwrittenCase{"save as refused by the library", true, NewName::SaveAsDialog,
                      Ending::LibraryRefuses},
        UnwrittenCase{"save as onto another map declined", true, NewName::SaveAsDialog,
                      Ending::ReplaceDeclined},
        UnwrittenCase{"save as of a map without a name then close clicked", false,
                      NewName::SaveAsDialog, Ending::CloseClicked},
        UnwrittenCase{"save of a map without a name then close clicked", false, NewName::SaveDialog,
                      Ending::CloseClicked},
        UnwrittenCase{"save of a map without a name then the main window active", false,
                      NewName::SaveDialog, Ending::MainWindowActive},
        UnwrittenCase{"save of a map without a name into a folder that takes no writes", false,
                      NewName::SaveDialog, Ending::FolderTakesNoWrites},
        UnwrittenCase{"save of a map without a name onto another map declined", false,
                      NewName::SaveDialog, Ending::ReplaceDeclined},
        UnwrittenCase{"save with a new name in the editor into a folder that takes no writes", true,
                      NewName::EditorBox, Ending::FolderTakesNoWrites},
        UnwrittenCase{"save with a name no folder can take", true, NewName::EditorBox,
                      Ending::NameRefused}),
    By_Case_Name());
