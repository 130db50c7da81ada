#pragma once

// What the spreadsheet tests share: a damaged workbook written beside the test, and the check
// that it is refused with its cause and left as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "port/Spreadsheet.h"

namespace planilhas {

inline QString gravar(const QTemporaryDir& dir, const QString& nome, const QByteArray& bytes)
{
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return caminho;
}

inline QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The workbook at `caminho` (holding `bytes`) is refused in Portuguese, naming the file and
// `causa`, and its bytes are unchanged.
inline void esperarRecusa(const QString& caminho, const QByteArray& bytes, const QString& causa)
{
    try {
        (void)port::Spreadsheet::open(caminho);
        ADD_FAILURE() << "read as good";
    } catch (const port::SpreadsheetError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ler a planilha \"") + caminho +
                                           QStringLiteral("\": ")))
            << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains(causa)) << qPrintable(e.message());
    }
    EXPECT_EQ(conteudo(caminho), bytes);
}

} // namespace planilhas
