// The library window, the map-file editor and the names dialog driven through the
// main window's menus with real mouse and key events, off-line.

#include "WindowTestSupport.h"

#include "core/KeptImage.h"
#include "core/TableFiles.h"
#include "mainwin/MapCellText.h"
#include "platform/TextFile.h"
#include "tests/support/NoPermissionOverride.h"

TEST_F(LibraryWindowTest, SaveAsWithADialogFillsTheEditorAndWritesTheFile) {
    frmMain& w = openWired();
    ASSERT_TRUE(w.mnuSaveAS->isEnabled());
    // The scripted file dialog returns this name without an extension; the editor is expected to
    // show it with .kvr added.
    dialogs.file(folder.file(QStringLiteral("Golf")));
    w.mnuSaveAS->trigger();
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    // Reached from Save As, the editor's button reads Save; reached from the library's Edit it
    // reads &Update, as a later test checks.
    EXPECT_EQ(ed.cmdUpdate->text(), QStringLiteral("Save"));
    EXPECT_EQ(ed.txtFields[1]->text(), QStringLiteral("Golf.kvr"));
    // The status panel stays blank here and shows the file name only after the write, which is
    // checked further down.
    EXPECT_EQ(w.StatusPanel[1]->text(), QString()) << "the name shows once its file is written";
    // The first record is the file dialog. Save As uses the upper-case KVR filter while plain Save
    // uses the KVR6 filter with lower-case kvr, so each path pins its own text.
    EXPECT_EQ(dialogs.records().at(0).text, QStringLiteral("Zanfor KVR Files (*.KVR)|*.KVR"));

    // Make: the second entry of the list, picked by key; type: the first.
    ed.comTxt2->setFocus();
    // The lists are one-based against the combo. From no pick, the first Down selects combo index
    // 0, which is MakeList[1], and the second selects index 1, MakeList[2]. One Down on the type
    // list likewise gives TypeList[1].
    QTest::keyClick(ed.comTxt2, Qt::Key_Down);
    QTest::keyClick(ed.comTxt2, Qt::Key_Down);
    QTest::keyClick(ed.comTxt5, Qt::Key_Down);
    EXPECT_EQ(ed.txtFields[2]->text(), MakeList[2]);
    EXPECT_EQ(ed.txtFields[5]->text(), TypeList[1]);
    // Model, year and map id are typed into their fields; with make and type they build the
    // description checked after the save.
    type(ed.txtFields[4], QStringLiteral("A4"));
    type(ed.txtFields[6], QStringLiteral("1999"));
    type(ed.txtFields[3], QStringLiteral("Stage 1"));
    // A copy of the image taken before saving, to show that the save writes the file without
    // changing the map itself.
    const ImageTable map6 = Map6Image;
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);

    EXPECT_TRUE(Wait_Unloaded<frmLibEdit>()) << "the editor unloads after saving";
    ASSERT_TRUE(folder.exists(QStringLiteral("Golf.kvr")));
    const QStringList lines = TextFile::readLines(folder.file(QStringLiteral("Golf.kvr")));
    // A full tune file has 55 lines; the rewrite after an overwrite answer is held to the same
    // count.
    ASSERT_EQ(lines.size(), 55);
    // The description joins make, model, year, type and map id with dashes in that order, which is
    // not field order: fields 2, 4, 6, 5 and 3.
    const QString description = MakeList[2] + "-A4-1999-" + TypeList[1] + "-Stage 1";
    EXPECT_EQ(lines[7], QStringLiteral("File name: Golf.kvr"));
    // The Dscr: line pads the description with spaces to 64 characters; leftJustified does not
    // cut, so a longer description would stand whole in the expected text.
    EXPECT_EQ(lines[9], "Dscr: " + description.leftJustified(64, ' '));
    EXPECT_EQ(lines[10], QStringLiteral("Mapid:Stage 1"));
    EXPECT_EQ(lines[11], "Make:" + MakeList[2]);
    EXPECT_EQ(TuneFileName, QStringLiteral("Golf.kvr"));
    EXPECT_EQ(w.StatusPanel[1]->text(), QStringLiteral("File Name : Golf.kvr"));
    EXPECT_EQ(MapId, description) << "the map name becomes the built description";
    EXPECT_EQ(Map6Image, map6);

    // The library lists it.
    frmLoadLib& lib = openLibrary(w);
    // The library reads the folder afresh, so the new file is its only row, and its map name
    // column shows the Mapid text.
    EXPECT_EQ(listedNames(lib), QStringList{QStringLiteral("Golf.kvr")});
    EXPECT_EQ(lib.Row_Of("Golf.kvr")->text(TuneMap::ColMapName), QStringLiteral("Stage 1"));
}

