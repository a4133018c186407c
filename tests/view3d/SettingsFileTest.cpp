// The settings files without a window: the data line's layout, reading a kind's
// section, what a hand-edited section gives line by line, the rewrite that
// changes only the lines of changed rows and leaves every other byte alone, and
// the files in the program folder read, made and written.

#include "platform/Dialogs.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NoPermissionOverride.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/view3d/View3dTestSupport.h"
#include "view3d/Settings3D.h"

using namespace View3D;

namespace {

// Every line that Section builds ends in a CR LF pair, the line end of the shipped files; tests
// that need other line ends build their text by hand.
const QString CrLf = QStringLiteral("\r\n");

// Builds one section as header, data lines and end word, each on its own line. For example, a
// header of "Analog:" with two rows gives "Analog:", row, row, "END", with a CR LF after each of
// the four lines. An empty list still adds one empty line between header and end word.
QString Section(const QString& header, const QStringList& data, const QString& end = "END") {
    return header + CrLf + data.join(CrLf) + CrLf + end + CrLf;
}

// Gives six distinct, valid data lines, so each test can tell which line a row came from. Row r is
// named R(first+r), has Min first+r and Max 100+first+r, and then 1, 2, 3, 4. For example,
// Rows_Of(10) has row 2 as "R12" with {12, 112, 1, 2, 3, 4}.
QStringList Rows_Of(int first) {
    QStringList rows;
    for (int r = 0; r < 6; ++r)
        rows << Data_Line(QStringLiteral("R%1").arg(first + r),
                          {first + r, 100 + first + r, 1, 2, 3, 4});
    return rows;
}

// The layout is a leading comma, a name cut or padded to five characters ("Amplitude" becomes
// "Ampli"), then six numbers, each after a comma and left-aligned in six characters: 1 + 5 + 6 × 7
// = 48. The extremes −32768 and 32767 still fit in six characters.
TEST(SettingsFile, ADataLineIs48CharactersOfPaddedFields) {
    EXPECT_EQ(Data_Line(QString(), {-20, 20, 1, 2, 4, 0}),
              QStringLiteral(",     ,-20   ,20    ,1     ,2     ,4     ,0     "));
    EXPECT_EQ(Data_Line(QStringLiteral("Amplitude"), {-32768, 32767, 10, 100, 500, 7}),
              QStringLiteral(",Ampli,-32768,32767 ,10    ,100   ,500   ,7     "));
    EXPECT_EQ(Data_Line(QStringLiteral("Amplitude"), {1, 2, 3, 4, 5, 6}).size(), 48);
}

// The header is matched case-sensitively anywhere in a line. "Map Ignition: section" starts the
// ignition section, and the lower-case "ignition:" line does not. The first section is 3 × CR
// LF-terminated text behind a title line, so headers need not start the file.
TEST(SettingsFile, TheKindsSectionIsFoundByItsHeaderWhereverTheWordStands) {
    const QString text = QStringLiteral("3D settings") + CrLf +
                         Section(QStringLiteral("Analog:"), Rows_Of(10)) +
                         Section(QStringLiteral("Injection:"), Rows_Of(20)) +
                         QStringLiteral("ignition: in lower case is no header") + CrLf +
                         Section(QStringLiteral("Map Ignition: section"), Rows_Of(30));
    const SectionRead read = Read_Section(text, QStringLiteral("Ignition:"));
    ASSERT_TRUE(read.found);
    EXPECT_EQ(read.dataLines, 6);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.rows[0], (SettingRow{QStringLiteral("R30"), {30, 130, 1, 2, 3, 4}}));
    EXPECT_EQ(read.rows[5], (SettingRow{QStringLiteral("R35"), {35, 135, 1, 2, 3, 4}}));
    // In the analog section, row 2 comes from Rows_Of(10), so its Min is 10 + 2.
    EXPECT_EQ(Read_Section(text, QStringLiteral("Analog:")).rows[2]->setting.min, 12);
    EXPECT_FALSE(Read_Section(text, QStringLiteral("Other:")).found);
}

