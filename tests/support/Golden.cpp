/*
 * Compares output with a golden file under the source folder, or rewrites that file when
 * ZUNDREL_UPDATE_GOLDEN is 1. A mismatch or a missing golden file leaves the actual bytes in a
 * .actual file beside it, and a match removes any such file left by an earlier run.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/FixtureDb.h"

namespace testsupport {

namespace {

// Creates the parent folders first; returns true only when the file opened and every byte was
// written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

void expectGoldenBytes(const QByteArray& actual, const QString& goldenPath)
{
    const QString path = QDir(FixtureDb::sourceDir()).filePath(goldenPath);
    const QString actualPath = path + QStringLiteral(".actual");
    // Only the exact value 1 switches to update mode, and writing the golden file also removes a
    // stale .actual file.
    if (qEnvironmentVariable("ZUNDREL_UPDATE_GOLDEN") == u"1") {
        EXPECT_TRUE(writeFile(path, actual)) << "cannot write golden file " << path.toStdString();
        QFile::remove(actualPath);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        writeFile(actualPath, actual);
        ADD_FAILURE() << "golden file missing: " << path.toStdString() << " (actual output written to "
                      << actualPath.toStdString() << "; run with ZUNDREL_UPDATE_GOLDEN=1 to create it)";
        return;
    }
    const QByteArray expected = file.readAll();
    if (expected == actual) {
        QFile::remove(actualPath);
        return;
    }
    // Stops at the first differing byte or at the shorter size, e.g. offset 3 for equal first
    // bytes and sizes 3 and 5, where byteText then reports end of file for the shorter one.
    qsizetype offset = 0;
    while (offset < expected.size() && offset < actual.size() && expected[offset] == actual[offset])
        ++offset;
    writeFile(actualPath, actual);
    auto byteText = [](const QByteArray& bytes, qsizetype at) {
        return at < bytes.size() ? QStringLiteral("0x%1").arg(quint8(bytes[at]), 2, 16, QLatin1Char('0'))
                                 : QStringLiteral("end of file");
    };
    ADD_FAILURE() << "output differs from " << path.toStdString() << " at byte offset " << offset
                  << " (expected " << byteText(expected, offset).toStdString() << ", actual "
                  << byteText(actual, offset).toStdString() << "; sizes " << expected.size() << " and "
                  << actual.size() << "); actual output written to " << actualPath.toStdString();
}

} // namespace testsupport