TEST_F(LibraryWindowTest, SaveWithACurrentFileAsksNoNameAndCancelledDialogStartsNothing) {
    frmMain& w = openWired();
    w.mnuSave->trigger(); // no current file: the dialog, cancelled
    // With no file name queued, the fixture's dialog is cancelled and the editor is never loaded.
    EXPECT_EQ(dialogs.records().size(), 1u);
    EXPECT_FALSE(FormInstance<frmLibEdit>::loaded());
    EXPECT_EQ(dialogs.records()[0].text, QStringLiteral("Zanfor KVR6 Files (*.kvr)|*.kvr"));

    TuneFileName = QStringLiteral("Current.kvr");
    // Clearing the records makes the next check count only what Ctrl+S brings up.
    dialogs.clear();
    // Ctrl+S in the entry box reaches the same Save entry as the menu; with a current file it goes
    // straight to the editor.
    QTest::keyClick(w.txtEnter, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.records().empty()) << "no dialog with a current file";
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    // These two values are what this Save path leaves for the editor; the edit path from the
    // library leaves SaveKind 3 instead.
    EXPECT_EQ(SaveKind, 1);
    EXPECT_EQ(LibEditMode, 2);
    QTest::mouseClick(FormInstance<frmLibEdit>::get().cmdUpdate, Qt::LeftButton);
    EXPECT_TRUE(folder.exists(QStringLiteral("Current.kvr")));
}

TEST_F(LibraryWindowTest, ADialogNameOutsideTheProgramFolderIsReducedAndABadOneRefused) {
    frmMain& w = openWired();
    // A dialog path in another folder with another extension is reduced to its base name, with
    // .kvr, in the program folder.
    dialogs.file(QStringLiteral("/somewhere/else/Road.map"));
    w.mnuSaveAS->trigger();
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    EXPECT_EQ(FormInstance<frmLibEdit>::get().txtFields[1]->text(), QStringLiteral("Road.kvr"));
    QTest::mouseClick(FormInstance<frmLibEdit>::get().cmdUpdate, Qt::LeftButton);
    EXPECT_TRUE(folder.exists(QStringLiteral("Road.kvr")));
    EXPECT_EQ(TuneFileName, QStringLiteral("Road.kvr"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/somewhere/else/Road.map")));

    // A name typed into the editor that leaves the folder is refused, the editor stays.
    dialogs.file(folder.file(QStringLiteral("Second")));
    w.mnuSaveAS->trigger();
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    // A relative part that climbs out of the folder is refused at Update, not when it is typed.
    type(ed.txtFields[1], QStringLiteral("../Escape"));
    dialogs.clear();
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    // The refusal is one message titled File Name. Nothing is written outside the folder or under
    // the dialog's name, and the editor stays loaded so the name can be corrected.
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("File Name"));
    EXPECT_TRUE(FormInstance<frmLibEdit>::loaded());
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/../Escape.kvr"));
    EXPECT_FALSE(folder.exists(QStringLiteral("Second.kvr")));
}

TEST_F(LibraryWindowTest, SavingOverAnotherLibraryFileAsksFirst) {
    frmMain& w = openWired();
    // A short file stands in the way, so an overwrite can be told from a fresh write by its
    // content.
    folder.write(QStringLiteral("Other.kvr"), "another map\r\n");
    dialogs.file(folder.file(QStringLiteral("Mine")));
    w.mnuSaveAS->trigger();
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    type(ed.txtFields[1], QStringLiteral("Other"));
    dialogs.clear();
    // With no answer queued, the message box returns its default, so the second button being the
    // default is what keeps the file.
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton); // the default answer: No
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].defaultButton, Dialogs::DefaultButton::Second);
    EXPECT_TRUE(dialogs.records()[0].text.contains("Other.kvr"));
    EXPECT_EQ(folder.read(QStringLiteral("Other.kvr")), "another map\r\n");
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());

    // With Yes queued, the same click replaces the file with a full 55-line tune and closes the
    // editor.
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(TextFile::readLines(folder.file(QStringLiteral("Other.kvr"))).size(), 55);
    EXPECT_TRUE(Wait_Unloaded<frmLibEdit>());
}

TEST_F(LibraryWindowTest, AWriteThatFailsIsToldAndTheEditorStaysOpen) {
    frmMain& w = openWired();
    dialogs.file(folder.file(QStringLiteral("Huge")));
    w.mnuSaveAS->trigger();
    // 999 does not fit a byte, so the check before writing must catch it; the message names where
    // the value sits and the value itself.
    Map5Image[40] = 999; // no byte: the file would not load again
    dialogs.clear();
    QTest::mouseClick(FormInstance<frmLibEdit>::get().cmdUpdate, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("There is a problem with SAVING !!"));
    EXPECT_TRUE(dialogs.records()[0].text.contains("page 1 address 40 holds 999"));
    // The refusal comes before any file is created, and the editor stays so the value can be
    // changed.
    EXPECT_FALSE(folder.exists(QStringLiteral("Huge.kvr")));
    EXPECT_TRUE(FormInstance<frmLibEdit>::loaded());
}

