// The contact window and its CSV export, opened from the main window's File menu
// and driven with real key and mouse events, off-line.

#include "tests/library/WindowTestSupport.h"

#include "contact/ContactState.h"
#include "contact/Entries.h"
#include "contact/frmContact.h"
#include "core/KeptImage.h"
#include "core/TableFiles.h"
#include "library/LibraryScan.h"
#include "platform/TextFile.h"
#include "tests/library/TypedSaveDialog.h"
#include "tests/support/CaseNames.h"
#include "tests/support/NoPermissionOverride.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QTimer>

namespace {

class ContactWindowTest : public LibraryWindowTest {
protected:
    // Keeps the base wiring and adds Contact::Wire_Entries on top of it, so every test in this
    // fixture gets both the library entries and the contact ones.
    void wireEntries(frmMain& w) override {
        LibraryWindowTest::wireEntries(w);
        Contact::Wire_Entries(w);
    }
    // Checks are EXPECT rather than ASSERT so the helper can still return the reference; a
    // disabled menu item or a window that never becomes active is reported while the test goes on.
    // The window is reached through FormInstance<frmContact>, not by constructing it.
    frmContact& openContact(frmMain& w) {
        EXPECT_TRUE(w.mnuContact->isEnabled());
        w.mnuContact->trigger();
        EXPECT_TRUE(FormInstance<frmContact>::loaded());
        frmContact& c = FormInstance<frmContact>::get();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&c));
        return c;
    }
    // Writes the five lines the contact window reads: title, blank, "Display IN:", the record,
    // "END Contact:". The record gets a comma before and after the joined fields, so 11 fields
    // with the name and surname filled give ",Jo,Soap,,,,,,,,,," with 12 commas.
    void writeContact(const QStringList& fields) {
        folder.writeLines(QStringLiteral("KVR6Contact.cfg"),
                          {"KVR6 Contact Details", "", "Display IN:", "," + fields.join(',') + ",",
                           "END Contact:"});
    }
    // Clicks the row's tick box rather than its text. The box sits at the row's left, about as
    // wide as the row is high, so for a row 20 pixels high starting at x 0 the click lands at x 10
    // on the row's middle.
    static void tick(frmContact& c, int row) {
        QListWidgetItem* item = c.LstLib->item(row);
        ASSERT_NE(item, nullptr);
        // A click on the item's tick box.
        const QRect r = c.LstLib->visualItemRect(item);
        QTest::mouseClick(c.LstLib->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + r.height() / 2, r.center().y()));
    }
    // Types over the box's text as an input method commits it: letters beyond
    // Latin-1 ("Ł") come that way from a keyboard layout.
    static void compose(QLineEdit* box, const QString& text) {
        // Focus and a full selection make the committed string replace the whole box, as typing
        // over it would.
        box->setFocus();
        box->selectAll();
        // An event with only a commit string and no preedit text delivers the characters in one
        // step, without the key events QTest would need, which have no key for a letter beyond
        // Latin-1.
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(box, &event);
    }
    // One "x" or "-" per row in list order, so the whole tick state compares as one list, e.g.
    // {"-", "x", "-"} when only the middle row is ticked.
    static QStringList ticks(const frmContact& c) {
        QStringList out;
        for (int i = 0; i < c.LstLib->count(); ++i)
            out << (c.LstLib->item(i)->checkState() == Qt::Checked ? "x" : "-");
        return out;
    }
    // Makes the folder read-only while `work` runs, and the test held to it as
    // any user is, also when the suite runs as root.
    template <class F> void readOnly(const QString& path, F&& work) {
        // A QFile on the folder's path is used only for its permission bits.
        QFile dir(path);
        // Kept so the folder can be given its old permissions back once `work` has run.
        const auto writable = dir.permissions();
        // Owner read and execute only: the folder can still be listed and entered, but nothing can
        // be created, renamed or removed in it.
        ASSERT_TRUE(dir.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        {
            NoPermissionOverride asAnyUser;
            ASSERT_TRUE(asAnyUser.active());
            work();
        }
        // Restored after asAnyUser's scope has closed, so the permission override is gone before
        // the folder is made writable again.
        dir.setPermissions(writable);
    }
};

} // namespace

