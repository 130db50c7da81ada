/*
 * Resolves register lookups against either a court reference table read from the court folder or a
 * query on the accounting database. codigoExiste, descricaoDoCodigo and escolherCodigo each branch
 * on Consulta::tipo. codigoExiste and the SQL paths use dm's shared datasets CDSXML and CdsAux,
 * replacing whatever those held. The pickers run modally and answer the code column of the chosen
 * row, or nothing on cancel or an empty result.
 */
#include "registers/Consultas.h"

#include <QLabel>

#include "core/BaseDados.h"
#include "core/TabelaTribunal.h"
#include "core/ULocalizar.h"
#include "core/UPesquisar.h"
#include "db/DbError.h"

namespace registers {

bool codigoNoTribunal(const data::ClientDataSet& tabela, const QString& coluna, const QString& codigo)
{
    // Linear scan with exact, untrimmed comparison: " 12" does not match "12".
    data::ClientDataSet t = tabela;
    for (t.first(); !t.eof(); t.next())
        if (t.value(coluna).toString() == codigo)
            return true;
    return false;
}

bool codigoExiste(core::TDM& dm, const Consulta& consulta, const QString& pastaTribunal,
                  const QString& codigo)
{
    if (consulta.tipo == Consulta::Tipo::Tribunal) {
        // The table passes through dm.CDSXML and is closed after the scan; an exception from
        // reading it is not caught here.
        dm.CDSXML = core::lerTabelaTribunal(pastaTribunal, consulta.arquivo);
        const bool achou = codigoNoTribunal(dm.CDSXML, consulta.coluna, codigo);
        dm.CDSXML.close();
        return achou;
    }
    try {
        // The typed code is bound to the query's single parameter; only a DbError counts as not
        // found, any other exception passes up.
        dm.abrirAux(dm.CdsAux, consulta.sql, {db::Value(codigo)});
    } catch (const db::DbError&) {
        return false; // a text the column cannot take (a quote in a number) is not found
    }
    return !dm.CdsAux.isEmpty();
}

QString descricaoDoCodigo(core::TDM& dm, const Consulta& consulta, const QString& pastaTribunal,
                          const QString& codigo)
{
    // Unlike codigoExiste, the code is trimmed before matching, and every exception answers ""
    // instead of passing up.
    if (consulta.descricao.isEmpty() || codigo.trimmed().isEmpty())
        return {};
    try {
        if (consulta.tipo == Consulta::Tipo::Tribunal) {
            data::ClientDataSet t = core::lerTabelaTribunal(pastaTribunal, consulta.arquivo);
            for (t.first(); !t.eof(); t.next())
                if (t.value(consulta.coluna).toString() == codigo.trimmed())
                    return t.value(consulta.descricao).toString();
            return {};
        }
        dm.abrirAux(dm.CdsAux, consulta.sql, {db::Value(codigo.trimmed())});
        // On a match the description of the first result row; CdsAux stays open with that result.
        return dm.CdsAux.isEmpty() ? QString() : dm.CdsAux.value(consulta.descricao).toString();
    } catch (const std::exception&) {
        return {}; // a missing table or a text the column cannot take: no description
    }
}

std::optional<QString> escolherCodigo(core::TDM& dm, const Consulta& consulta, const QString& pastaTribunal,
                                      QWidget* dono)
{
    if (consulta.tipo == Consulta::Tipo::Tribunal) {
        core::TFrmLocInterno picker(dono);
        picker.titulo()->setText(consulta.titulo);
        picker.carregar(pastaTribunal + consulta.arquivo);
        // Cancel or an empty table answers nothing; otherwise the code of the picker's current
        // row.
        if (picker.exec() != QDialog::Accepted || picker.CdsXml().isEmpty())
            return std::nullopt;
        return picker.CdsXml().value(consulta.coluna).toString();
    }
    core::TFrmLocConsulta picker(dm, consulta.titulo, QStringLiteral("CdsLoc"), consulta.sqlLista, dono);
    picker.definirColunas(consulta.titulos, false);
    picker.abrir();
    if (picker.exec() != QDialog::Accepted || picker.dados().isEmpty())
        return std::nullopt;
    return picker.dados().value(consulta.coluna).toString();
}

std::optional<QString> escolherEmpresa(core::TDM& dm, QWidget* dono)
{
    core::TFrmLocEmpresa picker(dm, dono);
    // Listed by entity code; the answer is the EMPRESA column of the chosen row.
    picker.setCommandText(QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    picker.abrir();
    if (picker.exec() != QDialog::Accepted || picker.CdsLocEmpresa().isEmpty())
        return std::nullopt;
    return picker.CdsLocEmpresa().value(QStringLiteral("EMPRESA")).toString();
}

void prepararPesquisaLeis(core::TFrmPesquisar& pesquisa)
{
    // Ordered by entity, law year and number, so laws sharing a number sit apart by year.
    pesquisa.VarPesqSQL = QStringLiteral("SELECT * FROM VUVAD_LEI ORDER BY EMPRESA, lei_ano,LEI_NUMERO");
    pesquisa.LabTitulo()->setText(QStringLiteral("Pesquisar Leis"));
    pesquisa.mostrarPrimeiro({QStringLiteral("LEI_NUMERO"), QStringLiteral("LEI_ANO")});
}

std::optional<std::pair<QString, QString>> escolherLei(core::TDM& dm, QWidget* dono)
{
    core::TFrmPesquisar pesquisa(dm, dono);
    prepararPesquisaLeis(pesquisa);
    // Cancel, or a result set that is inactive or empty, answers nothing; otherwise number and
    // year as a pair.
    if (pesquisa.exec() != QDialog::Accepted || !pesquisa.CdsPesquisa.isActive() ||
        pesquisa.CdsPesquisa.isEmpty())
        return std::nullopt;
    return std::make_pair(pesquisa.CdsPesquisa.value(QStringLiteral("LEI_NUMERO")).toString(),
                          pesquisa.CdsPesquisa.value(QStringLiteral("lei_ano")).toString());
}

} // namespace registers