TEST_F(LibraryWindowTest, TheListShowsEveryFileSortsByAClickedColumnAndNotesABadOne) {
    // writeTune's third argument sets the Make: line. c.kvr has no Make: line at all, and junk.kvr
    // holds three zero bytes.
    writeTune(QStringLiteral("b.kvr"), 2, QStringLiteral("BMW"));
    writeTune(QStringLiteral("a.kvr"), 1, QStringLiteral("Volvo"));
    folder.writeLines(QStringLiteral("c.kvr"), {"E-mail: x", "Year:97", "MAPS:", "End"});
    folder.write(QStringLiteral("junk.kvr"), QByteArray("\0\0\0", 3));
    frmMain& w = openWired();
    frmLoadLib& lib = openLibrary(w);
    EXPECT_EQ(lib.windowTitle(),
              QStringLiteral("KVR6 - Load Saved Tune Maps   by Fast Lane Motors"));
    // The unreadable junk.kvr is left out of the rows and named in the skipped label instead.
    EXPECT_EQ(listedNames(lib), (QStringList{"a.kvr", "b.kvr", "c.kvr"}));
    EXPECT_TRUE(lib.lblSkipped->isVisible());
    EXPECT_TRUE(lib.lblSkipped->text().contains("junk.kvr"));
    EXPECT_EQ(lib.ListView1->headerItem()->text(5), QStringLiteral("KVR6 Description"));
    EXPECT_EQ(lib.ListView1->columnWidth(4), Design::px(3700));
    // A file without a Make: line lists an empty make rather than being skipped.
    EXPECT_EQ(lib.Row_Of("c.kvr")->text(TuneMap::ColMake), QString()) << "no Make: line";

    // Sorting by Make is ascending with the empty make first: "", BMW, Volvo gives c, b, a.
    clickHeader(lib, TuneMap::ColMake);
    EXPECT_EQ(listedNames(lib), (QStringList{"c.kvr", "b.kvr", "a.kvr"}));
    // A second click on the same header keeps the ascending order.
    clickHeader(lib, TuneMap::ColMake);
    EXPECT_EQ(listedNames(lib), (QStringList{"c.kvr", "b.kvr", "a.kvr"})) << "no toggle";
    // Years compare as text, so "1999" sorts before "97" because '1' comes before '9'.
    clickHeader(lib, TuneMap::ColYear);
    EXPECT_EQ(listedNames(lib), (QStringList{"a.kvr", "b.kvr", "c.kvr"})) << "97 after 1999";

    lib.grab().save(Screenshot_Path(QStringLiteral("library-list.png")));
}

TEST_F(LibraryWindowTest, ButtonsActOnlyOnASelectedRowAndDeleteRemovesThatRowsFile) {
    writeTune(QStringLiteral("a.kvr"), 1);
    writeTune(QStringLiteral("b.kvr"), 2);
    frmMain& w = openWired();
    // The file-information record names another file: Delete never takes it.
    LibRecord[0] = QStringLiteral("9");
    LibRecord[2] = QStringLiteral("a.kvr");
    WtsGeneral::Write_FileInfo_File();
    frmLoadLib& lib = openLibrary(w);
    // No row is selected when the window opens, so none of the three buttons may act yet.
    for (QPushButton* b : {lib.cmdMap, lib.cmdEdit, lib.cmdDelete})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // A row click fills SelLibFile and the record: field 2 gets the file name and field 4 the map
    // id, which writeTune builds as Seed followed by the seed.
    clickRow(lib, QStringLiteral("b.kvr"));
    EXPECT_EQ(SelLibFile, QStringLiteral("b.kvr"));
    EXPECT_EQ(LibRecord[2], QStringLiteral("b.kvr"));
    EXPECT_EQ(LibRecord[4], QStringLiteral("Seed 2"));
    for (QPushButton* b : {lib.cmdMap, lib.cmdEdit, lib.cmdDelete})
        EXPECT_TRUE(b->isEnabled());

    QTest::mouseClick(lib.cmdDelete, Qt::LeftButton); // default: No
    EXPECT_TRUE(folder.exists(QStringLiteral("b.kvr")));
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].text,
              QStringLiteral("Are you sure you want to delete b.kvr from the computer."));
    EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("Delete file from computer ?"));
    EXPECT_EQ(dialogs.records()[0].icon, Dialogs::Icon::Exclamation);

    // With Yes queued, the clicked file goes while a.kvr, named in the written record, stays.
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(lib.cmdDelete, Qt::LeftButton);
    EXPECT_FALSE(folder.exists(QStringLiteral("b.kvr")));
    EXPECT_TRUE(folder.exists(QStringLiteral("a.kvr")));
    EXPECT_EQ(listedNames(lib), QStringList{QStringLiteral("a.kvr")});
    // The list is rebuilt from the folder and the selection drops to row 0 with the buttons off,
    // so a second Delete cannot act on a row that is gone.
    EXPECT_EQ(lib.LibSelRow, 0);
    for (QPushButton* b : {lib.cmdMap, lib.cmdEdit, lib.cmdDelete})
        EXPECT_FALSE(b->isEnabled()) << "the selection clears after a delete";
}

