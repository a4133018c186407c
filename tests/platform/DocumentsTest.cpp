#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// The project's documents are read by whoever opens them first: each begins with
// its own title, nothing standing above it.
namespace {

QStringList documents(const QString& root) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(root).relativeFilePath(it.next());
        // Build folders and hidden folders are no part of the project's documents.
        if (!path.startsWith(QLatin1String("build")) && !path.startsWith('.'))
            found << path;
    }
    found.sort();
    return found;
}

TEST(Documents, EachOpensWithItsTitle) {
    const QString root = TempProgramFolder::sourceDir();
    const QStringList names = documents(root);
    ASSERT_TRUE(names.contains(QStringLiteral("HACKING.md"))) << names.join(' ').toStdString();
    ASSERT_TRUE(names.contains(QStringLiteral("README.md")));
    QStringList wrong;
    for (const QString& name : names) {
        QFile file(root + '/' + name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            wrong << name + QStringLiteral(": cannot be read");
            continue;
        }
        const QString first = QString::fromUtf8(file.readLine()).trimmed();
        if (!first.startsWith(QLatin1String("# ")))
            wrong << name + QStringLiteral(": opens with \"") + first.left(60) + '"';
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

} // namespace