// Two tune maps, one file holding only a description, and one unreadable file make up the library;
// opening the window must list the readable three and leave the globals of the map in memory
// unchanged.
TEST_F(ContactWindowTest, OpeningListsTheLibraryAndLeavesTheCurrentMapAlone) {
    writeTune(QStringLiteral("a.kvr"), 1, QStringLiteral("Audi"));
    writeTune(QStringLiteral("b.kvr"), 2, QStringLiteral("BMW"));
    // A file with a description and an empty Mapid is still listed, under its description with the
    // leading blank kept.
    folder.writeLines(QStringLiteral("c.kvr"), {"Dscr: Just a description", "Mapid:", "End"});
    // Two NUL bytes make a file the scan cannot read: it is named in lblSkipped and gets no row.
    folder.write(QStringLiteral("junk.kvr"), QByteArray("\0\0", 2));
    writeContact({"Jo", "Soap", "", "", "jo@soap.example", "", "", "", "", "", ""});
    frmMain& w = openWired();
    // The map in memory is given a name and description before the window opens, so any overwrite
    // by the library scan would show below.
    MapId = QStringLiteral("Current map");
    MapDscr = QStringLiteral(" Current description");
    // Copies of the three image tables, compared after opening to show the scan leaves them as
    // they were.
    const ImageTable param = ParamBlock, map5 = Map5Image, map6 = Map6Image;

    frmContact& c = openContact(w);
    EXPECT_EQ(LibEditMode, 0);
    EXPECT_EQ(c.windowTitle(),
              QStringLiteral("KVR6 - Contact and Export List   by Fast Lane Motors"));
    ASSERT_EQ(c.LstLib->count(), 3);
    // A row reads the header's values joined by "-" followed by the file name between "<<" and
    // ">>".
    EXPECT_EQ(c.LstLib->item(0)->text(), "Audi-A4-1999-Car-Seed 1 << a.kvr >>");
    EXPECT_EQ(c.LstLib->item(1)->text(), "BMW-A4-1999-Car-Seed 2 << b.kvr >>");
    EXPECT_EQ(c.LstLib->item(2)->text(), " Just a description << c.kvr >>");
    EXPECT_EQ(ticks(c), (QStringList{"-", "-", "-"}));
    // The unreadable file is reported on the window itself rather than in a message box, since no
    // dialog is checked here.
    EXPECT_TRUE(c.lblSkipped->isVisible());
    EXPECT_TRUE(c.lblSkipped->text().contains("junk.kvr"));
    // Export stays disabled until some row has been ticked.
    EXPECT_FALSE(c.cmdExport->isEnabled());
    EXPECT_EQ(MapId, QStringLiteral("Current map")) << "the scan leaves the current map's name";
    EXPECT_EQ(MapDscr, QStringLiteral(" Current description"));
    EXPECT_EQ(ParamBlock, param);
    EXPECT_EQ(Map5Image, map5);
    EXPECT_EQ(Map6Image, map6);

    // The record fills the boxes; an empty field holds one blank; a stored name
    // and surname are locked, the rest stay editable.
    EXPECT_EQ(c.txtFields[0]->text(), "Jo");
    // An empty field is shown as one blank, not as an empty string.
    EXPECT_EQ(c.txtFields[2]->text(), " ");
    EXPECT_FALSE(c.txtFields[0]->isEnabled());
    EXPECT_FALSE(c.txtFields[1]->isEnabled());
    EXPECT_TRUE(c.txtFields[2]->isEnabled());
    // None of the update or export notices show before their button has been used.
    for (QLabel* l : {c.lblUpdate, c.lblExport, c.lblFileCap, c.lblFileName})
        EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();

    // Ticking and unticking by keys and mouse follows the rows and enables the export.
    tick(c, 1);
    EXPECT_EQ(ticks(c), (QStringList{"-", "x", "-"}));
    // Contact::ExportList follows the rows by index, so ticking row 1 sets entry 1.
    EXPECT_TRUE(Contact::ExportList[1].ticked);
    EXPECT_TRUE(c.cmdExport->isEnabled());
    // The keyboard path: focus on the list, row 2 current, Space toggles that row's check.
    c.LstLib->setFocus();
    c.LstLib->setCurrentRow(2);
    QTest::keyClick(c.LstLib, Qt::Key_Space);
    EXPECT_EQ(ticks(c), (QStringList{"-", "x", "x"}));
    // A second Space unticks the same row, and ExportList follows.
    QTest::keyClick(c.LstLib, Qt::Key_Space);
    EXPECT_FALSE(Contact::ExportList[2].ticked);

    // The picture is only saved for a person to look at; nothing compares it.
    c.grab().save(Screenshot_Path(QStringLiteral("contact-window.png")));

    // Another window taking the focus unloads it.
    w.activateWindow();
    // Losing the focus unloads the window; Wait_Unloaded waits until FormInstance no longer holds
    // it.
    EXPECT_TRUE(Wait_Unloaded<frmContact>());
    EXPECT_EQ(MapId, QStringLiteral("Current map"));
}

// With no contact file, Update refuses each missing required field in turn, and writes the file
// only once all are present.
TEST_F(ContactWindowTest, UpdateChecksTheRequiredFieldsInOrderAndStoresOnlyAWholeRecord) {
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    // No contact file: every box but the placeholders is a blank, all editable.
    EXPECT_EQ(c.txtFields[0]->text(), " ");
    EXPECT_TRUE(c.txtFields[0]->isEnabled());

    // One press of Update: the box typed into, what is typed, the warning's expected title, and
    // the box that must hold the focus afterwards.
    struct Step {
        int box;
        const char* typed;
        const char* title;
        int focus;
    };
    // The values typed stay in place from step to step, so the checks go in order: a name of three
    // blanks counts as none ("No Name!!", focus on box 0); with a name, the empty surname is
    // refused (box 1); with both, the empty e-mail (box 4).
    const std::array<Step, 3> steps{{{0, "   ", "No Name!!", 0},
                                     {0, "Jo", "No Surname!!", 1},
                                     {1, "Soap", "No Email Address!!", 4}}};
    for (const Step& s : steps) {
        type(c.txtFields[s.box], QString::fromLatin1(s.typed));
        // Cleared before each press, so only the dialog this press raises is counted.
        dialogs.clear();
        QTest::mouseClick(c.cmdUpdate, Qt::LeftButton);
        ASSERT_EQ(dialogs.records().size(), 1u) << s.title;
        EXPECT_EQ(dialogs.records()[0].title, QString::fromLatin1(s.title));
        EXPECT_EQ(dialogs.records()[0].icon, Dialogs::Icon::Exclamation);
        EXPECT_TRUE(c.txtFields[s.focus]->hasFocus()) << s.title;
        // No refusal creates the contact file.
        EXPECT_FALSE(folder.exists(QStringLiteral("KVR6Contact.cfg"))) << s.title;
        EXPECT_FALSE(c.lblUpdate->isVisible());
    }
    // After the loop the records hold the last step's dialog, the e-mail warning, whose text is
    // checked here.
    EXPECT_EQ(dialogs.records()[0].text,
              QStringLiteral("Your email address is required in the Email address field"));

    // E-mail is the last required field; the address in box 7 shows an optional value is stored
    // too.
    type(c.txtFields[4], QStringLiteral("jo@soap.example"));
    type(c.txtFields[7], QStringLiteral("1 Main Road"));
    dialogs.clear();
    c.cmdUpdate->setFocus();
    // Update pressed by Space on the focused button, the keyboard path to the same handler.
    QTest::keyClick(c.cmdUpdate, Qt::Key_Space);
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_TRUE(c.lblUpdate->isVisible());
    EXPECT_EQ(c.lblUpdate->text(), QStringLiteral("Update Successful"));
    // Index 3 is the record line in writeContact's layout. Each empty field is stored as one blank
    // between commas, with a comma at both ends of the line.
    EXPECT_EQ(TextFile::readLines(folder.file(QStringLiteral("KVR6Contact.cfg")))[3],
              QStringLiteral(",Jo,Soap, , ,jo@soap.example, , ,1 Main Road, , , ,"));
    // The notice goes with the window's next two-second tick.
    EXPECT_TRUE(c.Timer1->isActive());
    // Ten seconds leaves room over the two-second tick that hides the notice.
    EXPECT_TRUE(QTest::qWaitFor([&c] { return !c.lblUpdate->isVisible(); }, 10000));

    // At the next opening the stored name and surname are locked.
    FormInstance<frmContact>::unload();
    // Reopening reads the file just written: the stored name and surname lock their boxes and the
    // optional address comes back.
    frmContact& again = openContact(w);
    EXPECT_FALSE(again.txtFields[0]->isEnabled());
    EXPECT_FALSE(again.txtFields[1]->isEnabled());
    EXPECT_EQ(again.txtFields[7]->text(), QStringLiteral("1 Main Road"));
}

