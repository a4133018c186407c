// The build and the program folder: a build puts the starting files of data/ into
// the program folder only where the folder does not have them, so the maps and
// settings a user changed there stay as the user left them, and a starting file
// the user removed comes back. Proved on a build of the project of its own in a
// temporary folder, building only the starting files.

#include "tests/support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What a file is on the disk: the same inode with the same time was not replaced
// or written since.
struct Stamp {
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};

void PrintTo(const Stamp& stamp, std::ostream* out) {
    *out << "inode " << stamp.inode << ", modified " << stamp.modifiedNs << " ns";
}

Stamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Runs cmake with the arguments; the output when it fails.
QString runCmake(const QStringList& arguments) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(KVR6_CMAKE_COMMAND), arguments);
    if (!cmake.waitForFinished(300'000))
        return QStringLiteral("cmake did not finish: ") + cmake.errorString();
    if (cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return QString::fromLocal8Bit(cmake.readAll());
    return {};
}

// A build of the project of its own, of which only the starting files are built.
class ProjectBuild {
public:
    ProjectBuild() {
        configureError_ =
            runCmake({QStringLiteral("-S"), TempProgramFolder::sourceDir(), QStringLiteral("-B"),
                      dir_.path(), QStringLiteral("-G"), QStringLiteral(KVR6_CMAKE_GENERATOR),
                      QStringLiteral("-DCMAKE_MAKE_PROGRAM=" KVR6_CMAKE_MAKE_PROGRAM)});
    }
    QString configureError() const { return configureError_; }
    QString buildStartingFiles() const {
        return runCmake({QStringLiteral("--build"), dir_.path(), QStringLiteral("--target"),
                         QStringLiteral("kvr6_data")});
    }
    QString programFolder() const { return dir_.filePath(QStringLiteral("bin")); }

private:
    QTemporaryDir dir_;
    QString configureError_;
};

QString shipped(const QString& name) {
    return TempProgramFolder::sourceDir() + QStringLiteral("/data/") + name;
}

QStringList shippedNames() {
    return QDir(TempProgramFolder::sourceDir() + QStringLiteral("/data")).entryList(QDir::Files);
}

// Every file of the folder, hidden ones too: a copy leaves nothing half-made behind.
QString everyFile(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).join(" | ");
}

} // namespace

TEST(StartingFiles, ABuildKeepsTheUsersFilesAndPutsBackTheStartingFilesRemoved) {
    ProjectBuild build;
    ASSERT_TRUE(build.configureError().isEmpty()) << build.configureError().toStdString();
    const QString firstBuild = build.buildStartingFiles();
    ASSERT_TRUE(firstBuild.isEmpty()) << firstBuild.toStdString();
    const QDir folder(build.programFolder());

    // A fresh program folder has every starting file, byte for byte.
    const QStringList names = shippedNames();
    ASSERT_TRUE(names.contains(QStringLiteral("Hatch 1.8T Stage 1.kvr")));
    ASSERT_TRUE(names.contains(QStringLiteral("wiring diagrams.pdf")));
    EXPECT_EQ(everyFile(folder.path()), names.join(" | "));
    for (const QString& name : names)
        EXPECT_EQ(readAll(folder.filePath(name)), readAll(shipped(name))) << name.toStdString();

    // The user saves a map over a sample and changes the settings; the changed
    // files are dated long before the shipped copies, so no date makes them look
    // stale. The user also removes a sample map and the dealer file.
    const QStringList changed = {
        QStringLiteral("Hatch 1.8T Stage 1.kvr"), QStringLiteral("KVR6SetDisplay.cfg"),
        QStringLiteral("KVR63DDraw.cfg"),         QStringLiteral("KVRWD.cfg"),
        QStringLiteral("KVR6SetVariables.cfg"),   QStringLiteral("wiring diagrams.pdf")};
    const QStringList removed = {QStringLiteral("Panel Van 2.2 Tow.kvr"),
                                 QStringLiteral("KVR6.cfg")};
    QHash<QString, QByteArray> bytes;
    QHash<QString, Stamp> stamps;
    for (const QString& name : changed) {
        const QString path = folder.filePath(name);
        bytes[name] = readAll(path) + "the user's change to " + name.toLatin1() + "\r\n";
        writeAll(path, bytes[name]);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 3, 4), QTime(5, 6, 7)),
                                     QFileDevice::FileModificationTime));
        file.close();
        stamps[name] = stampOf(path);
    }
    for (const QString& name : removed)
        ASSERT_TRUE(QFile::remove(folder.filePath(name)));

    const QString secondBuild = build.buildStartingFiles();
    ASSERT_TRUE(secondBuild.isEmpty()) << secondBuild.toStdString();

    for (const QString& name : changed) {
        EXPECT_EQ(readAll(folder.filePath(name)), bytes[name]) << name.toStdString();
        EXPECT_EQ(stampOf(folder.filePath(name)), stamps[name])
            << name.toStdString() << " was written again";
    }
    for (const QString& name : removed)
        EXPECT_EQ(readAll(folder.filePath(name)), readAll(shipped(name))) << name.toStdString();
    EXPECT_EQ(everyFile(folder.path()), names.join(" | "));
}
