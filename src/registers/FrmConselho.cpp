/*
 * Builds the municipal council register on top of FrmRegistro. descritorConselho supplies the
 * fields, required checks, court-table lookup and grid columns over TDM::CdsConselho, and the form
 * adds a type-description label and a law picker. The last check never fails; it only gives an
 * inserted row its code from proximoCodigoConselho, which reads the shared dm.CdsAux. preparar
 * reloads the court's council-type table, and mostrarTipo looks the typed code up in it whenever
 * the field changes or a record's fields are loaded.
 */
#include "registers/FrmConselho.h"

#include <QLabel>
#include <QLineEdit>

#include "core/BaseDados.h"
#include "core/TabelaTribunal.h"
#include "registers/Consultas.h"
#include "registers/FrmLeiManual.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

const QString kTipo = QStringLiteral("TIPO_CONSELHO");

} // namespace

// Takes the highest of three maxima: the councils' own codes and the council codes already used by
// members and meetings. SQL MAX skips NULLs, so an empty table adds nothing. For example, council
// maximum 4, member maximum 7 and no meetings give 8.
qint64 proximoCodigoConselho(core::TDM& dm)
{
    dm.abrirAux(dm.CdsAux,
                QStringLiteral("SELECT MAX(C) AS CODIGO FROM (SELECT MAX(CODIGO) AS C FROM VUVAD_CONSMUNIC"
                               " UNION ALL SELECT MAX(COD_CONSELHO) FROM VUVAD_CONSMEMBRO"
                               " UNION ALL SELECT MAX(COD_CONSELHO) FROM VUVAD_CONSREUNIAO)"));
    const db::Value maior = dm.CdsAux.value(QStringLiteral("CODIGO"));
    // The result is read before closing, because CdsAux is the module's shared auxiliary dataset.
    dm.CdsAux.close();
    // A NULL maximum (all three tables empty) or one at or below zero restarts numbering at 1.
    return maior.isNull() || maior.toInt() <= 0 ? 1 : maior.toInt() + 1;
}