TEST_F(LibraryWindowTest, LoadingRedrawsTheShownTabAndOffLineTheBoxIsOffAndNothingIsSent) {
    // The returned Image holds what was written, so the loaded map can be compared with the file's
    // own bytes.
    const Image file = writeTune(QStringLiteral("a.kvr"), 5);
    frmMain& w = openWired();
    // Tab 2 is shown before the load so the redraw can be seen to keep it.
    w.Select_Tab(2);
    ASSERT_EQ(MapTab, 2);
    frmLoadLib& lib = openLibrary(w);
    // Off-line, the automatic download box is unchecked and disabled, so a load cannot start a
    // send.
    EXPECT_FALSE(lib.chkDownNOW->isChecked());
    EXPECT_FALSE(lib.chkDownNOW->isEnabled());
    EXPECT_EQ(lib.chkDownNOW->text(), QStringLiteral("Automatically Download files to KVR6"));
    // Both values are set before the load so its effect shows; MapDirty is expected back at 0.
    MapDirty = -1;
    NoTuneFlag = 170;
    clickRow(lib, QStringLiteral("a.kvr"));
    QTest::mouseClick(lib.cmdMap, Qt::LeftButton);

    EXPECT_EQ(MapLoaded, -1);
    EXPECT_EQ(MapDirty, 0);
    EXPECT_EQ(NoTuneFlag, 170) << "a 70-character Dscr: line leaves the flag";
    // Only the first 175 bytes of the map image are compared with the file.
    EXPECT_EQ(bytes(Map6Image, 0, 175), bytes(file.map6, 0, 175));
    EXPECT_EQ(MapTab, 2) << "the tab shown stays";
    // Three cells, from the start, middle and end of the 128, are checked against the cell text
    // for tab 2.
    for (int n : {0, 17, 127})
        EXPECT_EQ(w.Txt128[n]->text(), MapCellText::Cell(2, n)) << "injection map shown " << n;
    // Nothing is queued and no write frame reaches the unit, so an off-line load changes only the
    // program's own copy.
    EXPECT_EQ(SendPath::Requests_Outstanding(), 0);
    EXPECT_TRUE(std::none_of(unit.frames().begin(), unit.frames().end(), isWrite));
    EXPECT_EQ(TuneFileName, QStringLiteral("a.kvr"));
    EXPECT_EQ(MapInfo.fileName, QStringLiteral("a.kvr"));
    EXPECT_TRUE(Wait_Unloaded<frmLoadLib>()) << "the window unloads after a load";
}

TEST_F(LibraryWindowTest, AFileWithABadRowIsRefusedWithItsLineAndLoadsNothing) {
    writeTune(QStringLiteral("bad.kvr"), 5);
    QByteArray bytes = folder.read(QStringLiteral("bad.kvr"));
    // The index points past the CRLF at the space that starts the row " 3 2 ". The three
    // characters five on complete the first value's slot and are written here as 256, which no
    // byte can hold.
    const int at = bytes.indexOf("\r\n 3 2 ") + 2;
    bytes.replace(at + 5, 3, "256");
    folder.write(QStringLiteral("bad.kvr"), bytes);
    frmMain& w = openWired();
    // A copy taken before the load shows that the refused file leaves the map as it was.
    const ImageTable map6 = Map6Image;
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("bad.kvr"));
    dialogs.clear();
    QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_TRUE(dialogs.records()[0].text.contains("bad.kvr")) << dialogs.records()[0].text;
    EXPECT_TRUE(dialogs.records()[0].text.contains("line 47")) << dialogs.records()[0].text;
    EXPECT_EQ(Map6Image, map6);
    EXPECT_EQ(SendPath::Requests_Outstanding(), 0);
    // After a refusal the library stays open so another file can be picked.
    EXPECT_TRUE(FormInstance<frmLoadLib>::loaded());
}

TEST_F(LibraryWindowTest, TheNoMapPromptsYesOpensTheLibrary) {
    // The main window is loaded and wired by hand here, with no map loaded, so the prompt on a map
    // tab is reached.
    frmMain& w = load();
    Library::Wire_Entries(w);
    w.show();
    ASSERT_EQ(MapLoaded, 0);
    // The Yes is queued before the tab change, since the prompt comes up during Select_Tab.
    dialogs.answer(Dialogs::Answer::Yes);
    w.Select_Tab(2);
    EXPECT_EQ(dialogs.records().at(0).title, QStringLiteral("There is no Tune Map Loaded !! "));
    EXPECT_TRUE(FormInstance<frmLoadLib>::loaded());
}