TEST_F(ContactWindowTest, AContactFileThatCannotBeWrittenIsToldAndNoSuccessShown) {
    // The stored record holds an old e-mail, so a failed update is seen to keep it.
    writeContact({"Jo", "Soap", "", "", "old@soap.example", "", "", "", "", "", ""});
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    type(c.txtFields[4], QStringLiteral("new@soap.example"));
    dialogs.clear();
    // The folder is read-only only while the click runs; the dialogs recorded during it are
    // checked after permissions are restored.
    readOnly(folder.path(), [&] { QTest::mouseClick(c.cmdUpdate, Qt::LeftButton); });
    ASSERT_EQ(dialogs.records().size(), 1u);
    // The cause in the parentheses comes from the system, so only the start of the message is
    // compared, plus "not stored" below.
    EXPECT_TRUE(dialogs.records()[0].text.startsWith(
        QStringLiteral("The contact file KVR6Contact.cfg could not be saved (")))
        << dialogs.records()[0].text.toStdString();
    EXPECT_TRUE(dialogs.records()[0].text.contains(QStringLiteral("not stored")));
    EXPECT_FALSE(c.lblUpdate->isVisible());
    // With no success the timer is not started, so there is no notice for it to clear.
    EXPECT_FALSE(c.Timer1->isActive());
    // The file on disk still holds the old e-mail, not the one typed.
    EXPECT_TRUE(TextFile::readLines(folder.file(QStringLiteral("KVR6Contact.cfg")))[3].contains(
        QStringLiteral("old@soap.example")));
    EXPECT_TRUE(FormInstance<frmContact>::loaded()) << "the message box does not close it";
}

TEST_F(ContactWindowTest, ExportCancelledOrFailingIsToldAndNoSuccessShown) {
    // One map in the library, so row 0 exists to tick.
    writeTune(QStringLiteral("a.kvr"), 1);
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    tick(c, 0);
    ASSERT_TRUE(c.cmdExport->isEnabled());

    // Cancelled.
    dialogs.clear();
    // No file has been queued in dialogs, so the save dialog ends as cancelled: two records, the
    // save dialog with its filter text, then the abort notice.
    QTest::mouseClick(c.cmdExport, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[0].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs.records()[0].text, QStringLiteral("KVR6 Export File(*.CSV)|*.CSV"));
    EXPECT_EQ(dialogs.records()[1].title, QStringLiteral("Aborted Save"));
    EXPECT_EQ(dialogs.records()[1].text,
              QStringLiteral("You aborted the Saving of the Export (CSV) file."));
    // A cancelled export leaves the button enabled, so the user can try again.
    EXPECT_TRUE(c.cmdExport->isEnabled());
    EXPECT_FALSE(c.lblExport->isVisible());

    // A folder without write permission: told, no file, no success.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("locked")));
    dialogs.clear();
    // The queued name has no extension and the message names "maps.CSV", so the export adds ".CSV"
    // before trying to create the file.
    dialogs.file(folder.file(QStringLiteral("locked/maps")));
    readOnly(folder.file(QStringLiteral("locked")),
             [&] { QTest::mouseClick(c.cmdExport, Qt::LeftButton); });
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_TRUE(dialogs.records()[1].text.startsWith(
        QStringLiteral("The export file maps.CSV could not be written (")))
        << dialogs.records()[1].text.toStdString();
    // The read-only folder is still empty: nothing, not even a partial file, was left in it.
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("locked"))).isEmpty());
    EXPECT_TRUE(c.cmdExport->isEnabled()) << "the user can export again";
    for (QLabel* l : {c.lblExport, c.lblFileCap, c.lblFileName})
        EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
}

// The whole road: the record filled and stored, two maps ticked and exported,
// the file read back; then a tune map saved carries the owner in its header.
TEST_F(ContactWindowTest, FillUpdateTickExportThenSaveCarriesTheOwner) {
    // Three maps; ticking the first and third shows that only ticked rows are exported, in list
    // order.
    writeTune(QStringLiteral("a.kvr"), 1, QStringLiteral("Audi"));
    writeTune(QStringLiteral("b.kvr"), 2, QStringLiteral("BMW"));
    writeTune(QStringLiteral("c.kvr"), 3, QStringLiteral("Opel"));
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    // Eleven values in box order; the third carries a comma, which the stored record and the CSV
    // cannot hold as is.
    const QStringList typed{"Jo",
                            "Soap",
                            "Soap, Tuning",
                            "082 555 0199",
                            "jo@soap.example",
                            "www.soap.example",
                            "Tuner",
                            "1 Main Road",
                            "Gauteng",
                            "South Africa",
                            "ZA"};
    for (int k = 0; k < 11; ++k)
        type(c.txtFields[k], typed[k]);
    QTest::mouseClick(c.cmdUpdate, Qt::LeftButton);
    ASSERT_TRUE(c.lblUpdate->isVisible());
    // After the update the box shows the stored value, with the comma replaced by "-".
    EXPECT_EQ(c.txtFields[2]->text(), QStringLiteral("Soap- Tuning"))
        << "the box shows what the contact file keeps";
    type(c.txtFields[2], QStringLiteral("Soap, Tuning")); // typed again, not stored

    tick(c, 0);
    tick(c, 2);
    dialogs.clear();
    // A name with a blank and no extension; the file made is "my maps.CSV".
    dialogs.file(folder.file(QStringLiteral("my maps")));
    c.cmdExport->setFocus();
    // Export by Space on the focused button, the keyboard path.
    QTest::keyClick(c.cmdExport, Qt::Key_Space);
    // Only the save dialog is recorded: a successful export raises no message box.
    ASSERT_EQ(dialogs.records().size(), 1u) << dialogs.texts().join('|').toStdString();
    ASSERT_TRUE(folder.exists(QStringLiteral("my maps.CSV")));
    // CsvFileName holds the full path with the added extension, the same text lblFileName shows.
    EXPECT_EQ(c.CsvFileName, folder.file(QStringLiteral("my maps.CSV")));
    EXPECT_TRUE(c.lblExport->isVisible());
    EXPECT_TRUE(c.lblFileCap->isVisible());
    EXPECT_EQ(c.lblFileName->text(), folder.file(QStringLiteral("my maps.CSV")));
    // After a success the button is disabled until the ticks change again.
    EXPECT_FALSE(c.cmdExport->isEnabled());
    // The comma typed in after the update is gone again: the export put the value it wrote, with
    // "-", back into the box.
    EXPECT_EQ(c.txtFields[2]->text(), QStringLiteral("Soap- Tuning")) << "the comma, as written";

    // One line per ticked map, in list order.
    const QStringList lines = TextFile::readLines(folder.file(QStringLiteral("my maps.CSV")));
    ASSERT_EQ(lines.size(), 2);
    // The contact part is the same on both lines, so each exported map carries the whole record
    // after its file name.
    const QString contact = QStringLiteral(
        "2,  Jo, Soap, Soap- Tuning, 082 555 0199, jo@soap.example, www.soap.example, Tuner, "
        "1 Main Road, Gauteng, South Africa, ZA, ");
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" Audi, A4, 1999, Car, Seed 1,  Audi-A4-")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(", a.kvr, ") + contact)) << lines[0];
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" Opel, A4, 1999, Car, Seed 3, ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(", c.kvr, ") + contact)) << lines[1];
    c.grab().save(Screenshot_Path(QStringLiteral("contact-exported.png")));

    // Save As a tune map: its "Owner:" lines carry the stored record.
    w.activateWindow();
    ASSERT_TRUE(Wait_Unloaded<frmContact>());
    // Clearing the record held in memory makes the Save As below read it from the contact file.
    ContactFields = {}; // what the file holds counts, not what was left in memory
    dialogs.file(folder.file(QStringLiteral("Golf")));
    // Save As opens frmLibEdit with the queued name; box 7 is filled from the stored record's
    // name.
    w.mnuSaveAS->trigger();
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    EXPECT_EQ(ed.txtFields[7]->text(), QStringLiteral("Jo"));
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    const QStringList golf = TextFile::readLines(folder.file(QStringLiteral("Golf.kvr")));
    // A saved map has 55 lines; index 15 is the owner line, name and surname joined by a blank,
    // and index 16 the owner's e-mail.
    ASSERT_EQ(golf.size(), 55);
    EXPECT_EQ(golf[15], QStringLiteral("Owner:Jo Soap"));
    EXPECT_EQ(golf[16], QStringLiteral("Owner Email:jo@soap.example"));
}

