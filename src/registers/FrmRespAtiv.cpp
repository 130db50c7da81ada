/*
 * Builds the register of responsibles' activity periods as a descriptor that FrmRegistro runs:
 * fields, required checks, presets, lookups, grid columns and a delete guard that refuses a period
 * still referenced from VUVAD_RESPDIV. The form adds three labels beside person, type and organ,
 * and refreshes them on every text change of those fields and whenever a row's fields load. The
 * person's name comes from TDM.CdsCadResp, opened in preparar; the type's description comes from
 * the court list held in m_tipos; the organ's name comes from a query on TDM.CdsAux. The attach
 * button renames the scanned-act field to the court name derived from the date, then attaches the
 * chosen file.
 */
#include "registers/FrmRespAtiv.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "registers/Anexos.h"
#include "registers/FrmCadResp.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

const QString kPessoa = QStringLiteral("PESS_MATRICULA");
const QString kTipo = QStringLiteral("TIPO_RESP");
const QString kOrgao = QStringLiteral("ORG_CODIGO");
const QString kData = QStringLiteral("DATA_REF");
const QString kNomeTce = QStringLiteral("NOME_ARQDIGITAL_TCE");

} // namespace

QString nomeAtoResponsavel(const QString& dataRef)
{
    // The year is characters 7 to 10 and the month characters 4 and 5 of a "dd/mm/yyyy" text. Each
    // is passed through core::OnlyDigit. A shorter or differently shaped date yields whatever
    // those positions hold.
    return nomeArquivoTce(QStringLiteral("RESPPA_"), core::OnlyDigit(dataRef.mid(6, 4)),
                          core::OnlyDigit(dataRef.mid(3, 2)), {});
}