// Each case spoils one line of an otherwise valid section and checks three things. Only that line
// is reported, its row stays empty, and every other row keeps its own line's values.
TEST(SettingsFile, EachLineThatCannotBeUsedIsNamedAndSkippedAlone) {
    struct Case {
        const char* what;
        // The value 6 means the spoiled line is appended after the six good ones, not put in place
        // of one.
        int row;         // the row whose line is spoiled (0..5), -1 none
        QString line;    // the spoiled line, or a seventh when row is 6
        const char* why; // what the problem says, after "line N skipped, "
    };
    // Seven fields means the name and six numbers. "a line of six fields" drops the last number.
    // 40000 lies above 32767, the largest 16-bit signed value.
    const Case cases[] = {
        {"a letter in a number", 3, ",Top  ,0     ,5o0   ,10    ,50    ,50    ,0     ",
         "its Max \"5o0\" is no whole number"},
        {"a blank field", 0, ",Amp,-10,,1,2,5,0", "its Max is blank"},
        {"a line of six fields", 1, ",Hght ,300   ,6000  ,10    ,50    ,400   ",
         "it has 6 of the seven fields"},
        {"Min above Max", 0, Data_Line(QStringLiteral("Ampl"), {20, -20, 1, 2, 4, 0}),
         "its Min 20 is above its Max -20"},
        {"a number beyond 16 bits", 5, ",Tw,1,40000,10,100,500,0", "its Max 40000 is out of range"},
        {"an empty line", 2, QString(), "it is empty"},
        {"a seventh data line", 6, Data_Line(QStringLiteral("more"), {1, 2, 3, 4, 5, 6}),
         "one slider line too many"},
    };
    // A fresh copy of the good rows for each case keeps one case's spoiled line out of the next.
    for (const Case& c : cases) {
        QStringList data = Rows_Of(10);
        // Rows 0 to 5 are replaced in place. Row 6 is appended as a seventh data line.
        if (c.row < 6)
            data[c.row] = c.line;
        else
            data << c.line;
        // The data line count includes the spoiled line, so it is seven for the appended case and
        // six otherwise.
        const SectionRead read =
            Read_Section(Section(QStringLiteral("Analog:"), data), QStringLiteral("Analog:"));
        ASSERT_TRUE(read.found) << c.what;
        EXPECT_EQ(read.dataLines, static_cast<int>(data.size())) << c.what;
        const int line = c.row + 2; // the header is line 1
        // The whole problem is in the text: the problem records the line number and the full
        // sentence.
        ASSERT_EQ(read.problems.size(), 1u) << c.what;
        EXPECT_EQ(read.problems[0],
                  (LineProblem{line, QStringLiteral("line %1 skipped, %2").arg(line).arg(c.why)}))
            << c.what << ": " << read.problems[0].text.toStdString();
        // Only the spoiled line is skipped: every other row is its own line's.
        for (int r = 0; r < 6; ++r) {
            // Only the spoiled row has no value. An appended seventh line has no row among the
            // six, so this never matches for it.
            if (r == c.row) {
                EXPECT_FALSE(read.rows[static_cast<std::size_t>(r)].has_value()) << c.what;
                continue;
            }
            // Untouched rows still read back as Rows_Of(10) row r.
            EXPECT_EQ(
                read.rows[static_cast<std::size_t>(r)],
                (SettingRow{QStringLiteral("R%1").arg(10 + r), {10 + r, 110 + r, 1, 2, 3, 4}}))
                << c.what << " row " << r;
        }
        // A seventh line has no slider to keep its settings.
        EXPECT_EQ(
            Problems_Text(QStringLiteral("KVR63DDraw.cfg"), read),
            QStringLiteral("KVR63DDraw.cfg: line %1 skipped, %2.%3")
                .arg(line)
                .arg(c.why)
                .arg(c.row < 6 ? QStringLiteral(" That slider keeps its settings.") : QString()))
            << c.what;
    }
    // Blanks, leading zeros and a text after an eighth comma are no problem.
    QStringList padded = Rows_Of(10);
    // The leading blanks and zeros in "  007" give 7, and everything after the seventh number is
    // ignored. The line still counts as valid.
    padded[2] = QStringLiteral(",Width,  007,5000,10,100,500,0,extra, text");
    // Padding and trailing fields are accepted, so the whole section reads with no problem at all.
    const SectionRead read =
        Read_Section(Section(QStringLiteral("Analog:"), padded), QStringLiteral("Analog:"));
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.rows[2], (SettingRow{QStringLiteral("Width"), {7, 5000, 10, 100, 500, 0}}));
    // With no problems, the summary is empty rather than just the file name.
    EXPECT_EQ(Problems_Text(QStringLiteral("KVR63DDraw.cfg"), read), QString());
}