TEST_F(LibraryWindowTest, EditRenamesTheFileWithItsRowsByteForByte) {
    writeTune(QStringLiteral("Old.kvr"), 9, QStringLiteral("Trabant"));
    const QByteArray old = folder.read(QStringLiteral("Old.kvr"));
    frmMain& w = openWired();
    // Old.kvr is made the current file so the rename can be seen to carry the current name with
    // it.
    TuneFileName = QStringLiteral("Old.kvr");
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("Old.kvr"));
    QTest::mouseClick(lib.cmdEdit, Qt::LeftButton);
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    EXPECT_TRUE(Wait_Unloaded<frmLoadLib>()) << "the library gives way to the editor";
    EXPECT_EQ(ed.windowTitle(), QStringLiteral("KVR6 - Edit Map Files   by Fast Lane Motors"));
    EXPECT_EQ(ed.cmdUpdate->text(), QStringLiteral("&Update"));
    // A make that the list lacks is shown as typed text with no combo pick, index -1.
    EXPECT_EQ(ed.txtFields[2]->text(), QStringLiteral("Trabant")) << "a make not in the list stays";
    EXPECT_EQ(ed.comTxt2->currentIndex(), -1);
    EXPECT_EQ(ed.txtFields[5]->text(), QStringLiteral("Car"));
    // The type combo's index is one below the list position, as TypeList[currentIndex()+1] shows.
    EXPECT_EQ(TypeList[ed.comTxt5->currentIndex() + 1], QStringLiteral("Car"));
    EXPECT_EQ(ed.txtFields[3]->text(), QStringLiteral("Seed 9"));
    ed.grab().save(Screenshot_Path(QStringLiteral("library-editor.png")));

    type(ed.txtFields[1], QStringLiteral("Renamed"));
    type(ed.txtFields[3], QStringLiteral("Road"));
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(SaveKind, 3);
    EXPECT_FALSE(folder.exists(QStringLiteral("Old.kvr")));
    ASSERT_TRUE(folder.exists(QStringLiteral("Renamed.kvr")));
    const QByteArray renamed = folder.read(QStringLiteral("Renamed.kvr"));
    // Everything from the MAPS: line on must be copied byte for byte; only the lines above it are
    // rewritten with the new name, map id and description.
    auto rows = [](const QByteArray& b) { return b.mid(b.indexOf("MAPS:\r\n")); };
    EXPECT_EQ(rows(renamed), rows(old));
    EXPECT_TRUE(renamed.contains("File Name: Renamed.kvr\r\n"));
    EXPECT_TRUE(renamed.contains("\r\nMapid:Road\r\n"));
    EXPECT_TRUE(renamed.contains("Dscr: Trabant-A4-1999-Car-Road "));
    EXPECT_EQ(TuneFileName, QStringLiteral("Renamed.kvr")) << "the current file follows";
    // The library selection is cleared, since the selected file no longer exists under that name.
    EXPECT_TRUE(SelLibFile.isEmpty());
}

TEST_F(LibraryWindowTest, EditOfAnotherFileLeavesTheCurrentFileName) {
    writeTune(QStringLiteral("Other.kvr"), 3);
    frmMain& w = openWired();
    // The current file is a different one from the file being edited.
    TuneFileName = QStringLiteral("Mine.kvr");
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("Other.kvr"));
    QTest::mouseClick(lib.cmdEdit, Qt::LeftButton);
    QTest::mouseClick(FormInstance<frmLibEdit>::get().cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(TuneFileName, QStringLiteral("Mine.kvr"))
        << "a later Save does not write the current map over the edited file";
    EXPECT_TRUE(folder.exists(QStringLiteral("Other.kvr")));
}

TEST_F(LibraryWindowTest, APickInOneListIsPutBackWhenTheOtherListIsTypedInto) {
    frmMain& w = openWired();
    dialogs.file(folder.file(QStringLiteral("Pick")));
    w.mnuSaveAS->trigger();
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    // The make list gets focus so the Down keys move its pick.
    ed.comTxt2->setFocus();
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(ed.comTxt2, Qt::Key_Down);
    // The pick value after three Downs is fixed here, before the other list is touched.
    ASSERT_EQ(ed.ComboPick, 12);
    QTest::keyClicks(ed.comTxt5->lineEdit(), QStringLiteral("x"));
    // The type list ends on combo index 2, which is TypeList[3] under the one-based lists.
    EXPECT_EQ(ed.comTxt5->currentIndex(), 2);
    EXPECT_EQ(ed.comTxt5->currentText(), TypeList[3]);
}

