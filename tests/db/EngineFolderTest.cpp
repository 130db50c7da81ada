/*
 * Tests makeEngineFolder, which builds a folder under a cache directory for an engine to use as
 * its home. The folder links to a Firebird installation's files, copies its character-set library,
 * and writes a firebird.conf that includes the installation's own settings and then adds extra
 * ones. Each fixture lays out a fake installation in a fresh temporary directory. The tests check
 * that the folder is reused while nothing changes, and rebuilt when the settings or the library
 * change. They check that an empty path comes back when no folder can be made. A last test opens
 * an embedded database to see the setting and the character sets the engine really ends up with.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include "db/Connection.h"
#include "db/EngineFolder.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FixtureDb.h"

namespace dbtest {
namespace {

using db::makeEngineFolder;

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open records a fatal failure but returns only from this helper, so the calling test
    // goes on with a file that was not written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file reads as empty, so the comparison fails instead of the test
    // stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An installation's engine folder as the distributions lay it out.
class EngineFolderTest : public ::testing::Test {
protected:
    // The installation's own firebird.conf holds TempCacheLimit only as a commented-out line.
    // m_cache is never created here, so the cache directory and its parent exist only once
    // makeEngineFolder makes them.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_installation = m_dir.filePath(QStringLiteral("firebird"));
        m_cache = m_dir.filePath(QStringLiteral("cache/zundrel"));
        QDir().mkpath(m_installation + QStringLiteral("/intl"));
        QDir().mkpath(m_installation + QStringLiteral("/plugins"));
        write(m_installation + QStringLiteral("/firebird.conf"), "#TempCacheLimit = 64M\n");
        write(m_installation + QStringLiteral("/firebird.msg"), "messages");
        write(m_installation + QStringLiteral("/intl/libfbintl.so"), "the character sets");
        write(m_installation + QStringLiteral("/intl/fbintl.conf"), "intl_module = fbintl {}\n");
    }

    QTemporaryDir m_dir;
    QString m_installation;
    QString m_cache;
};

TEST_F(EngineFolderTest, LinksTheInstallationCopiesItsLibrariesAndAddsTheSettingsAfterItsOwn)
{
    const QString folder = makeEngineFolder(m_installation, m_cache, "TempCacheLimit = 8M\n");
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(m_cache));
    // The include line is expected to name the canonical path, so it still matches when the
    // temporary directory is reached through a symbolic link.
    const QString own = QFileInfo(m_installation + QStringLiteral("/firebird.conf")).canonicalFilePath();
    const QByteArray conf = read(folder + QStringLiteral("/firebird.conf"));
    // Newlines on both sides make only a whole include line match. The extra setting must then be
    // found at a later offset than this line.
    const qsizetype include = conf.indexOf("\ninclude " + QFile::encodeName(own) + '\n');
    ASSERT_GE(include, 0) << conf.toStdString();
    EXPECT_GT(conf.indexOf("\nTempCacheLimit = 8M\n"), include) << conf.toStdString();

    // A plain file, a directory and a nested file must each be a symbolic link to the matching
    // absolute path in the installation.
    for (const char* name : {"firebird.msg", "plugins", "intl/fbintl.conf"}) {
        const QFileInfo entry(folder + u'/' + QLatin1String(name));
        EXPECT_TRUE(entry.isSymLink()) << name;
        EXPECT_EQ(entry.symLinkTarget(), QFileInfo(m_installation + u'/' + QLatin1String(name)).absoluteFilePath())
            << name;
    }
    const QFileInfo library(folder + QStringLiteral("/intl/libfbintl.so"));
    // The library must be a real copy with the same bytes, not a link, unlike the other entries.
    EXPECT_TRUE(library.isFile() && !library.isSymLink());
    EXPECT_EQ(read(library.filePath()), QByteArray("the character sets"));
    // Nothing of the making is left beside it.
    EXPECT_EQ(QDir(m_cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QFileInfo(folder).fileName()});
}

TEST_F(EngineFolderTest, AFolderMadeOnceIsReusedAndAChangeGetsANewOne)
{
    const QString folder = makeEngineFolder(m_installation, m_cache, "TempCacheLimit = 8M\n");
    ASSERT_FALSE(folder.isEmpty());
    // A marker file placed in the folder shows that the second call with the same inputs returns
    // the same path without rebuilding it.
    write(folder + QStringLiteral("/marca"), "x");
    EXPECT_EQ(makeEngineFolder(m_installation, m_cache, "TempCacheLimit = 8M\n"), folder);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/marca")));

    const QString otherSettings = makeEngineFolder(m_installation, m_cache, "TempCacheLimit = 4M\n");
    EXPECT_FALSE(otherSettings.isEmpty());
    EXPECT_NE(otherSettings, folder);

    // An upgraded character-set module is copied again.
    write(m_installation + QStringLiteral("/intl/libfbintl.so"), "the character sets, new");
    // The settings match the first call, but the library's content differs, so the folder's
    // identity depends on that content as well.
    const QString upgraded = makeEngineFolder(m_installation, m_cache, "TempCacheLimit = 8M\n");
    EXPECT_NE(upgraded, folder);
    EXPECT_EQ(read(upgraded + QStringLiteral("/intl/libfbintl.so")), QByteArray("the character sets, new"));
}

TEST_F(EngineFolderTest, WhatCannotBeMadeLeavesTheEngineOnTheInstallationsSettings)
{
    // No installation, an installation without its settings, a cache that is a file.
    EXPECT_TRUE(makeEngineFolder(QString(), m_cache, "X = 1\n").isEmpty());
    // Without the installation's firebird.conf there is nothing to include, so the call gives an
    // empty path.
    ASSERT_TRUE(QFile::remove(m_installation + QStringLiteral("/firebird.conf")));
    EXPECT_TRUE(makeEngineFolder(m_installation, m_cache, "X = 1\n").isEmpty());
    write(m_installation + QStringLiteral("/firebird.conf"), "");
    // A regular file stands where the cache directory should be, so nothing can be made under it.
    write(m_dir.filePath(QStringLiteral("arquivo")), "x");
    EXPECT_TRUE(makeEngineFolder(m_installation, m_dir.filePath(QStringLiteral("arquivo")), "X = 1\n").isEmpty());

    // A folder half made by this process before (a crash) is made again, whole.
    const QString folder = makeEngineFolder(m_installation, m_cache, "X = 1\n");
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // This mirrors the name a build in progress uses: the final folder name, then ".tmp-", then
    // this process's id. Only an empty intl directory is left in it, so the next call must build
    // the whole folder and remove the partial one.
    const QString halfMade = folder + QStringLiteral(".tmp-") + QString::number(::getpid());
    QDir().mkpath(halfMade + QStringLiteral("/intl"));
    EXPECT_EQ(makeEngineFolder(m_installation, m_cache, "X = 1\n"), folder);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/intl/libfbintl.so")));
    EXPECT_FALSE(QFileInfo::exists(halfMade));
}

TEST(EmbeddedEngineTest, SortsKeepABoundedMemory)
{
    // The engine's own setting, as the engine reads it, once an embedded database is open.
    if (qEnvironmentVariableIsSet("FIREBIRD") && !qEnvironmentVariable("FIREBIRD").contains(u"/firebird-"))
        GTEST_SKIP() << "the environment names the engine's folder";
    testsupport::FixtureDb fixture;
    db::ConnectionParams params;
    params.database = fixture.path();
    db::Connection connection;
    connection.open(params);

    Firebird::IConfigManager* manager = Firebird::fb_get_master_interface()->getConfigManager();
    Firebird::IFirebirdConf* conf = manager->getFirebirdConf();
    // getKey gives the setting's key, and asInteger reads the value the engine resolved for it.
    const ISC_INT64 limit = conf->asInteger(conf->getKey("TempCacheLimit"));
    conf->release();
    // 4 * 1024 * 1024 = 4194304 bytes, the limit in effect once the embedded database is open.
    EXPECT_EQ(limit, 4 * 1024 * 1024);

    // The character sets still load from the program's folder.
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    // Casting to WIN1252 needs the character-set module from intl. A round trip that returns the
    // same accented text shows the module was loaded.
    db::Query query(transaction, QStringLiteral("SELECT CAST('Ação' AS VARCHAR(10) CHARACTER SET WIN1252) FROM RDB$DATABASE"));
    query.execute();
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("Ação"));
}

} // namespace
} // namespace dbtest