TEST(SettingsFile, ASectionWithoutItsEndLineStopsAtTheNextSection) {
    // The analog section has lost its END line and two lines; the injection
    // section follows, then an ignition section that has lost its END at the
    // end of the file.
    const QString text = QStringLiteral("Analog:") + CrLf + Rows_Of(10).mid(0, 4).join(CrLf) +
                         CrLf + Section(QStringLiteral("Injection:"), Rows_Of(20)) +
                         QStringLiteral("Ignition:") + CrLf + Rows_Of(30).join(CrLf) + CrLf;
    // The reading stops at the next header. Only four data lines are counted, and rows 4 and 5
    // stay empty without being reported as skipped.
    const SectionRead analog = Read_Section(text, QStringLiteral("Analog:"));
    EXPECT_EQ(analog.dataLines, 4);
    EXPECT_EQ(analog.rows[3]->setting.min, 13);
    EXPECT_FALSE(analog.rows[4].has_value()) << "the next header is no data line";
    ASSERT_EQ(analog.problems.size(), 1u);
    EXPECT_EQ(
        analog.problems[0].text,
        QStringLiteral("the Analog: section of line 1 has no END line, it ends before line 6"));
    // Ignition's six rows all read, even though the section runs to the end of the file.
    const SectionRead ignition = Read_Section(text, QStringLiteral("Ignition:"));
    EXPECT_EQ(ignition.rows[5]->setting.min, 35);
    ASSERT_EQ(ignition.problems.size(), 1u);
    EXPECT_TRUE(ignition.problems[0].text.endsWith(QStringLiteral("it ends with the file")));
    // Injection's END is present, so it has no problem, even though the analog section ran into
    // it.
    EXPECT_TRUE(Read_Section(text, QStringLiteral("Injection:")).problems.empty());
    // Two lines skipped and a lost END line in one sentence.
    QStringList spoiled = Rows_Of(10);
    spoiled[1] = QStringLiteral(",H,1,x,1,1,1,1");
    spoiled[4] = QStringLiteral(",B");
    // All problems go into one sentence, separated by semicolons. The plural "Those sliders" is
    // used because two lines were skipped.
    EXPECT_EQ(Problems_Text(QStringLiteral("KVR63DDraw.cfg"),
                            Read_Section(QStringLiteral("Analog:") + CrLf + spoiled.join(CrLf),
                                         QStringLiteral("Analog:"))),
              QStringLiteral("KVR63DDraw.cfg: line 3 skipped, its Max \"x\" is no whole number; "
                             "line 6 skipped, it has 1 of the seven fields; the Analog: section of "
                             "line 1 has no END line, it ends with the file. Those sliders keep "
                             "their settings."));

    // A rewrite of every analog row changes the four analog lines only.
    SettingsTable table;
    // Store_Row numbers rows 1 to 6, while the changed-row flags and the SectionRead rows are
    // indexed 0 to 5.
    for (int r = 1; r <= 6; ++r)
        Store_Row(table, r,
                  {QStringLiteral("New%1").arg(r), {r, r + 1, r + 2, r + 3, r + 4, r + 5}});
    QStringList newRows;
    // Only table rows 1 to 4 are expected in the output, because the section holds just four
    // lines. The rewrite replaces existing lines and adds neither the missing rows nor an END
    // line.
    for (int r = 1; r <= 4; ++r)
        newRows << Data_Line(table, r);
    const std::array<bool, 6> all{true, true, true, true, true, true};
    // Everything from the injection header on must come back unchanged.
    EXPECT_EQ(Rewrite_Section(text, QStringLiteral("Analog:"), table, all),
              QStringLiteral("Analog:") + CrLf + newRows.join(CrLf) + CrLf +
                  text.mid(text.indexOf(QStringLiteral("Injection:"))));
}