TEST_F(ContactWindowTest, TickingAndUntickingExportsTheOneEmptyLine) {
    writeTune(QStringLiteral("a.kvr"), 1);
    writeContact({"Jo", "Soap", "", "", "jo@soap.example", "", "", "", "", "", ""});
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    // Ticking the only row twice leaves nothing ticked, yet the export stays enabled.
    tick(c, 0);
    tick(c, 0);
    ASSERT_TRUE(c.cmdExport->isEnabled());
    // The name ends in ".csv" in lower case; that counts as an extension, since the file read back
    // is "none.csv" and no ".CSV" is added.
    dialogs.file(folder.file(QStringLiteral("none.csv")));
    QTest::mouseClick(c.cmdExport, Qt::LeftButton);
    // With nothing ticked the export writes one line: nine blank map fields, then the contact
    // part. Each empty contact field, stored as one blank, appears as two blanks after its comma.
    // The line ends in CR LF.
    EXPECT_EQ(folder.read(QStringLiteral("none.csv")),
              QByteArray(" , , , , , , , , , 2,  Jo, Soap,  ,  , jo@soap.example,  ,  ,  ,  ,  "
                         ",  , \r\n"));
}

// A contact value goes into the header of every map saved later: one the
// header would read as a tag of its own, or a character a tune-map file cannot
// keep, is refused with the reason, and the maps saved next list as before.
TEST_F(ContactWindowTest, AValueAMapHeaderCannotKeepIsRefusedAndLaterMapsListAsBefore) {
    // The stored record has no name, so box 0 starts editable and each case can type into it.
    writeContact({"", "Soap", "", "", "jo@soap.example", "", "", "", "", "", ""});
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    // The file's bytes before any case, so each refusal is seen to leave the file untouched.
    const QByteArray stored = folder.read(QStringLiteral("KVR6Contact.cfg"));
    // One refused value: the box it goes into, the text typed, and the full message expected.
    struct Case {
        int box;
        QString typed;
        QString told;
    };
    // A header tag at the start of the name, a tag in the middle of the e-mail, and a letter
    // beyond Latin-1 in the name.
    const std::vector<Case> cases{
        {0, QStringLiteral("Make:Ford"),
         QStringLiteral("The Name \"Make:Ford\" holds \"Make:\", which a tune-map file would "
                        "read as a line of its header. Your contact details were not stored.")},
        {4, QStringLiteral("jo@soap.example Dscr: fast"),
         QStringLiteral("The Email Address \"jo@soap.example Dscr: fast\" holds \"Dscr:\", which "
                        "a tune-map file would read as a line of its header. Your contact "
                        "details were not stored.")},
        {0, QStringLiteral("Łukasz"),
         QStringLiteral("The Name \"Łukasz\" holds the character Ł, which a tune-map file cannot "
                        "keep. Your contact details were not stored.")},
    };
    for (const Case& k : cases) {
        // Characters under 256 can be typed as key clicks; anything beyond needs compose.
        const bool latin1 = std::all_of(k.typed.begin(), k.typed.end(),
                                        [](QChar ch) { return ch.unicode() < 256; });
        if (latin1)
            type(c.txtFields[k.box], k.typed);
        else
            compose(c.txtFields[k.box], k.typed);
        dialogs.clear();
        QTest::mouseClick(c.cmdUpdate, Qt::LeftButton);
        ASSERT_EQ(dialogs.records().size(), 1u) << k.typed.toStdString();
        EXPECT_EQ(dialogs.records()[0].text, k.told);
        EXPECT_EQ(dialogs.records()[0].icon, Dialogs::Icon::Exclamation);
        // The focus goes back to the box whose value was refused.
        EXPECT_TRUE(c.txtFields[k.box]->hasFocus()) << k.typed.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("KVR6Contact.cfg")), stored);
        EXPECT_FALSE(c.lblUpdate->isVisible());
        // An accepted value goes back into the box, so the next case is refused only for its own
        // value and the name box is no longer empty.
        type(c.txtFields[k.box],
             k.box == 0 ? QStringLiteral("Jo") : QStringLiteral("jo@soap.example"));
    }

    // A comma becomes "-" when stored, as the export writes it.
    type(c.txtFields[2], QStringLiteral("Soap, Tuning"));
    dialogs.clear();
    QTest::mouseClick(c.cmdUpdate, Qt::LeftButton);
    EXPECT_TRUE(dialogs.records().empty()) << dialogs.texts().join('|').toStdString();
    ASSERT_TRUE(c.lblUpdate->isVisible());
    // The box is refreshed with the stored form of the value.
    EXPECT_EQ(c.txtFields[2]->text(), QStringLiteral("Soap- Tuning"));
    // The stored record: the name typed in the loop, the surname from the file, the company with
    // "-" for its comma.
    EXPECT_EQ(TextFile::readLines(folder.file(QStringLiteral("KVR6Contact.cfg")))[3],
              QStringLiteral(",Jo,Soap,Soap- Tuning, ,jo@soap.example, , , , , , ,"));

    // A map saved now lists its own make.
    w.activateWindow();
    ASSERT_TRUE(Wait_Unloaded<frmContact>());
    dialogs.file(folder.file(QStringLiteral("Golf")));
    w.mnuSaveAS->trigger();
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    // Box 2 of frmLibEdit takes the make.
    type(ed.txtFields[2], QStringLiteral("Audi"));
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    // The scan lists the one saved map with the make typed and the owner from the stored record; a
    // refused value with "Make:" or "Dscr:" in the header would have changed what it reads.
    const auto library = TuneMap::Scan_Library();
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].header.make.value_or(QString()).trimmed(), QStringLiteral("Audi"));
    EXPECT_EQ(library[0].header.owner.value_or(QString()).trimmed(), QStringLiteral("Jo Soap"));
}