DescritorRegistro descritorConselho()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento de Conselhos Municipais");
    d.cadeia = &core::TDM::CdsConselho;
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("CODIGO"), T::Inteiro, QStringLiteral("Código"), {}, false, true},
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{kTipo, T::Texto, QStringLiteral("Tipo de Conselho")},
        C{QStringLiteral("NOME_CONSELHO"), T::Texto, QStringLiteral("Nome do Conselho")},
        C{QStringLiteral("NATUREZA"),
          T::Combo,
          QStringLiteral("Natureza"),
          {},
          false,
          false,
          {QStringLiteral("01-Fiscal"), QStringLiteral("02-Curador"), QStringLiteral("03-Administrativo"),
           QStringLiteral("04-Deliberativo")}},
        C{QStringLiteral("LEI_NUMERO"), T::Inteiro, QStringLiteral("Lei Número")},
        C{QStringLiteral("ANOLEI"), T::Texto, QStringLiteral("Ano Lei")},
        C{QStringLiteral("DATAINICIO"), T::Data, QStringLiteral("Data Inicio")},
        C{QStringLiteral("DATA_VIGENCIA"), T::Data, QStringLiteral("Data Vigência")},
        C{QStringLiteral("TELEFONE"), T::Texto, QStringLiteral("Telefone do Conselho")},
        C{QStringLiteral("CELULAR"), T::Texto, QStringLiteral("Celular do Conselho")},
        C{QStringLiteral("EMAIL"), T::Texto, QStringLiteral("Email do Conselho")},
    };
    // Checks run in the listed order, so the code below is assigned only after every required
    // field and the law check have passed.
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(kTipo, QStringLiteral("Campo Tipo de Conselho Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("NATUREZA"), QStringLiteral("Campo Natureza Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATAINICIO"), QStringLiteral("Campo Data Início Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("LEI_NUMERO"), QStringLiteral("Campo Lei Número Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("ANOLEI"), QStringLiteral("Campo Ano Lei Obrigatório!!!")),
        checagemLei(QStringLiteral("LEI_NUMERO"), QStringLiteral("ANOLEI")),
        // Not a check: after them all, a new council receives its code.
        Checagem::condicao(
            [](FrmRegistro& f) {
                // Only a row being inserted gets a code; an edited council keeps the one it has.
                // The code is read when the checks run, not when the insert began.
                if (f.cds().state() == data::ClientDataSet::State::Insert)
                    f.cds().setValue(QStringLiteral("CODIGO"),
                                     db::Value(std::int64_t(proximoCodigoConselho(f.dm()))));
                return false;
            },
            {}, {}),
    };
    // The court lookup fills TIPO_CONSELHO from TCMUNIC_CODIGO of the same XML that preparar loads
    // for the description label.
    d.consultas = {Consulta{Consulta::Tipo::Tribunal, kTipo, QStringLiteral("T.I. TIPO CONSELHO MUNICIPAL"),
                            QStringLiteral("TIPO_CONSELHO_MUNICIPAL.XML"), QStringLiteral("TCMUNIC_CODIGO")}};
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.colunas = {{QStringLiteral("CODIGO"), {}},
                 {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                 {kTipo, QStringLiteral("Tipo")},
                 {QStringLiteral("NATUREZA"), QStringLiteral("Natureza")},
                 {QStringLiteral("DATAINICIO"), QStringLiteral("Data de Inicio")},
                 {QStringLiteral("LEI_NUMERO"), QStringLiteral("Lei")},
                 {QStringLiteral("ANOLEI"), QStringLiteral("Ano da Lei")}};
    // Titles bold and centred; the code on money green.
    for (ColunaGrade& c : d.colunas) {
        c.alinhamentoTitulo = Qt::AlignCenter;
        c.tituloNegrito = true;
    }
    // The first column is CODIGO.
    d.colunas.front().cor = QColor(0xC0, 0xDC, 0xC0);
    return d;
}

FrmConselho::FrmConselho(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorConselho(), parent)
{
    m_tipo = adicionarRotuloCampo(kTipo, QStringLiteral("LabTipo"));
    // The description follows every change to the type text, typed or filled by the lookup.
    connect(qobject_cast<QLineEdit*>(campo(kTipo)), &QLineEdit::textChanged, this, [this] { mostrarTipo(); });
    // The default chooser opens the laws picker over this module with this form as parent. Being a
    // public member, it can be swapped for another chooser.
    escolherLeiConselho = [this] { return escolherLei(this->dm(), this); };
    adicionarBotaoCampo(QStringLiteral("LEI_NUMERO"), QStringLiteral("LocLei"), QStringLiteral("..."),
                        [this] { localizarLei(); });
}

void FrmConselho::localizarLei()
{
    // With no chooser set, or nothing chosen, number and year are left as they were, but focus
    // still returns to LEI_NUMERO.
    if (const auto lei = escolherLeiConselho ? escolherLeiConselho() : std::nullopt) {
        setTexto(QStringLiteral("LEI_NUMERO"), lei->first);
        setTexto(QStringLiteral("ANOLEI"), lei->second);
    }
    focar(QStringLiteral("LEI_NUMERO"));
}

void FrmConselho::preparar()
{
    // Reset first, so a table from an earlier show does not linger when the folder is now empty or
    // the read fails.
    m_tipos = data::ClientDataSet();
    if (pastaTribunal.isEmpty())
        return;
    // Without the table the type's description stays empty.
    comTabelaTribunal([this] {
        m_tipos = core::lerTabelaTribunal(pastaTribunal, QStringLiteral("TIPO_CONSELHO_MUNICIPAL.XML"));
    });
}

void FrmConselho::camposCarregados()
{
    mostrarTipo();
}

void FrmConselho::mostrarTipo()
{
    if (!m_tipo)
        return;
    const QString tipo = texto(kTipo).trimmed();
    // A blank code or a table that is not open gives an empty label. Otherwise the trimmed text is
    // matched on TCMUNIC_CODIGO; for example, " 03 " is looked up as "03", and its
    // TCMUNIC_DESCRICAO is shown.
    m_tipo->setText(tipo.isEmpty() || !m_tipos.isActive()
                        ? QString()
                        : m_tipos
                              .lookup({QStringLiteral("TCMUNIC_CODIGO")}, {db::Value(tipo)},
                                      QStringLiteral("TCMUNIC_DESCRICAO"))
                              .toString());
}

} // namespace registers
