/*
 * Builds the internal-control register as a FrmRegistro descriptor, with one row per entity, month
 * and year. When "Implantado" is "SIM", the law number and date become required and must match a
 * row of VUVAD_LEI; leiSciExiste checks this through TDM.CdsAux. The form ties the "Implantado"
 * combo to the central-organ combo: "NÃO" clears and disables it, and any other choice enables it
 * only while editing. preparar and every resize disable it again. A "..." button beside "Lei"
 * fills number and date from a law search that tests can replace through escolherLeiSci.
 */
#include "registers/FrmSci.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>

#include "core/BaseDados.h"
#include "core/UPesquisar.h"
#include "db/DbError.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

const QString kOrgao = QStringLiteral("ORGAO");
const QString kImplantado = QStringLiteral("IMPLANTADO");

bool implantado(FrmRegistro& f)
{
    // Only an exact "SIM", after trimming, counts as implanted. An empty or "NÃO" value skips
    // every law check.
    return f.texto(kImplantado).trimmed() == QStringLiteral("SIM");
}

} // namespace

bool leiSciExiste(core::TDM& dm, const QString& numero, const QString& data)
{
    // A text that is not a valid "dd/MM/yyyy" date answers false without running the query.
    const QDate aprovacao = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!aprovacao.isValid())
        return false;
    try {
        // The number is bound trimmed and the date as a QDate, and FIRST 1 stops at the first
        // match. CdsAux is closed after a successful query.
        dm.abrirAux(
            dm.CdsAux,
            QStringLiteral(
                "Select FIRST 1 LEI_NUMERO from VUVAD_LEI where LEI_Numero = ? and DATAAPROVACAO = ?"),
            {db::Value(numero.trimmed()), db::Value(aprovacao)});
    } catch (const db::DbError&) {
        return false; // a number the column cannot take is not found
    }
    const bool achou = !dm.CdsAux.isEmpty();
    dm.CdsAux.close();
    return achou;
}

DescritorRegistro descritorSci()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Controle Interno SCI");
    d.cadeia = &core::TDM::CdsSci;
    // EMPRESA is the entity field.
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("MES"), T::Texto, QStringLiteral("Mês"), QStringLiteral("99;1;_")},
        C{QStringLiteral("ANO"), T::Texto, QStringLiteral("Ano"), QStringLiteral("9999")},
        C{QStringLiteral("LEI"), T::Texto, QStringLiteral("Lei")},
        C{QStringLiteral("DTLEI"), T::Data, QStringLiteral("Data Lei")},
        C{kImplantado,
          T::Combo,
          QStringLiteral("Implantado"),
          {},
          true,
          false,
          {QStringLiteral("SIM"), QStringLiteral("NÃO")}},
        C{kOrgao,
          T::Combo,
          QStringLiteral("Orgão Central"),
          {},
          false,
          false,
          {QStringLiteral("1 - Poder Executivo"),
           QStringLiteral("2 - Poder Legislativo (sem subordinação às normas)"),
           QStringLiteral("3 - Poder Legislativo (com subordinação às normas)")},
          true},
    };
    // Month and year use semDigito checks. The three conditional checks below fire only for
    // implanted rows. The last one queries the database and reports through an error dialog rather
    // than a warning.
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::semDigito(QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!!!")),
        Checagem::semDigito(QStringLiteral("ANO"), QStringLiteral("Campo Ano Obrigatório!!!")),
        Checagem::vazio(kImplantado, QStringLiteral("Campo Implantado Obrigatório!!!")),
        Checagem::condicao(
            [](FrmRegistro& f) {
                return implantado(f) && f.texto(QStringLiteral("LEI")).trimmed().isEmpty();
            },
            QStringLiteral("Campo Lei Obrigatório!!!"), QStringLiteral("LEI")),
        Checagem::condicao(
            [](FrmRegistro& f) { return implantado(f) && dataVazia(f.texto(QStringLiteral("DTLEI"))); },
            QStringLiteral("Campo Data da Lei Obrigatório!!!"), QStringLiteral("DTLEI")),
        Checagem::condicao(
            [](FrmRegistro& f) {
                return implantado(f) && !leiSciExiste(f.dm(), f.texto(QStringLiteral("LEI")),
                                                      f.texto(QStringLiteral("DTLEI")));
            },
            QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"),
            QStringLiteral("LEI"), TipoMensagem::ErroDialogo),
    };
    // New rows start with the central organ "1".
    d.presets = [](FrmRegistro& f) { f.cds().setValue(kOrgao, db::Value(QStringLiteral("1"))); };
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {kImplantado, QStringLiteral("Implant.")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {kOrgao, QStringLiteral("Orgão")},
                 {QStringLiteral("LEI"), QStringLiteral("Lei")},
                 {QStringLiteral("DTLEI"), QStringLiteral("Dt.Lei")},
                 {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}};
    // The footer tells the two month/year conventions apart: 99 marks the initial load and a real
    // month marks the monthly data.
    d.notasRodape = {QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)"),
                     QStringLiteral("Mês/Ano: MÊS/ANO (Mensal)")};
    d.releAoCancelar = true;
    return d;
}