// The export refuses tune-map names, asks before replacing a file, adds ".CSV" when the name has
// no extension, and names what it cannot write.
TEST_F(ContactWindowTest, TheExportAsksBeforeReplacingNeverWritesATuneMapAndTellsWhatItCannot) {
    writeTune(QStringLiteral("Golf.kvr"), 1);
    writeContact({"Jo", "Soap", "", "", "jo@soap.example", "", "", "", "", "", ""});
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    const QByteArray golf = folder.read(QStringLiteral("Golf.kvr"));
    // After a success the button is disabled; ticking row 0 twice enables it again with nothing
    // ticked, so each export writes only the empty map line. Then the name is queued and the
    // button clicked.
    const auto exportAs = [&](const QString& typed) {
        if (!c.cmdExport->isEnabled()) {
            tick(c, 0);
            tick(c, 0);
        }
        dialogs.clear();
        dialogs.file(folder.file(typed));
        QTest::mouseClick(c.cmdExport, Qt::LeftButton);
    };
    // The first record is always the save dialog; the second, if any, is what the export said.
    const auto told = [&]() -> QString {
        return dialogs.records().size() == 2 ? dialogs.records()[1].text : QString();
    };

    // A tune-map name, in any letter case, is never written over nor made.
    for (const QString& name : {QStringLiteral("Golf.kvr"), QStringLiteral("GOLF.KVR")}) {
        // Both spellings are refused with the same message, naming the full path as chosen.
        exportAs(name);
        EXPECT_EQ(told(), folder.file(name) +
                              QStringLiteral(" is the name of a tune-map file, which the export "
                                             "never writes over. Nothing was exported; choose a "
                                             "name that ends in .CSV."));
        // The existing map keeps its bytes, and the upper-case name is never created.
        EXPECT_EQ(folder.read(QStringLiteral("Golf.kvr")), golf);
        EXPECT_FALSE(folder.exists(QStringLiteral("GOLF.KVR")));
        EXPECT_FALSE(c.lblExport->isVisible());
    }

    // A file that is there: a question naming it, No the default; Yes replaces it.
    folder.write(QStringLiteral("maps.CSV"), "old\r\n");
    exportAs(QStringLiteral("maps"));
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(told(), QStringLiteral("The file %1 already exists. Replace it with the export?")
                          .arg(folder.file(QStringLiteral("maps.CSV"))));
    // A Yes/No question with the second button, No, as the default.
    EXPECT_EQ(dialogs.records()[1].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.records()[1].defaultButton, Dialogs::DefaultButton::Second);
    // With no answer queued the question ends as No, and the old file keeps its bytes.
    EXPECT_EQ(folder.read(QStringLiteral("maps.CSV")), QByteArray("old\r\n"));
    EXPECT_FALSE(c.lblExport->isVisible());
    dialogs.answer(Dialogs::Answer::Yes);
    exportAs(QStringLiteral("maps"));
    // After Yes the file holds the export, beginning with the empty map line.
    EXPECT_TRUE(folder.read(QStringLiteral("maps.CSV")).startsWith(" , , , , , , , , , 2,  Jo"));
    EXPECT_TRUE(c.lblExport->isVisible());

    // A name whose end is no extension gets ".CSV".
    exportAs(QStringLiteral("Export 1.5"));
    EXPECT_TRUE(folder.exists(QStringLiteral("Export 1.5.CSV")));
    EXPECT_FALSE(folder.exists(QStringLiteral("Export 1.5")));

    // A character the CSV cannot keep is told, and nothing is written.
    compose(c.txtFields[8], QStringLiteral("Łódź"));
    exportAs(QStringLiteral("poland"));
    EXPECT_EQ(told(), QStringLiteral("The Shipping Province \"Łódź\" holds the character Ł, which "
                                     "the CSV file cannot keep. Nothing was exported; write the "
                                     "value without it and export again."));
    EXPECT_FALSE(folder.exists(QStringLiteral("poland.CSV")));
    EXPECT_FALSE(c.lblExport->isVisible());
    // A value the CSV can keep goes back in, so the next export fails only for the folder.
    type(c.txtFields[8], QStringLiteral("Mazowsze"));

    // A file that cannot be created names the system's cause.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("locked")));
    readOnly(folder.file(QStringLiteral("locked")),
             [&] { exportAs(QStringLiteral("locked/maps")); });
    // Here the whole message is compared, including the cause in lower case, "permission denied".
    EXPECT_EQ(told(), QStringLiteral("The export file maps.CSV could not be written (permission "
                                     "denied). Nothing was exported; choose another place or name "
                                     "and export again."));
    EXPECT_FALSE(c.lblExport->isVisible());
    c.grab().save(Screenshot_Path(QStringLiteral("contact-export-refused.png")));
}

