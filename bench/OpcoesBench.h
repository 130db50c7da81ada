#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// The command line the scratch-database benchmarks share: how many rows to make
// (`--<name> N`), a folder to keep the database in (`--keep DIR`, else a temporary folder
// removed at the end) and the source tree's fixture scripts (ZUNDREL_SOURCE_DIR, else the
// tree the benchmark was built from).
class OpcoesBench {
public:
    OpcoesBench(const QStringList& args, QStringView opcaoQuantidade, int padrao) : quantidade(padrao)
    {
        QString manter;
        for (int i = 1; i + 1 < args.size(); i += 2) {
            if (args[i] == opcaoQuantidade)
                quantidade = args[i + 1].toInt();
            else if (args[i] == u"--keep")
                manter = args[i + 1];
        }
        QString fonte = qEnvironmentVariable("ZUNDREL_SOURCE_DIR");
        if (fonte.isEmpty())
            fonte = QStringLiteral(ZUNDREL_SOURCE_DIR_DEFAULT);
        fixtures = fonte + QStringLiteral("/tests/fixtures");
        pasta = manter.isEmpty() ? m_temporaria.path() : QDir(manter).absolutePath();
        QDir().mkpath(pasta);
    }

    int quantidade;
    QString pasta;
    QString fixtures;

private:
    QTemporaryDir m_temporaria;
};