TEST(SettingsFile, SkippedLinesBeyondTheFirstFewAreCountedNotNamed) {
    struct Case {
        const char* what;
        // Each spoiled line is ",x", which is too short, but beyond the sixth data line it is
        // reported as one too many.
        int spoiled;       // spoiled lines after the six good ones
        bool endLost;      // the section lost its END line
        const char* after; // the sentence after the five lines named
    };
    const Case cases[] = {
        {"five lines too many, none counted", 5, false, "."},
        {"six, one counted", 6, false, "; 1 more line skipped."},
        {"many, and the END line lost", 100000, true,
         "; 99995 more lines skipped; the Analog: section of line 1 has no END line, it ends "
         "with the file."},
    };
    for (const Case& c : cases) {
        QStringList data = Rows_Of(10);
        for (int i = 0; i < c.spoiled; ++i)
            data << QStringLiteral(",x");
        // Without END, the file ends right after the last data line's line end.
        const QString text = c.endLost ? QStringLiteral("Analog:") + CrLf + data.join(CrLf) + CrLf
                                       : Section(QStringLiteral("Analog:"), data);
        const SectionRead read = Read_Section(text, QStringLiteral("Analog:"));
        EXPECT_EQ(read.dataLines, 6 + c.spoiled) << c.what;
        // Five spoiled lines give 0 extra, six give 1, and 100000 give 99995.
        EXPECT_EQ(read.moreSkipped, c.spoiled - NamedSkips) << c.what;
        // One problem per named line, plus one for a lost END line. The counted lines add no
        // problem entries.
        ASSERT_EQ(read.problems.size(), static_cast<std::size_t>(NamedSkips + (c.endLost ? 1 : 0)))
            << c.what;
        for (int k = 0; k < NamedSkips; ++k)
            EXPECT_EQ(read.problems[static_cast<std::size_t>(k)].line, 8 + k) << c.what;
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(read.rows[static_cast<std::size_t>(r)]->setting.min, 10 + r) << c.what;
        EXPECT_EQ(Problems_Text(QStringLiteral("KVR63DDraw.cfg"), read),
                  QStringLiteral("KVR63DDraw.cfg: line 8 skipped, one slider line too many; line "
                                 "9 skipped, one slider line too many; line 10 skipped, one "
                                 "slider line too many; line 11 skipped, one slider line too "
                                 "many; line 12 skipped, one slider line too many") +
                      QString::fromLatin1(c.after))
            << c.what;
    }
}