TEST_F(LibraryWindowTest, TheNamesDialogStoresBothTextsAndKeepsTheNoTuneMark) {
    frmMain& w = openWired();
    // The description is 63 padded characters followed by the mark in the 64th place.
    MapDscr = QStringLiteral("Old description").leftJustified(63, ' ') + QChar(170);
    MapId = QStringLiteral("Old id");
    // The make is stored with trailing spaces; the dialog's label shows it trimmed.
    MapInfo.make = QStringLiteral("Audi  ");
    MapInfo.fileName = QStringLiteral("a.kvr");
    AdvBranding = 1;
    QTest::mouseClick(w.cmdViewM_Name, Qt::LeftButton);
    ASSERT_TRUE(FormInstance<frmDisLibNames>::loaded());
    frmDisLibNames& d = FormInstance<frmDisLibNames>::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("KVR6 - New Names   by Fast Lane Motors"));
    // The text box shows the description without its padding or its mark.
    EXPECT_EQ(d.txtDesc->text(), QStringLiteral("Old description"));
    EXPECT_EQ(d.lblMake->text(), QStringLiteral("Audi"));
    EXPECT_EQ(d.lblFileName->text(), QStringLiteral("a.kvr"));
    // Apply stays off until one of the texts is edited.
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_TRUE(d.Picture1->isVisible());
    d.grab().save(Screenshot_Path(QStringLiteral("library-names.png")));

    // Seventy characters are typed; only 63 are stored, and the mark is written after them as the
    // 64th.
    type(d.txtDesc, QString(70, 'd'));
    type(d.txtMapID, QStringLiteral("Hi"));
    EXPECT_TRUE(d.cmdApply->isEnabled());
    QTest::mouseClick(d.cmdApply, Qt::LeftButton);
    EXPECT_EQ(MapDscr, QString(63, 'd') + QChar(170));
    // The map id is padded with spaces to 63 characters and carries no mark.
    EXPECT_EQ(MapId, QStringLiteral("Hi").leftJustified(63, ' '));
    EXPECT_FALSE(d.cmdApply->isEnabled());

    // An empty description keeps the mark at the 64th place.
    type(d.txtDesc, QString());
    // Cancel drops the typed empty text but not what Apply already stored.
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(MapDscr, QString(63, 'd') + QChar(170)) << "Cancel keeps the applied values";
    // The dialog is opened a second time, through the menu entry rather than the button.
    w.Run_Entry(w.mnuChangeNames);
    frmDisLibNames& again = FormInstance<frmDisLibNames>::get();
    type(again.txtDesc, QString());
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    // An empty description stores 63 spaces and keeps the mark; OK applies and closes the dialog.
    EXPECT_EQ(MapDscr, QString(63, ' ') + QChar(170));
    EXPECT_TRUE(Wait_Unloaded<frmDisLibNames>());
}

TEST_F(LibraryWindowTest, ADialogUnloadsWhenTheUserGoesToAnotherWindow) {
    frmMain& w = openWired();
    w.Run_Entry(w.mnuChangeNames);
    frmDisLibNames& d = FormInstance<frmDisLibNames>::get();
    // The dialog must be active first, so that activating the main window is a real move away from
    // it.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(Wait_Unloaded<frmDisLibNames>());
}

TEST_F(LibraryWindowTest, RenamingOntoAnotherLibraryFileAsksFirst) {
    writeTune(QStringLiteral("Old.kvr"), 4);
    writeTune(QStringLiteral("Taken.kvr"), 6);
    // Both files' bytes are kept so a refused rename can be shown to leave each one unchanged.
    const QByteArray old = folder.read(QStringLiteral("Old.kvr"));
    const QByteArray taken = folder.read(QStringLiteral("Taken.kvr"));
    frmMain& w = openWired();
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("Old.kvr"));
    QTest::mouseClick(lib.cmdEdit, Qt::LeftButton);
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    type(ed.txtFields[1], QStringLiteral("Taken"));
    dialogs.clear();
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton); // the default answer: No
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_TRUE(dialogs.records()[0].text.contains("Taken.kvr"));
    EXPECT_EQ(folder.read(QStringLiteral("Old.kvr")), old);
    EXPECT_EQ(folder.read(QStringLiteral("Taken.kvr")), taken);
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());

    dialogs.answer(Dialogs::Answer::Yes);
    // After Yes, the old file is gone and Taken.kvr holds Old.kvr's rows from MAPS: on.
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    EXPECT_FALSE(folder.exists(QStringLiteral("Old.kvr")));
    const QByteArray now = folder.read(QStringLiteral("Taken.kvr"));
    EXPECT_EQ(now.mid(now.indexOf("MAPS:")), old.mid(old.indexOf("MAPS:")));
}