// A library file whose name the CSV cannot hold would be exported under another
// name ("?koda Octavia.kvr"): it is told and nothing is written.
TEST_F(ContactWindowTest, ATickedMapWhoseNameTheCsvCannotHoldIsToldAndNothingWritten) {
    writeTune(QStringLiteral("Audi.kvr"), 1);
    // Copied in from elsewhere under a name beyond Latin-1.
    writeTune(QStringLiteral("Skoda Octavia.kvr"), 2, QStringLiteral("Skoda"));
    ASSERT_TRUE(QFile::rename(folder.file(QStringLiteral("Skoda Octavia.kvr")),
                              folder.file(QStringLiteral("Škoda Octavia.kvr"))));
    writeContact({"Jo", "Soap", "", "", "jo@soap.example", "", "", "", "", "", ""});
    frmMain& w = openWired();
    frmContact& c = openContact(w);
    ASSERT_EQ(c.LstLib->count(), 2);
    // The row of the renamed map is found by its text, so the test does not depend on the scan's
    // order.
    const int skoda = c.LstLib->item(0)->text().contains(QStringLiteral("Škoda")) ? 0 : 1;
    // Both maps ticked, the other one first.
    tick(c, 1 - skoda);
    tick(c, skoda);
    dialogs.file(folder.file(QStringLiteral("maps")));
    QTest::mouseClick(c.cmdExport, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 2u) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.records()[1].text,
              QStringLiteral("The file name of the ticked map \"Škoda Octavia.kvr\" holds the "
                             "character Š, which the CSV file cannot keep. Nothing was exported; "
                             "untick the map, or give its file a name without that character, "
                             "and export again."));
    EXPECT_EQ(dialogs.records()[1].icon, Dialogs::Icon::Exclamation);
    EXPECT_FALSE(folder.exists(QStringLiteral("maps.CSV")));
    EXPECT_FALSE(c.lblExport->isVisible());
    EXPECT_FALSE(c.lblFileName->isVisible());
    // A refused export leaves the button enabled.
    EXPECT_TRUE(c.cmdExport->isEnabled()) << "the export can be tried again";
    c.grab().save(Screenshot_Path(QStringLiteral("contact-export-unkept-name.png")));

    // Unticked, the other map is exported as usual.
    tick(c, skoda);
    dialogs.clear();
    dialogs.file(folder.file(QStringLiteral("maps")));
    QTest::mouseClick(c.cmdExport, Qt::LeftButton);
    // Only the save dialog is recorded: this time the export goes through.
    EXPECT_EQ(dialogs.records().size(), 1u) << dialogs.texts().join('|').toStdString();
    const QStringList lines = TextFile::readLines(folder.file(QStringLiteral("maps.CSV")));
    ASSERT_EQ(lines.size(), 1);
    // The one line is the remaining map's, found by its file name.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(", Audi.kvr, "))) << lines[0];
    EXPECT_TRUE(c.lblExport->isVisible());
}

// A contact file written by hand or by an older program never passed the
// window's check: a value a map header cannot keep is named when the file is
// read, by a save and by the window, and never reaches a saved map.
TEST_F(ContactWindowTest, AContactValueFromTheFileThatAHeaderCannotKeepIsNamedAndNeverSaved) {
    // Each case: the record's eleven fields, the message's text after its fixed start, the box
    // that opens empty, and the owner and owner e-mail lines expected in the saved map.
    struct Case {
        QStringList fields;
        const char* told; // after "In the contact file KVR6Contact.cfg "
        int box;          // the box that starts empty
        const char* owner;
        const char* ownerEmail;
    };
    // First, a name holding "Make:": it is left out, so the owner line has a blank before the
    // surname. Second, a company name and an e-mail holding tags: both are left out, so the owner
    // e-mail line is empty while the name and surname still make the owner line.
    const Case cases[] = {
        {{"Make:Ford", "Soap", "", "", "jo@soap.example", "", "", "", "", "", ""},
         "the Name \"Make:Ford\" holds \"Make:\", which a tune-map file would read as a line of "
         "its header. That value is left out",
         0,
         "Owner: Soap",
         "Owner Email:jo@soap.example"},
        {{"Jo", "Soap", "Year: 1960 Tuning", "", "jo@soap.example Dscr:old", "", "", "", "", "",
          ""},
         "the Company Name \"Year: 1960 Tuning\" holds \"Year:\", which a tune-map file would "
         "read as a line of its header; the Email Address \"jo@soap.example Dscr:old\" holds "
         "\"Dscr:\", which a tune-map file would read as a line of its header. Those values are "
         "left out",
         4,
         "Owner:Jo Soap",
         "Owner Email:"},
    };
    frmMain& w = openWired();
    // Each case saves under its own name, Golf1 then Golf2, so the second save does not meet the
    // first one's file.
    int saved = 0;
    for (const Case& c : cases) {
        // Failures inside the loop are tagged with the case's message.
        SCOPED_TRACE(c.told);
        // The file is written before the Save As, so the save reads this case's record.
        writeContact(c.fields);
        const QByteArray contactFile = folder.read(QStringLiteral("KVR6Contact.cfg"));
        const QString told =
            QStringLiteral("In the contact file KVR6Contact.cfg ") + QString::fromLatin1(c.told);

        // Save As: the value is named and the map's header goes without it.
        const QString name = QStringLiteral("Golf%1").arg(++saved);
        dialogs.clear();
        dialogs.file(folder.file(name));
        w.activateWindow();
        w.mnuSaveAS->trigger();
        // Two records: the save dialog first, then the warning naming the refused values.
        ASSERT_EQ(dialogs.records().size(), 2u) << dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(dialogs.records()[1].text.startsWith(told))
            << dialogs.records()[1].text.toStdString();
        EXPECT_EQ(dialogs.records()[1].icon, Dialogs::Icon::Exclamation);
        ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
        frmLibEdit& ed = FormInstance<frmLibEdit>::get();
        // The make is typed so the scan below can show the header is read with the make in its own
        // place.
        type(ed.txtFields[2], QStringLiteral("Audi"));
        QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
        const QStringList lines = TextFile::readLines(folder.file(name + ".kvr"));
        // 55 lines as for any saved map; the owner lines at index 15 and 16 show the refused
        // values left out.
        ASSERT_EQ(lines.size(), 55);
        EXPECT_EQ(lines[15], QString::fromLatin1(c.owner));
        EXPECT_EQ(lines[16], QString::fromLatin1(c.ownerEmail));
        // Only the map just saved is checked; the earlier case's map is also in the library.
        for (const TuneMap::LibraryEntry& e : TuneMap::Scan_Library())
            if (e.fileName == name + ".kvr") {
                EXPECT_EQ(e.header.make.value_or(QString()).trimmed(), QStringLiteral("Audi"));
            }
        // Neither the save nor the warning rewrites the contact file.
        EXPECT_EQ(folder.read(QStringLiteral("KVR6Contact.cfg")), contactFile)
            << "the file is the user's to mend";

        // The window names it too; its box starts empty, ready to take it anew.
        w.activateWindow();
        dialogs.clear();
        frmContact& contact = openContact(w);
        // Opening the window raises one dialog, starting with the same text as the save's warning.
        ASSERT_EQ(dialogs.records().size(), 1u) << dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(dialogs.records()[0].text.startsWith(told))
            << dialogs.records()[0].text.toStdString();
        // A box left out holds one blank, so trimming gives an empty string.
        EXPECT_EQ(contact.txtFields[c.box]->text().trimmed(), QString());
        EXPECT_TRUE(contact.txtFields[c.box]->isEnabled());
        // The surname is shown in both cases, since no case refuses it.
        EXPECT_EQ(contact.txtFields[1]->text(), QStringLiteral("Soap"));
        contact.grab().save(Screenshot_Path(QStringLiteral("contact-refused-from-file.png")));
        // The window is closed before the next case so openContact meets a freshly loaded one.
        w.activateWindow();
        ASSERT_TRUE(Wait_Unloaded<frmContact>());
    }
}

