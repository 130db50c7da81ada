#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "port/Spreadsheet.h"

using port::Spreadsheet;
using port::SpreadsheetError;

namespace {

QByteArray fixture()
{
    QFile f(QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString gravar(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString caminho = dir.filePath(QStringLiteral("danificada.xls"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return caminho;
}

TEST(SpreadsheetXlsExplore, Walk)
{
    const QByteArray boa = fixture();
    QTemporaryDir dir;
    const Spreadsheet original = Spreadsheet::open(gravar(dir, boa));
    int refused = 0, same = 0, differ = 0, shorter = 0;
    std::map<QString, int> motivos;
    for (qsizetype i = 0; i < boa.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray b = boa;
            b[i] = char(b[i] ^ (1 << bit));
            try {
                const Spreadsheet p = Spreadsheet::open(gravar(dir, b));
                bool identical = p.usedRows() == original.usedRows() && p.cellCount() == original.cellCount();
                bool shape = identical;
                for (int r = 1; r <= 8; ++r)
                    for (int c = 1; c <= 8; ++c) {
                        if (p.cell(r, c) != original.cell(r, c))
                            identical = false;
                        if (p.cell(r, c).isEmpty() != original.cell(r, c).isEmpty())
                            shape = false;
                    }
                if (identical)
                    ++same;
                else if (shape)
                    ++differ;
                else {
                    ++shorter;
                    bool linhaPerdida = p.usedRows() < original.usedRows();
                    for (int r = 1; r <= 8; ++r) {
                        bool a = false, d = false;
                        for (int c = 1; c <= 8; ++c)
                            a |= !original.cell(r, c).isEmpty(), d |= !p.cell(r, c).isEmpty();
                        linhaPerdida |= a && !d;
                    }
                    if (true)
                        printf("byte %lld bit %d: rows %d cells %d\n", (long long)i, bit, p.usedRows(), int(p.cellCount()));
                }
            } catch (const SpreadsheetError& e) {
                ++refused;
                QString m = e.message();
                m = m.mid(m.indexOf(u':') + 2);
                m.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("N"));
                ++motivos[m];
            }
        }
    }
    printf("refused %d identical %d values differ %d shape differs %d\n", refused, same, differ, shorter);
    for (auto& [m, n] : motivos)
        printf("%5d %s\n", n, qPrintable(m));
}

} // namespace