FrmSci::FrmSci(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorSci(), parent)
{
    connect(qobject_cast<QComboBox*>(campo(kImplantado)), &QComboBox::activated, this,
            [this] { saidaImplantado(); });
    adicionarBotaoCampo(QStringLiteral("LEI"), QStringLiteral("LocLei"), QStringLiteral("..."),
                        [this] { localizarLei(); });
    // The default picker returns nothing when the search is cancelled or leaves no active,
    // non-empty result. A null DATAAPROVACAO becomes an invalid QDate.
    escolherLeiSci = [this]() -> std::optional<std::pair<QString, QDate>> {
        core::TFrmPesquisar pesquisa(this->dm(), this);
        prepararPesquisaLeis(pesquisa);
        if (pesquisa.exec() != QDialog::Accepted || !pesquisa.CdsPesquisa.isActive() ||
            pesquisa.CdsPesquisa.isEmpty())
            return std::nullopt;
        const db::Value data = pesquisa.CdsPesquisa.value(QStringLiteral("DATAAPROVACAO"));
        return std::make_pair(pesquisa.CdsPesquisa.value(QStringLiteral("LEI_NUMERO")).toString(),
                              data.isNull() ? QDate() : data.toDate());
    };
}

void FrmSci::saidaImplantado()
{
    // Any value other than "NÃO" re-enables the organ only while editing. Outside editing the
    // combo keeps its current state.
    if (texto(kImplantado).trimmed() == QStringLiteral("NÃO")) {
        setTexto(kOrgao, {});
        campo(kOrgao)->setEnabled(false);
    } else if (emEdicao()) {
        campo(kOrgao)->setEnabled(true);
    }
}

void FrmSci::localizarLei()
{
    // An unset picker behaves like a cancelled search. The fields stay as they were, but the focus
    // still moves to "Lei".
    if (const auto lei = escolherLeiSci ? escolherLeiSci() : std::nullopt) {
        setTexto(QStringLiteral("LEI"), lei->first);
        // A law without approval date leaves "Data Lei" empty: such a law never passes the test.
        setTexto(QStringLiteral("DTLEI"),
                 lei->second.isValid() ? lei->second.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }
    focar(QStringLiteral("LEI"));
}

void FrmSci::preparar()
{
    campo(kOrgao)->setEnabled(false);
}

void FrmSci::resizeEvent(QResizeEvent* event)
{
    FrmRegistro::resizeEvent(event);
    // Every resize disables the organ combo again after the base handling runs. Only a later
    // saidaImplantado re-enables it.
    campo(kOrgao)->setEnabled(false);
}

} // namespace registers
