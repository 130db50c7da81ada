/*
 * Tests expectGoldenBytes against a golden file given by an absolute path. Matching bytes pass and
 * leave no ".actual" file. A mismatch adds a nonfatal failure naming the first differing byte,
 * writes the output beside the golden file as ".actual", and leaves the golden file as it was.
 * With ZUNDREL_UPDATE_GOLDEN set, the golden file is rewritten and the ".actual" file is removed.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/Golden.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(GoldenTest, ReportsTheFirstDifferingByteAndKeepsTheActualOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString golden = dir.filePath(QStringLiteral("saida.txt")); // absolute: taken as is
    QFile file(golden);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ABCDEF");
    file.close();

    testsupport::expectGoldenBytes("ABCDEF", golden);
    EXPECT_FALSE(QFile::exists(golden + QStringLiteral(".actual")));

    EXPECT_NONFATAL_FAILURE(testsupport::expectGoldenBytes("ABCxEF", golden), "byte offset 3");
    EXPECT_EQ(readAll(golden + QStringLiteral(".actual")), QByteArray("ABCxEF"));
    // The output is one byte longer than the golden file, so the difference is reported at offset
    // 6, the golden file's length.
    EXPECT_NONFATAL_FAILURE(testsupport::expectGoldenBytes("ABCDEFG", golden), "byte offset 6");
    EXPECT_EQ(readAll(golden), QByteArray("ABCDEF"));

    qputenv("ZUNDREL_UPDATE_GOLDEN", "1");
    testsupport::expectGoldenBytes("novo", golden);
    qunsetenv("ZUNDREL_UPDATE_GOLDEN");
    EXPECT_EQ(readAll(golden), QByteArray("novo"));
    // The ".actual" file left by the earlier mismatch is gone after the update.
    EXPECT_FALSE(QFile::exists(golden + QStringLiteral(".actual")));
}

} // namespace