DescritorRegistro descritorRespAtiv()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Responsável Período Atividade");
    // A pointer to the TDM member dataset that holds the rows, not a dataset of its own.
    d.cadeia = &core::TDM::CdsRespAtiv;
    d.focoIncluir = kPessoa;
    d.focoAlterar = kPessoa;
    d.campos = {
        C{kPessoa, T::Texto, QStringLiteral("Responsável")},
        C{kTipo, T::Texto, QStringLiteral("Tipo Resp.")},
        C{QStringLiteral("TIPO_ATIV"),
          T::Combo,
          QStringLiteral("Tipo de Atividade"),
          {},
          false,
          false,
          {QStringLiteral("Início"), QStringLiteral("Fim"), QStringLiteral("Permanece")},
          true},
        C{kData, T::Data, QStringLiteral("Data Inicio/Fim")},
        C{QStringLiteral("ORDENADOR"),
          T::Combo,
          QStringLiteral("Ordenador"),
          {},
          true,
          false,
          {QStringLiteral("SIM"), QStringLiteral("NÃO")}},
        C{kOrgao, T::Texto, QStringLiteral("Orgão")},
        C{kNomeTce, T::Texto,
          QStringLiteral("Nome do Arquivo para o TCE ( Exemplo: \"RESPPA_AAAAMM_99999.PDF\" )")},
    };
    // Only person, type, date and organ are required. The activity type, the authoriser flag and
    // the court file name may stay blank. The date has its own check instead of a plain emptiness
    // test.
    d.checagens = {
        Checagem::vazio(kPessoa, QStringLiteral("Campo \"Responsável\" Obrigatório!!!")),
        Checagem::vazio(kTipo, QStringLiteral("Campo \"Tipo Responsável\" Obrigatório!!!")),
        Checagem::data(kData, QStringLiteral("Campo \"Data Inicio/Fim\" Obrigatório!!!")),
        Checagem::vazio(kOrgao, QStringLiteral("Campo \"Orgão\" Obrigatório!!!")),
    };
    // New rows start with TIPO_ATIV "1" and ORDENADOR "NÃO", so both combos are filled before the
    // user touches them.
    d.presets = [](FrmRegistro& f) {
        f.cds().setValue(QStringLiteral("TIPO_ATIV"), db::Value(QStringLiteral("1")));
        f.cds().setValue(QStringLiteral("ORDENADOR"), db::Value(QStringLiteral("NÃO")));
    };
    // The person is checked by matrícula in VUVAD_RESP, with the full list ordered by name as the
    // picker. The type is checked against the court's TIPO_RESPONSAVEL.XML by TRESP_CODIGO. The
    // organ is checked in TABORGAO, where DISTINCT keeps one row per organ and name.
    d.consultas = {
        Consulta{Consulta::Tipo::Sql,
                 kPessoa,
                 QStringLiteral("Responsáveis"),
                 {},
                 kPessoa,
                 QStringLiteral("select * from VUVAD_RESP where PESS_MATRICULA = ?"),
                 QStringLiteral("SELECT * FROM VUVAD_RESP ORDER BY NOME")},
        Consulta{Consulta::Tipo::Tribunal, kTipo, QStringLiteral("T.I. TIPO DE RESPONSÁVEL"),
                 QStringLiteral("TIPO_RESPONSAVEL.XML"), QStringLiteral("TRESP_CODIGO")},
        Consulta{Consulta::Tipo::Sql,
                 kOrgao,
                 QStringLiteral("Orgãos"),
                 {},
                 QStringLiteral("ORGAO"),
                 QStringLiteral("select distinct ORGAO,nome from TABORGAO where ORGAO = ?"),
                 QStringLiteral("SELECT DISTINCT ORGAO,NOME FROM TABORGAO ORDER BY ORGAO")},
    };
    // Family A's messages, with only the write and delete errors replaced.
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.mensagens->erroGravar = QStringLiteral("Erro ao Gravar o Registro!!!");
    d.mensagens->erroExcluir = QStringLiteral("Erro ao Excluir o Registro!!!");
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {kPessoa, QStringLiteral("Matricula")},
                 {QStringLiteral("NOME"), {}},
                 {kTipo, QStringLiteral("Tipo Resp.")},
                 {QStringLiteral("TIPO_ATIV"), QStringLiteral("Tipo Ativ.")},
                 {kData, QStringLiteral("Data Inicio/Fim")},
                 {kOrgao, QStringLiteral("Orgão")},
                 {QStringLiteral("ORDENADOR"), QStringLiteral("Ordenador")},
                 {kNomeTce, QStringLiteral("Arquivo para o TCE"), {}, Qt::AlignCenter},
                 {QStringLiteral("TPARQDIGITAL"), QStringLiteral("Tipo Arq.")}};
    d.releAoCancelar = true;
    // Debt balances point to a period by its code: such a period stays.
    d.podeExcluir = [](FrmRegistro& f) {
        // The query looks for debt balances whose CODATIV equals this period's CODIGO. CdsAux is
        // closed before returning, so the shared auxiliary set is free for the next query.
        f.dm().abrirAux(f.dm().CdsAux, QStringLiteral("SELECT CODIGO FROM VUVAD_RESPDIV WHERE CODATIV = ?"),
                        {f.cds().value(QStringLiteral("CODIGO"))});
        const bool ligado = !f.dm().CdsAux.isEmpty();
        f.dm().CdsAux.close();
        if (ligado)
            avisarDependencia(QStringLiteral("Saldo Dívida"));
        return !ligado;
    };
    return d;
}

FrmRespAtiv::FrmRespAtiv(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorRespAtiv(), parent)
{
    // The labels are created before the textChanged connections below, and mostrarRotulos stays
    // idle until m_nome exists.
    m_nome = adicionarRotuloCampo(kPessoa, QStringLiteral("LabNome"));
    m_tipo = adicionarRotuloCampo(kTipo, QStringLiteral("LabTipo"));
    m_orgao = adicionarRotuloCampo(kOrgao, QStringLiteral("LabOrgao"));
    for (const QString& c : {kPessoa, kTipo, kOrgao})
        connect(qobject_cast<QLineEdit*>(campo(c)), &QLineEdit::textChanged, this,
                [this] { mostrarRotulos(); });
    // The chosen file is remembered as the dialog's next starting point only when one was picked.
    // anexar is called even on cancel and returns early on an empty name.
    adicionarBotaoCampo(kNomeTce, QStringLiteral("BtnAnexar"), QStringLiteral("Anexar"), [this] {
        const QString escolhido = escolherArquivoAnexo(this, m_arquivoEscolhido);
        if (!escolhido.isEmpty())
            m_arquivoEscolhido = escolhido;
        anexar(escolhido);
    });
    adicionarBotaoCampo(kNomeTce, QStringLiteral("BtnVisualizar"), QStringLiteral("Visualizar"), [this] {
        visualizar();
    })->setToolTip(QStringLiteral("Visualizar o arquivo PDF"));
}