// The text outside the target section mixes LF, CR and CR LF line ends, and the last line has
// none. The rewrite must return each of those bytes unchanged.
TEST(SettingsFile, TheRewriteReplacesTheChangedRowsLinesAndNothingElse) {
    // Lines outside the section in every line-end style, a last line without one.
    const QString before = QStringLiteral("title\n") + Section("Analog:", Rows_Of(10)) +
                           QStringLiteral("between\r") + Section("Injection:", Rows_Of(20)) +
                           QStringLiteral("tail without end");
    // Each table row r is named "New" followed by r and holds r to r+5, so it differs from every
    // Rows_Of line.
    SettingsTable table;
    for (int r = 1; r <= 6; ++r)
        Store_Row(table, r,
                  {QStringLiteral("New%1").arg(r), {r, r + 1, r + 2, r + 3, r + 4, r + 5}});
    const std::array<bool, 6> all{true, true, true, true, true, true};
    QStringList newRows;
    for (int r = 1; r <= 6; ++r)
        newRows << Data_Line(table, r);
    EXPECT_EQ(Rewrite_Section(before, QStringLiteral("Injection:"), table, all),
              QStringLiteral("title\n") + Section("Analog:", Rows_Of(10)) +
                  QStringLiteral("between\r") + Section("Injection:", newRows) +
                  QStringLiteral("tail without end"));
    // Only the rows marked changed, each line keeping its own line end.
    QStringList mixed = Rows_Of(20);
    mixed[1] = newRows[1];
    mixed[4] = newRows[4];
    EXPECT_EQ(Rewrite_Section(before, QStringLiteral("Injection:"), table,
                              {false, true, false, false, true, false}),
              QStringLiteral("title\n") + Section("Analog:", Rows_Of(10)) +
                  QStringLiteral("between\r") + Section("Injection:", mixed) +
                  QStringLiteral("tail without end"));
    // An empty array of flags marks no row changed, so the text comes back identical.
    EXPECT_EQ(Rewrite_Section(before, QStringLiteral("Injection:"), table, {}), before);
    // A section of seven lines keeps its seventh; a kind without one changes nothing.
    QStringList seven = Rows_Of(10);
    // The ",extra" line after the sixth row is not a slider row. The rewrite keeps it and the END
    // line after it.
    seven << QStringLiteral(",extra");
    const QString longer = Section("Ignition:", seven);
    EXPECT_TRUE(Rewrite_Section(longer, "Ignition:", table, all).endsWith(",extra\r\nEND\r\n"));
    // The source text has no "Ignition:" header, so the rewrite finds nothing to change rather
    // than adding a section.
    EXPECT_EQ(Rewrite_Section(before, QStringLiteral("Ignition:"), table, all), before);
}