TEST_F(LibraryWindowTest, ARewriteOfAFileWithNoMapsLineLeavesItAndSaysSo) {
    // The file has a map row but no MAPS: line, so the rewrite has no point from which to copy the
    // rows.
    const QByteArray cut = "Dealer\r\nE-mail: x\r\nDscr: cut\r\n 0 1   1   1   1   1   1   1   1"
                           "   1   1   1   1   1   1   1   1 \r\nEnd\r\n";
    folder.write(QStringLiteral("Cut.kvr"), cut);
    frmMain& w = openWired();
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("Cut.kvr"));
    QTest::mouseClick(lib.cmdEdit, Qt::LeftButton);
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    type(ed.txtFields[1], QStringLiteral("Renamed"));
    dialogs.clear();
    QTest::mouseClick(ed.cmdUpdate, Qt::LeftButton);
    ASSERT_EQ(dialogs.records().size(), 1u);
    // The message names the missing MAPS: line; the file is left byte for byte and no renamed file
    // appears.
    EXPECT_TRUE(dialogs.records()[0].text.contains("MAPS:")) << dialogs.records()[0].text;
    EXPECT_EQ(folder.read(QStringLiteral("Cut.kvr")), cut);
    EXPECT_FALSE(folder.exists(QStringLiteral("Renamed.kvr")));
}

TEST_F(LibraryWindowTest, ADeleteThatFailsIsToldAndTheListFollowsTheFolder) {
    writeTune(QStringLiteral("a.kvr"), 1);
    writeTune(QStringLiteral("b.kvr"), 2);
    frmMain& w = openWired();
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("a.kvr"));
    // The file is removed after the row click, so Delete runs on a row whose file is already gone.
    QFile::remove(folder.file(QStringLiteral("a.kvr"))); // gone behind the window's back
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(lib.cmdDelete, Qt::LeftButton);
    // Two messages appear: the Yes question, then the failure.
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_TRUE(dialogs.records()[1].text.contains("could not be deleted"));
    // The list is read again from the folder, so a.kvr leaves it even though the delete failed.
    EXPECT_EQ(listedNames(lib), QStringList{QStringLiteral("b.kvr")});
    EXPECT_TRUE(folder.exists(QStringLiteral("b.kvr")));
}

TEST_F(LibraryWindowTest, LookingThroughTheLibraryLeavesTheCurrentMapsNames) {
    writeTune(QStringLiteral("a.kvr"), 1);
    frmMain& w = openWired();
    // The current description ends with a mark of its own; the library shows it whole.
    MapDscr = QStringLiteral("Current description").leftJustified(63, ' ') + QChar(255);
    MapId = QStringLiteral("Current id");
    frmLoadLib& lib = openLibrary(w);
    EXPECT_EQ(lib.lblLibName->text(), MapDscr);
    // Clicking a row and then cancelling must not carry that file's names into the current map.
    clickRow(lib, QStringLiteral("a.kvr"));
    QTest::mouseClick(lib.cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(Wait_Unloaded<frmLoadLib>());
    EXPECT_EQ(MapDscr, QStringLiteral("Current description").leftJustified(63, ' ') + QChar(255));
    EXPECT_EQ(MapId, QStringLiteral("Current id"));
    EXPECT_EQ(SelLibFile, QStringLiteral("a.kvr")) << "the click is still remembered";
}

// A later play-back asks before replacing edits only when nothing keeps them: a
// map loaded whole from the library is kept, an edit is not, and saving keeps it.
TEST_F(LibraryWindowTest, LoadingAndSavingATuneMapKeepTheImageAndAnEditDoesNot) {
    writeTune(QStringLiteral("a.kvr"), 5);
    frmMain& w = openWired();
    // This edits one cell of the default map, before any file is loaded.
    click(w.Txt128[5]);
    enter(QStringLiteral("77"));
    ASSERT_TRUE(KeptImage::Has_Unkept_Edits()) << "an edit of the default map";

    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("a.kvr"));
    // Loading a whole file replaces the image, so no unkept edit remains.
    QTest::mouseClick(lib.cmdMap, Qt::LeftButton);
    ASSERT_TRUE(Wait_Unloaded<frmLoadLib>());
    EXPECT_FALSE(KeptImage::Has_Unkept_Edits()) << "the loaded map replaced the edit";

    // The library held activation, so the main window is made active again before the next edit.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click(w.Txt128[5]);
    enter(QStringLiteral("77"));
    EXPECT_TRUE(KeptImage::Has_Unkept_Edits()) << "an edit of the loaded map";

    // Ctrl+S saves under the file just loaded without asking for a name.
    QTest::keyClick(w.txtEnter, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    QTest::mouseClick(FormInstance<frmLibEdit>::get().cmdUpdate, Qt::LeftButton);
    ASSERT_TRUE(Wait_Unloaded<frmLibEdit>());
    EXPECT_FALSE(KeptImage::Has_Unkept_Edits()) << "the file now holds the edit";
}

// The editor's lists and record that cannot be read are told, and the editor
// opens all the same.
TEST_F(LibraryWindowTest, EditWithListsThatCannotBeReadTellsThemAndOpensTheEditor) {
    writeTune(QStringLiteral("Old.kvr"), 9, QStringLiteral("Trabant"));
    frmMain& w = openWired();
    frmLoadLib& lib = openLibrary(w);
    clickRow(lib, QStringLiteral("Old.kvr"));
    // The make list is made write-only and the type list is replaced by a folder, so each read
    // fails for its own reason.
    QFile makes(folder.file(QStringLiteral("KVR6Make.cfg")));
    ASSERT_TRUE(makes.setPermissions(QFile::WriteOwner));
    QFile::remove(folder.file(QStringLiteral("KVR6Type.cfg")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("KVR6Type.cfg")));
    dialogs.clear();
    {
        // The override is scoped to the click, so it ends before the make list's permission is
        // given back.
        NoPermissionOverride asAnyUser;
        ASSERT_TRUE(asAnyUser.active());
        QTest::mouseClick(lib.cmdEdit, Qt::LeftButton);
    }
    // Read permission is restored so later reads of the folder work.
    makes.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(FormInstance<frmLibEdit>::loaded());
    frmLibEdit& ed = FormInstance<frmLibEdit>::get();
    EXPECT_EQ(ed.txtFields[2]->text(), QStringLiteral("Trabant"));
    const QStringList told = dialogs.texts();
    // Each failed list gives one message, make list first; the make message also says the list is
    // empty and the make must be typed.
    ASSERT_EQ(told.size(), 2) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The list of makes KVR6Make.cfg could not be "
                                                  "read (Permission denied")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("The list of makes is empty; type the make.")));
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("The list of types KVR6Type.cfg could not be "
                                                  "read (Not a regular file")))
        << told[1].toStdString();
}

