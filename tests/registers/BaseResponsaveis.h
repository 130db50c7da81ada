/*
 * Gives each responsibles' test a fresh fixture database, using responsaveis_data.sql, and a
 * temporary court folder that SetUp fills with three small code tables. Each table is saved as a
 * data packet. Its codes are two-character strings, unlike the integer codes that
 * gravarTabelaTribunal writes.
 */
#pragma once

#include <initializer_list>
#include <utility>

#include <QTemporaryDir>

#include "ModuloComBanco.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace registrostest {

// The responsibles' registers on a fresh copy of the fixture database with their test rows, and
// a court folder holding "TIPO_RESPONSAVEL.XML",
// "TIPO_CONSELHO_MUNICIPAL.XML" and "SISTEMA_ADMINISTRATIVO.XML".
class BaseResponsaveis : public coretest::ModuloComBanco<BaseResponsaveis> {
public:
    static constexpr const char* kScript = "tests/registers/responsaveis_data.sql";

protected:
    void SetUp() override
    {
        coretest::ModuloComBanco<BaseResponsaveis>::SetUp();
        // Codes with a leading zero stay text, so "01" is stored as written and not as 1.
        tabelaDoTribunal("TIPO_RESPONSAVEL.XML", "TRESP", {{"01", "Prefeito"}, {"02", "Contador"}});
        tabelaDoTribunal("TIPO_CONSELHO_MUNICIPAL.XML", "TCMUNIC", {{"01", "Saude"}, {"02", "Educacao"}});
        tabelaDoTribunal("SISTEMA_ADMINISTRATIVO.XML", "SADMIN", {{"1", "Compras"}, {"2", "Patrimonio"}});
    }

    // A court table of codes and descriptions (<prefix>_CODIGO, <prefix>_DESCRICAO).
    void tabelaDoTribunal(const char* arquivo, const char* prefixo,
                          std::initializer_list<std::pair<const char*, const char*>> linhas)
    {
        const QString p = QString::fromLatin1(prefixo);
        // The code column holds at most 2 characters, which fits every code written here.
        data::ClientDataSet tabela(
            {data::FieldDef{p + QStringLiteral("_CODIGO"), data::FieldType::String, 2},
             data::FieldDef{p + QStringLiteral("_DESCRICAO"), data::FieldType::String, 40}});
        tabela.createDataSet();
        for (const auto& [codigo, descricao] : linhas)
            tabela.appendRecord(
                {db::Value(QString::fromLatin1(codigo)), db::Value(QString::fromLatin1(descricao))});
        // The file sits directly in the temporary folder, which QTemporaryDir removes when the
        // fixture is destroyed.
        data::savePacket(tabela, m_tribunal.filePath(QString::fromLatin1(arquivo)));
    }

    // Returns the folder path with a trailing slash.
    QString pastaTribunal() const { return m_tribunal.path() + u'/'; }

    QTemporaryDir m_tribunal;
};

} // namespace registrostest