namespace {

// A contact file as a hand or another program may have left it: its record line
// and the line ends it uses.
QByteArray contactFile(const QByteArray& record, const QByteArray& end = "\r\n") {
    // Five lines with the same line end after each; with "\n" as end, the record line sits between
    // "Display IN:\n" and "END Contact:\n".
    return "KVR6 Contact Details" + end + end + "Display IN:" + end + record + end +
           "END Contact:" + end;
}

// Appended to a message when one value is left out.
const QString LeftOutOne =
    QStringLiteral(". That value is left out of your contact details and of the maps you save "
                   "until you enter it anew in Contact Details and click Update Records.");
// Appended when more than one value is left out.
const QString LeftOutMany =
    QStringLiteral(". Those values are left out of your contact details and of the maps you "
                   "save until you enter them anew in Contact Details and click Update Records.");

// One contact file as found: a name for the case, its bytes, the message expected on opening the
// window and on Save As (empty for none), the eleven boxes as shown, and the two owner lines of
// the saved map.
struct ContactFileCase {
    const char* name;
    QByteArray file;
    QString told; // what opening the window and a save tell; empty: nothing
    std::array<QString, 11> boxes;
    QString owner;      // the saved map's "Owner:" line
    QString ownerEmail; // and its "Owner Email:" line
};

const QString Blank = QStringLiteral(" ");
const QString Email = QStringLiteral("jo@soap.example");

// Jo Soap's record with some values replaced, as the window shows it.
std::array<QString, 11> boxes(std::initializer_list<std::pair<int, QString>> changed) {
    // The record as writeContact writes it for the name, surname and e-mail, with every other box
    // one blank.
    std::array<QString, 11> b{QStringLiteral("Jo"),
                              QStringLiteral("Soap"),
                              Blank,
                              Blank,
                              Email,
                              Blank,
                              Blank,
                              Blank,
                              Blank,
                              Blank,
                              Blank};
    // Each pair replaces one box: boxes({{0, Blank}}) gives a blank name and keeps the rest.
    for (const auto& [box, text] : changed)
        b[static_cast<std::size_t>(box)] = text;
    return b;
}

// The record line that boxes({}) shows.
const QByteArray JoSoap = ",Jo,Soap, , ,jo@soap.example, , , , , , ,";

std::vector<ContactFileCase> contactFileCases() {
    // 600000 characters each; the message quotes the first 60 followed by "...".
    const QByteArray longName(600000, 'A');
    const QByteArray longSurname(600000, 'B');
    // A value exactly TuneMap::LongestHeaderValue long, the case next to the over-long one, is
    // kept whole.
    const QByteArray longest(TuneMap::LongestHeaderValue, 'L');
    const QString told = QStringLiteral("In the contact file KVR6Contact.cfg ");
    // Cases where a value is refused: a NUL shown as "[NUL]", two over-long values, a lone CR that
    // blanks every box, and control characters shown as "[code N]". Cases kept as found: the
    // longest value, a tab, byte 146 read as U+0092, and LF or CR CR LF line ends.
    return {
        {"a NUL byte in the name",
         contactFile(QByteArray(",Jo") + '\0' + "e,Soap, , ,jo@soap.example, , , , , , ,"),
         told +
             "the Name \"Jo[NUL]e\" holds a NUL character (code 0), which a tune-map file's "
             "header cannot keep" +
             LeftOutOne,
         boxes({{0, Blank}}), "Owner: Soap", "Owner Email:jo@soap.example"},
        {"a name and surname over a megabyte",
         contactFile("," + longName + "," + longSurname + ", , ,jo@soap.example, , , , , , ,"),
         told + "the Name \"" + QString(60, 'A') +
             "...\" is 600000 characters long, more than the 32767 a line of a tune-map file's "
             "header keeps; the Surname \"" +
             QString(60, 'B') +
             "...\" is 600000 characters long, more than the 32767 a line of a tune-map file's "
             "header keeps" +
             LeftOutMany,
         boxes({{0, Blank}, {1, Blank}}), "Owner: ", "Owner Email:jo@soap.example"},
        {"a name as long as a header line keeps",
         contactFile("," + longest + ",Soap, , ,jo@soap.example, , , , , , ,"), QString(),
         boxes({{0, QString::fromLatin1(longest)}}),
         "Owner:" + QString::fromLatin1(longest) + " Soap", "Owner Email:jo@soap.example"},
        // Read at the lone CR, the line gave Soap as the name, "Soap Tuning" as
        // the surname and the web address as the e-mail.
        {"a lone CR inside the record line",
         contactFile(",Jo\rX,Soap,Soap Tuning,082 555 0199,jo@soap.example,www.soap.example,"
                     "Tuner,1 Main Road,Gauteng,South Africa,ZA,"),
         told +
             "line 4 is split by a carriage return (CR) that stands alone inside the line, "
             "without its line feed, so its values would land in the wrong fields" +
             LeftOutMany,
         {Blank, Blank, Blank, Blank, Blank, Blank, Blank, Blank, Blank, Blank, Blank},
         "Owner: ",
         "Owner Email:"},
        {"other control characters",
         contactFile(
             ",Jo,Soap,Soap\x1bTuning, ,jo@soap\x0b.example,www\x7f.soap.example, , , , , ,"),
         told +
             "the Company Name \"Soap[code 27]Tuning\" holds the control character of code "
             "27, which a tune-map file's header cannot keep; the Email Address "
             "\"jo@soap[code 11].example\" holds the control character of code 11, which a "
             "tune-map file's header cannot keep; the Web Site Address "
             "\"www[code 127].soap.example\" holds the control character of code 127, which "
             "a tune-map file's header cannot keep" +
             LeftOutMany,
         boxes({{4, Blank}}), "Owner:Jo Soap", "Owner Email:"},
        {"a tab inside the name stays",
         contactFile(",Jo\tAnn,Soap, , ,jo@soap.example, , , , , , ,"), QString(),
         boxes({{0, QStringLiteral("Jo\tAnn")}}), "Owner:Jo\tAnn Soap",
         "Owner Email:jo@soap.example"},
        // Byte 146 is the apostrophe of a file written on Windows.
        {"a Windows apostrophe stays",
         contactFile(",Jo,O\x92"
                     "Brien, , ,jo@soap.example, , , , , , ,"),
         QString(), boxes({{1, QStringLiteral("O\u0092Brien")}}),
         QStringLiteral("Owner:Jo O\u0092Brien"), "Owner Email:jo@soap.example"},
        {"line ends of LF alone", contactFile(JoSoap, "\n"), QString(), boxes({}), "Owner:Jo Soap",
         "Owner Email:jo@soap.example"},
        {"line ends of CR CR LF", contactFile(JoSoap, "\r\r\n"), QString(), boxes({}),
         "Owner:Jo Soap", "Owner Email:jo@soap.example"},
    };
}

// A ContactWindowTest fixture whose parameter is a ContactFileCase.
class AContactFileAsFound : public ContactWindowTest,
                            public ::testing::WithParamInterface<ContactFileCase> {};

} // namespace