TEST_F(LibraryWindowTest, AListedFileThatCannotBeReadIsToldAndCanStillBeDeleted) {
    writeTune(QStringLiteral("a.kvr"), 1);
    writeTune(QStringLiteral("b.kvr"), 2);
    frmMain& w = openWired();
    const ImageTable map6 = Map6Image;
    frmLoadLib& lib = openLibrary(w);
    QFile a(folder.file(QStringLiteral("a.kvr")));
    // Makes a.kvr write-only for one step run under the override, then gives read permission back
    // for the steps that follow.
    const auto unreadable = [&](const auto& step) {
        ASSERT_TRUE(a.setPermissions(QFile::WriteOwner));
        {
            NoPermissionOverride asAnyUser;
            ASSERT_TRUE(asAnyUser.active());
            step();
        }
        a.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    };

    // Unreadable once listed: the row click tells it and leaves only Delete.
    dialogs.clear();
    // The file is readable when listed and unreadable at the click.
    unreadable([&] { clickRow(lib, QStringLiteral("a.kvr")); });
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("Tune Map Library"));
    EXPECT_TRUE(dialogs.records()[0].text.startsWith(
        QStringLiteral("The tune map a.kvr could not be read (")))
        << dialogs.records()[0].text;
    EXPECT_TRUE(dialogs.records()[0].text.endsWith(
        QStringLiteral("). It can be deleted, but not loaded or edited.")))
        << dialogs.records()[0].text;
    // Only Delete stays on for a file that cannot be read.
    EXPECT_FALSE(lib.cmdMap->isEnabled());
    EXPECT_FALSE(lib.cmdEdit->isEnabled());
    EXPECT_TRUE(lib.cmdDelete->isEnabled());

    // Unreadable between the row click and Load: told, and nothing loaded.
    clickRow(lib, QStringLiteral("b.kvr"));
    clickRow(lib, QStringLiteral("a.kvr"));
    ASSERT_TRUE(lib.cmdMap->isEnabled());
    dialogs.clear();
    // This time the file turns unreadable between the click and Load.
    unreadable([&] { QTest::mouseClick(lib.cmdMap, Qt::LeftButton); });
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_TRUE(dialogs.records()[0].text.startsWith(
        QStringLiteral("The tune map a.kvr could not be read (")))
        << dialogs.records()[0].text;
    EXPECT_TRUE(dialogs.records()[0].text.endsWith(
        QStringLiteral("). The map and the unit are unchanged.")))
        << dialogs.records()[0].text;
    // The map, the current file name and the open library are all as they were before the failed
    // load.
    EXPECT_EQ(Map6Image, map6);
    EXPECT_NE(TuneFileName, QStringLiteral("a.kvr"));
    EXPECT_TRUE(FormInstance<frmLoadLib>::loaded());

    // Still deleted when asked.
    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Yes);
    // Delete needs no read of the file, so only the Yes question appears and the file goes.
    unreadable([&] { QTest::mouseClick(lib.cmdDelete, Qt::LeftButton); });
    EXPECT_EQ(dialogs.records().size(), 1u) << "the question only";
    EXPECT_FALSE(folder.exists(QStringLiteral("a.kvr")));
    EXPECT_EQ(listedNames(lib), QStringList{QStringLiteral("b.kvr")});
}