// Both files as kept in the source data folder must equal the built-in text, byte for byte as
// Latin-1. Every kind's section must read back as the built-in rows.
TEST(SettingsFile, TheShippedFilesHoldTheSlidersOwnSettingsForEveryKind) {
    for (const QString& name : {SettingsFile, DefaultSettingsFile}) {
        QFile f(TempProgramFolder::sourceDir() + QStringLiteral("/data/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromLatin1(f.readAll());
        EXPECT_EQ(text, Built_In_File()) << name.toStdString();
        for (const char* kind : Kinds) {
            const SectionRead read = Read_Section(text, QString::fromLatin1(kind));
            EXPECT_TRUE(read.found);
            EXPECT_TRUE(read.problems.empty()) << kind;
            for (std::size_t r = 0; r < 6; ++r)
                EXPECT_EQ(read.rows[r], Built_In_Rows()[r]) << kind;
        }
    }
}

// A program folder of its own and the messages told.
class SettingsFileInFolder : public ::testing::Test {
protected:
    // Each test gets its own program folder, so the removed, read-only and written files do not
    // reach other tests.
    TempProgramFolder folder;
    // The scripted provider records each message instead of showing it. The tests read its records
    // to check what the user was told and how often.
    Dialogs::ScriptedProvider dialogs;

    // Returns the lines without line ends so each test can join them with the ending it needs.
    // Each row is named "x" with Max maxBase + r. For example, a maxBase of 100 gives 100 to 105.
    static QStringList Section_Lines(const QString& kind, int maxBase) {
        QStringList lines{kind};
        for (int r = 0; r < 6; ++r)
            lines << Data_Line("x", {0, maxBase + r, 1, 2, 3, 0});
        lines << QStringLiteral("END");
        return lines;
    }
};

// Both files are read with the same built-in rows when missing. Only a request with create set
// makes the file, holding the whole built-in text, and nothing is told to the user.
TEST_F(SettingsFileInFolder, AMissingFileReadsAsTheBuiltInSettingsAndOnlyTheViewsOwnIsMade) {
    for (const auto& [name, create] :
         {std::pair{SettingsFile, true}, std::pair{DefaultSettingsFile, false}}) {
        QFile::remove(folder.file(name));
        const FileRead read = Read_Settings_File(name, QStringLiteral("Injection:"), create);
        EXPECT_TRUE(read.usable) << name.toStdString();
        ASSERT_TRUE(read.section.found) << name.toStdString();
        EXPECT_TRUE(read.section.problems.empty());
        for (std::size_t r = 0; r < 6; ++r)
            EXPECT_EQ(read.section.rows[r], Built_In_Rows()[r]) << name.toStdString();
        EXPECT_EQ(folder.exists(name), create) << name.toStdString();
        if (create) {
            EXPECT_EQ(folder.read(name), Built_In_File().toLatin1());
        }
    }
    EXPECT_TRUE(dialogs.records().empty());
}

// Each case makes either the read or the creation fail for the current user. It then checks that
// the reader reports the file as unusable, shows exactly one message and does not touch the file.
TEST_F(SettingsFileInFolder, AFileThatCannotBeReadOrMadeIsToldOnceAndLeftAlone) {
    const QStringList lines = Section_Lines(QStringLiteral("Analog:"), 100);
    const QByteArray bytes =
        (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    struct Case {
        const char* what;
        QString name;
        bool create;
        // Here "false" means the file exists but is given write permission only.
        bool folderReadOnly; // else the file is there without read permission
        const char* doing;
        const char* next;
        // A failed creation still yields the built-in rows. A file that exists but cannot be read
        // yields no section at all.
        bool builtInRows; // what the read still gives
    };
    const Case cases[] = {
        {"an unreadable settings file", SettingsFile, true, false, "read",
         "The view uses the sliders' own settings, and the file is left as it is.", false},
        {"an unreadable default file", DefaultSettingsFile, false, false, "read",
         "The sliders keep their settings.", false},
        {"a missing settings file in a read-only folder", SettingsFile, true, true, "created",
         "The view uses the sliders' own settings.", true},
    };
    for (const Case& c : cases) {
        QFile::remove(folder.file(c.name));
        if (c.folderReadOnly) {
            // Read and search only, with no write, so a new file cannot be made in the folder.
            ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        } else {
            folder.write(c.name, bytes);
            // The file is left writable but not readable.
            ASSERT_TRUE(QFile::setPermissions(folder.file(c.name), QFile::WriteOwner));
        }
        dialogs.clear();
        FileRead read;
        {
            // The permission checks apply only while this object is in scope. The read is made
            // inside that scope, and the assertion checks that the override is in force.
            NoPermissionOverride asAnyUser;
            ASSERT_TRUE(asAnyUser.active());
            read = Read_Settings_File(c.name, QStringLiteral("Analog:"), c.create);
        }
        // Write permission is restored before any check, so the folder can be used by the next
        // case and removed afterwards.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(read.usable) << c.what;
        EXPECT_EQ(read.section.found, c.builtInRows) << c.what;
        if (c.builtInRows) {
            for (std::size_t r = 0; r < 6; ++r)
                EXPECT_EQ(read.section.rows[r], Built_In_Rows()[r]) << c.what;
        }
        ASSERT_EQ(dialogs.records().size(), 1u) << c.what;
        const auto& told = dialogs.records()[0];
        EXPECT_EQ(told.title, QStringLiteral("3D view settings"));
        EXPECT_TRUE(told.text.startsWith(QStringLiteral("The 3D view settings file ") + c.name +
                                         QStringLiteral(" could not be ") +
                                         QString::fromLatin1(c.doing) + QStringLiteral(" (")))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.endsWith(QString::fromLatin1(c.next))) << told.text.toStdString();
        if (c.folderReadOnly) {
            EXPECT_FALSE(folder.exists(c.name)) << c.what;
        } else {
            // Read permission is given back only to compare the bytes. An equal file shows that
            // the failed read did not rewrite it.
            QFile::setPermissions(folder.file(c.name), QFile::ReadOwner | QFile::WriteOwner);
            EXPECT_EQ(folder.read(c.name), bytes) << c.what;
        }
    }
}

// The save writes only the rows flagged as changed. Rows that are not flagged, lines outside the
// section and the file's own line ends stay exactly as they were.
TEST_F(SettingsFileInFolder, TheSaveWritesTheChangedRowsOnlyAndNothingWithoutAChange) {
    SettingsTable table;
    for (int r = 1; r <= 6; ++r)
        Store_Row(table, r, {QStringLiteral("N%1").arg(r), {r, 50 + r, 1, 2, 3, 0}});
    const QString kind = QStringLiteral("Injection:");
    // Value-initialised, so all six flags are false.
    const std::array<bool, 6> none{};
    // Flag index 2 stands for table row 3.
    const std::array<bool, 6> third{false, false, true, false, false, false};

    // No change: a missing file stays missing, a file stays as it was.
    QFile::remove(folder.file(SettingsFile));
    // With nothing changed, not even the built-in file is created.
    Save_Settings_File(kind, table, none);
    EXPECT_FALSE(folder.exists(SettingsFile));
    const QByteArray lf =
        (QStringLiteral("mine\n") + Section_Lines(kind, 100).join(QStringLiteral("\n")) +
         QStringLiteral("\n"))
            .toLatin1();
    folder.write(SettingsFile, lf);
    Save_Settings_File(kind, table, none);
    EXPECT_EQ(folder.read(SettingsFile), lf);

    // A change: that row's line alone, the rest of the file byte for byte.
    Save_Settings_File(kind, table, third);
    QStringList expected = Section_Lines(kind, 100);
    // Index 0 holds the header, so table row 3 lands at index 3. The joined result keeps the
    // file's LF line ends and its "mine" line.
    expected[3] = Data_Line(table, 3);
    EXPECT_EQ(
        folder.read(SettingsFile),
        (QStringLiteral("mine\n") + expected.join(QStringLiteral("\n")) + QStringLiteral("\n"))
            .toLatin1());

    // A missing file is made from the built-in settings with the changed row.
    QFile::remove(folder.file(SettingsFile));
    // When the file is missing, the built-in text is the base, and only the changed row is
    // replaced within it.
    Save_Settings_File(kind, table, third);
    EXPECT_EQ(folder.read(SettingsFile),
              Rewrite_Section(Built_In_File(), kind, table, third).toLatin1());
    EXPECT_TRUE(dialogs.records().empty());
}

TEST_F(SettingsFileInFolder, ASaveThatFailsIsToldAndLeavesTheFileAsItWas) {
    folder.writeLines(SettingsFile, Section_Lines(QStringLiteral("Analog:"), 100));
    const QByteArray before = folder.read(SettingsFile);
    SettingsTable table;
    for (int r = 1; r <= 6; ++r)
        Store_Row(table, r, {QStringLiteral("N"), {0, 300 + r, 1, 2, 3, 0}});
    {
        // Within this scope the process cannot write a file beyond 16 bytes, which is far less
        // than the section, so the save fails partway through.
        FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        Save_Settings_File(QStringLiteral("Analog:"), table, {true, true, true, true, true, true});
    }
    // The file must be byte for byte as before, so the failed save left neither a truncated nor a
    // half-written file.
    EXPECT_EQ(folder.read(SettingsFile), before);
    ASSERT_EQ(dialogs.records().size(), 1u);
    const QString text = dialogs.records()[0].text;
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("The 3D view settings file KVR63DDraw.cfg could not be saved (")))
        << text.toStdString();
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("The view's settings are not kept for the next opening.")));
}

} // namespace