// A contact file holding what a map header cannot keep is named when it is read
// and never reaches a saved map: the map Save As writes is one the library
// lists and a restore takes; what a header keeps (a tab, a Windows quote, any
// line ends the program reads) stays.
TEST_P(AContactFileAsFound, OpensWithTheValuesItCanKeepAndSavesAMapTheLibraryLists) {
    const ContactFileCase& k = GetParam();
    // The bytes are written as they are, not through writeContact, so the line ends and control
    // bytes reach the program unchanged.
    folder.write(QStringLiteral("KVR6Contact.cfg"), k.file);
    frmMain& w = openWired();

    dialogs.clear();
    frmContact& c = openContact(w);
    // An empty told means opening must raise no dialog at all.
    if (k.told.isEmpty()) {
        EXPECT_TRUE(dialogs.records().empty()) << dialogs.texts().join('|').toStdString();
    } else {
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].text, k.told);
        EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("Contact Details"));
    }
    // Every box is compared, including the blank ones.
    for (int box = 0; box < 11; ++box)
        EXPECT_EQ(c.txtFields[box]->text(), k.boxes[static_cast<std::size_t>(box)])
            << "box " << box;
    // A name or surname read is locked; one left out can be typed anew.
    for (int box : {0, 1})
        EXPECT_EQ(c.txtFields[box]->isEnabled(), k.boxes[static_cast<std::size_t>(box)].size() <= 1)
            << "box " << box;
    // The window is closed before Save As, so the save reads the contact file again.
    w.activateWindow();
    ASSERT_TRUE(Wait_Unloaded<frmContact>());

    // Save As, the name typed into the save dialog.
    dialogs.clear();
    {
        // TypedSaveDialog types "Golf" into the save dialog; shown counts how often it opened.
        TypedSaveDialog typing(QStringLiteral("Golf"));
        w.mnuSaveAS->trigger();
        ASSERT_EQ(typing.shown, 1);
        EXPECT_TRUE(typing.typed);
    }
    // Save As warns with the same text as the window did, or says nothing.
    if (k.told.isEmpty()) {
        EXPECT_TRUE(dialogs.records().empty()) << dialogs.texts().join('|').toStdString();
    } else {
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].text, k.told);
    }
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    // Box 1 shows the name typed with ".kvr" added.
    EXPECT_EQ(ed.txtFields[1]->text(), QStringLiteral("Golf.kvr"));
    type(ed.txtFields[2], QStringLiteral("Audi"));
    dialogs.clear();
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    // Updating raises no dialog, even for a case whose contact file was refused.
    EXPECT_TRUE(dialogs.records().empty()) << dialogs.texts().join('|').toStdString();
    // A successful update unloads frmLibEdit.
    ASSERT_TRUE(Wait_Unloaded<frmLibEdit>());

    const QString golf = folder.file(QStringLiteral("Golf.kvr"));
    const QStringList lines = TextFile::readLines(golf);
    ASSERT_EQ(lines.size(), 55);
    EXPECT_EQ(lines[15], k.owner);
    EXPECT_EQ(lines[16], k.ownerEmail);
    // An empty string from Whole_Map_Problem means the saved map raises no complaint.
    EXPECT_EQ(TuneMap::Whole_Map_Problem(golf), QString()) << "a restore takes it";
    QStringList notes;
    // Notes collects what the scan reports; none means every file in the folder was read without
    // complaint.
    const auto library = TuneMap::Scan_Library(&notes);
    EXPECT_TRUE(notes.isEmpty()) << notes.join('|').toStdString();
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].fileName, QStringLiteral("Golf.kvr"));
    EXPECT_EQ(library[0].header.make.value_or(QString()).trimmed(), QStringLiteral("Audi"));
    // Opening the window and saving a map never change the contact file's bytes.
    EXPECT_EQ(folder.read(QStringLiteral("KVR6Contact.cfg")), k.file)
        << "the file is the user's to mend";
}

// One test per ContactFileCase, named by By_Case_Name.
INSTANTIATE_TEST_SUITE_P(Cases, AContactFileAsFound, ::testing::ValuesIn(contactFileCases()),
                         By_Case_Name());
