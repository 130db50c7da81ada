#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace annexestest {

// The rows of a query, each as its columns joined by "|".
inline QStringList linhasDe(db::Connection& conexao, const QString& sql)
{
    QStringList out;
    db::Transaction tr(conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, sql);
    q.execute();
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < int(q.columns().size()); ++i)
            cols << q.value(i).toString();
        out << cols.join(QLatin1Char('|'));
    }
    tr.commit();
    return out;
}

// A row of RB_RELATORIOS of form FRMANEXOS as the accounting product leaves it (MODIFICADO
// 31/03/2019 12:00); returns the CODIGO the database gave it.
inline int insereLayout(db::Connection& conexao, const QString& nome, const QString& padrao,
                        const QByteArray& layout, const QString& componente, bool protegido)
{
    db::Transaction tr(conexao);
    db::Query q(tr, QStringLiteral("INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, "
                                   "LAYOUT, FORMULARIO, PADRAO, COMPONENTE, CHAVE_QUORVANE) "
                                   "VALUES (0, 0, ?, 1, 43555.5, ?, 'FRMANEXOS', ?, ?, ?) RETURNING CODIGO"));
    q.bind(0, nome);
    q.bind(1, layout);
    q.bind(2, padrao);
    q.bind(3, componente);
    if (protegido)
        q.bind(4, 1);
    else
        q.bindNull(4);
    q.execute();
    const int codigo = q.next() ? int(q.value(0).toInt()) : 0;
    tr.commit();
    return codigo;
}

} // namespace annexestest