void FrmRespAtiv::preparar()
{
    // The person's name is a lookup on the responsibles chain: it is read afresh on show.
    dm().abrirCadeia(dm().CdsCadResp);
    // The list is reset first, so a missing court folder leaves an inactive set. In that case the
    // type label stays empty and no earlier show's list is left over.
    m_tipos = data::ClientDataSet();
    // Without the table the type's description stays empty.
    if (!pastaTribunal.isEmpty())
        comTabelaTribunal([this] {
            m_tipos = core::lerTabelaTribunal(pastaTribunal, QStringLiteral("TIPO_RESPONSAVEL.XML"));
        });
}

void FrmRespAtiv::camposCarregados()
{
    mostrarRotulos();
}

void FrmRespAtiv::mostrarRotulos()
{
    if (!m_nome)
        return;
    const QString pessoa = texto(kPessoa).trimmed();
    const QString tipo = texto(kTipo).trimmed();
    const QString orgao = texto(kOrgao).trimmed();
    data::ClientDataSet& resp = dm().CdsCadResp;
    // The name is empty when the person field is blank or CdsCadResp is not open. Otherwise it is
    // the NOME of the row whose PESS_MATRICULA matches the trimmed text.
    m_nome->setText(pessoa.isEmpty() || !resp.isActive()
                        ? QString()
                        : resp.lookup({kPessoa}, {db::Value(pessoa)}, QStringLiteral("NOME")).toString());
    m_tipo->setText(tipo.isEmpty() || !m_tipos.isActive()
                        ? QString()
                        : m_tipos
                              .lookup({QStringLiteral("TRESP_CODIGO")}, {db::Value(tipo)},
                                      QStringLiteral("TRESP_DESCRICAO"))
                              .toString());
    QString nomeOrgao;
    if (!orgao.isEmpty()) {
        // The organ is queried afresh on every change of any of the three fields, with its code
        // bound. No matching row leaves the label empty. CdsAux is closed afterwards either way.
        dm().abrirAux(dm().CdsAux, QStringLiteral("select distinct ORGAO,nome from TABORGAO where ORGAO = ?"),
                      {db::Value(orgao)});
        if (!dm().CdsAux.isEmpty())
            nomeOrgao = dm().CdsAux.value(QStringLiteral("NOME")).toString();
        dm().CdsAux.close();
    }
    m_orgao->setText(nomeOrgao);
}

void FrmRespAtiv::anexar(const QString& arquivo)
{
    // A cancelled file dialog ends the attach.
    if (arquivo.isEmpty() || !campo(kNomeTce)->isEnabled())
        return;
    focar(kNomeTce);
    // A false result from refazerNomeAnexo stops the attach before the field is renamed.
    if (!refazerNomeAnexo(cds(), texto(kNomeTce)))
        return;
    // The name is derived from the current "Data Inicio/Fim" text and written to the field before
    // the file is handed to anexarArquivo under that same name.
    const QString tce = nomeAtoResponsavel(texto(kData));
    setTexto(kNomeTce, tce);
    anexarArquivo(cds(), arquivo, tce);
}

QString FrmRespAtiv::visualizar()
{
    // abrirVisualizador set to false lets the call run without opening the viewer window.
    return visualizarAnexo(cds(), pastaVisualizacao(), abrirVisualizador);
}

} // namespace registers
