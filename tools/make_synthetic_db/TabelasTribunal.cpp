#include "TabelasTribunal.h"

#include <QDir>
#include <QSet>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace sintetico {

namespace {

data::ClientDataSet tabela(std::vector<data::FieldDef> campos)
{
    data::ClientDataSet ds(std::move(campos));
    ds.createDataSet();
    ds.setLogChanges(false);
    return ds;
}

// Every level code of the revenue table, in the court's form, as the revenue writers look
// them up; `sinteticos` receives the codes that are the ancestor of another (the others are
// analytic).
QStringList codigosDeReceita(db::Connection& conexao, QSet<QString>& sinteticos)
{
    db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11 FROM RECTAB"));
    q.execute();
    QSet<QString> vistos;
    QStringList codigos;
    while (q.next()) {
        const QString ultimo = q.value(10).toString().trimmed();
        for (int i = 0; i < 11; ++i) {
            const QString codigo = q.value(i).toString().trimmed();
            if (!codigo.isEmpty() && codigo != ultimo)
                sinteticos.insert(codigo);
            if (!codigo.isEmpty() && !vistos.contains(codigo)) {
                vistos.insert(codigo);
                codigos.append(codigo);
            }
        }
    }
    codigos.sort();
    return codigos;
}

} // namespace

void gravarTabelasTribunal(db::Connection& conexao, const QString& pasta)
{
    QDir().mkpath(pasta);
    const QString base = QDir(pasta).absolutePath() + u'/';

    data::ClientDataSet banco = tabela({data::stringField(QStringLiteral("BCO_CODIGO"), 3),
                                        data::stringField(QStringLiteral("BCO_OFICIAL"), 1)});
    for (const char* codigo : {"001", "104", "237", "341", "756"})
        banco.appendRecord({QString::fromLatin1(codigo),
                            QString::fromLatin1(codigo[0] == '0' || codigo[0] == '1' ? "S" : "N")});
    data::savePacket(banco, base + QStringLiteral("banco.xml"));

    data::ClientDataSet receita = tabela({data::stringField(QStringLiteral("ESPRC_CODIGO"), 30),
                                          data::stringField(QStringLiteral("ESPRC_DESCRICAO"), 100),
                                          data::stringField(QStringLiteral("ESPRC_TIPO_CONTA"), 1)});
    QSet<QString> sinteticos;
    for (const QString& codigo : codigosDeReceita(conexao, sinteticos))
        receita.appendRecord({codigo, QStringLiteral("RECEITA ") + codigo,
                              sinteticos.contains(codigo) ? QStringLiteral("S") : QStringLiteral("A")});
    data::savePacket(receita, base + QStringLiteral("ESPECIFICACAO_RECEITA_2019.xml"),
                     data::PacketFormat::AnsiXml);

    data::ClientDataSet subelementos = tabela({data::stringField(QStringLiteral("SELDE_Codigo"), 2)});
    data::savePacket(subelementos, base + QStringLiteral("SUBELEMENTO_DESPESA.xml"));

    data::ClientDataSet municipio = tabela({data::stringField(QStringLiteral("MUN_CODIGO"), 6),
                                            data::stringField(QStringLiteral("MUN_NOME"), 60)});
    municipio.appendRecord({QStringLiteral("510340"), QStringLiteral("Cuiabá")});
    municipio.appendRecord({QStringLiteral("510790"), QStringLiteral("São José do Rio Claro")});
    data::savePacket(municipio, base + QStringLiteral("MUNICIPIO.XML"));

    // The positions the synthetic per diems cite (stored as six digits, written "dddd.dd").
    data::ClientDataSet cargos = tabela({data::stringField(QStringLiteral("CFPESS_CODIGO"), 7),
                                         data::stringField(QStringLiteral("CFPESS_DESCRICAO"), 60)});
    for (const char* codigo : {"1010.01", "1010.02", "2030.10", "3050.20", "4100.01"})
        cargos.appendRecord(
            {QString::fromLatin1(codigo), QStringLiteral("CARGO ") + QString::fromLatin1(codigo)});
    data::savePacket(cargos, base + QStringLiteral("CARGO_FUNCAO_PESSOAL.xml"));

    data::ClientDataSet sancao = tabela({data::integerField(QStringLiteral("TPEN_CODIGO")),
                                         data::stringField(QStringLiteral("TPEN_DESCRICAO"), 60)});
    for (int codigo = 1; codigo <= 8; ++codigo)
        sancao.appendRecord({db::Value(codigo), QStringLiteral("Sanção %1").arg(codigo)});
    data::savePacket(sancao, base + QStringLiteral("TIPO_SANCAO.XML"));

    // The court's bidding document types; those of the notices must be published.
    data::ClientDataSet tiposDocumento =
        tabela({data::integerField(QStringLiteral("PLICTDOC_CODIGO")),
                data::stringField(QStringLiteral("PLICTDOC_PUBLICACAOOBRIGATORIA"), 1)});
    for (int codigo = 1; codigo <= 30; ++codigo)
        tiposDocumento.appendRecord(
            {db::Value(codigo), QString::fromLatin1(codigo >= 6 && codigo <= 12 ? "S" : "N")});
    data::savePacket(tiposDocumento, base + QStringLiteral("PROC_LICIT_TIPO_DOCUMENTO.XML"));
}

} // namespace sintetico
