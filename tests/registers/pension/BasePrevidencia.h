/*
 * A test fixture for the pension registers, built on the module database fixture ModuloComBanco,
 * which is given kScript. Each SetUp writes three lookup packets as XML into a temporary court
 * folder: investment types, miscellaneous document types and administrative expense bases. It also
 * creates the NOTAS subfolder inside a temporary data folder. Tests reach the two folders through
 * pastaTribunal and pastaNotas. Both paths end in a slash, so file names can be appended directly.
 */
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "ModuloComBanco.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace previdenciatest {

// Each test on a fresh copy of the fixture database with the pension registers' suppliers, a
// court folder with "TIPO_INVESTIMENTO.XML" and a data folder with its NOTAS subfolder.
class BasePrevidencia : public coretest::ModuloComBanco<BasePrevidencia> {
public:
    static constexpr const char* kScript = "tests/registers/pension/previdencia_data.sql";

protected:
    void SetUp() override
    {
        // The base fixture's setup runs first; everything below touches only the two temporary
        // folders.
        ModuloComBanco::SetUp();
        // Each packet is built in memory with an integer code column and a 60-character
        // description. Rows are added with append, setValue and post, and the packet is then saved
        // under its own name in the court folder. The investment codes 1 and 4, like the document
        // codes 1, 2 and 5, are not consecutive.
        data::ClientDataSet tipos(
            {data::FieldDef{QStringLiteral("TINV_CODIGO"), data::FieldType::Integer},
             data::FieldDef{QStringLiteral("TINV_DESCRICAO"), data::FieldType::String, 60}});
        tipos.createDataSet();
        for (const auto& [codigo, descricao] :
             {std::pair{1, "FUNDO DE RENDA FIXA"}, std::pair{4, "POUPANCA"}}) {
            tipos.append();
            tipos.setValue(QStringLiteral("TINV_CODIGO"), db::Value(codigo));
            tipos.setValue(QStringLiteral("TINV_DESCRICAO"), db::Value(QString::fromLatin1(descricao)));
            tipos.post();
        }
        data::savePacket(tipos, m_tribunal.filePath(QStringLiteral("TIPO_INVESTIMENTO.XML")));
        data::ClientDataSet documentos(
            {data::FieldDef{QStringLiteral("TDD_CODIGO"), data::FieldType::Integer},
             data::FieldDef{QStringLiteral("TDD_DESCRICAO"), data::FieldType::String, 60}});
        documentos.createDataSet();
        for (const auto& [codigo, descricao] :
             {std::pair{1, "PDF GRANDE"}, std::pair{2, "OUTRAS JUSTIFICATIVAS"},
              std::pair{5, "OUTRO DOCUMENTO"}}) {
            documentos.append();
            documentos.setValue(QStringLiteral("TDD_CODIGO"), db::Value(codigo));
            documentos.setValue(QStringLiteral("TDD_DESCRICAO"), db::Value(QString::fromLatin1(descricao)));
            documentos.post();
        }
        data::savePacket(documentos, m_tribunal.filePath(QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML")));
        data::ClientDataSet bases(
            {data::FieldDef{QStringLiteral("BCDA_CODIGO"), data::FieldType::Integer},
             data::FieldDef{QStringLiteral("BCDA_DESCRICAO"), data::FieldType::String, 60}});
        bases.createDataSet();
        bases.append();
        bases.setValue(QStringLiteral("BCDA_CODIGO"), db::Value(1));
        bases.setValue(QStringLiteral("BCDA_DESCRICAO"), db::Value(QStringLiteral("REMUNERACOES")));
        bases.post();
        data::savePacket(bases, m_tribunal.filePath(QStringLiteral("BASE_CALCULO_DESPESA_ADM.XML")));
        // Without this folder, pastaNotas would name a folder that does not exist.
        QDir(m_dados.path()).mkdir(QStringLiteral("NOTAS"));
    }

    // The trailing slash lets callers concatenate a file name without adding a separator.
    QString pastaTribunal() const { return m_tribunal.path() + u'/'; }
    QString pastaNotas() const { return m_dados.path() + QStringLiteral("/NOTAS/"); }

    // Both folders are created with the fixture and removed with it, so no test sees another
    // test's files.
    QTemporaryDir m_tribunal;
    QTemporaryDir m_dados;
};

} // namespace previdenciatest
