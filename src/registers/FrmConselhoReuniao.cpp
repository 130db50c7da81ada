/*
 * Builds the council meetings register on FrmRegistro over TDM::CdsReuniao, with fields, required
 * checks, the council lookup and grid columns taken from descritorConselhoReuniao. The form adds a
 * label summarising the council named by the entity and council code. It also adds an attach
 * button, which stores the chosen file under a name built from the meeting's date and sequence
 * number, and a view button for the stored attachment. The label is refreshed on each edit of the
 * council code and whenever a record's fields are loaded.
 */
#include "registers/FrmConselhoReuniao.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "registers/Anexos.h"
#include "registers/FrmConselhomembro.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

const QString kConselho = QStringLiteral("COD_CONSELHO");
const QString kNumero = QStringLiteral("NUMSEQUENCIAL");
const QString kNomeTce = QStringLiteral("NOME_ARQDIGITAL_TCE");

} // namespace

DescritorRegistro descritorConselhoReuniao()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento de Reunião de Conselho");
    d.cadeia = &core::TDM::CdsReuniao;
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{kConselho, T::Inteiro, QStringLiteral("Código do Conselho Municipal")},
        C{QStringLiteral("DATAREUNIAO"), T::Data, QStringLiteral("Data da Reunião")},
        C{QStringLiteral("HORAREUNIAO"), T::Texto, QStringLiteral("Hora da Reunião")},
        C{QStringLiteral("LOCALREUNIAO"), T::Texto, QStringLiteral("Local da Reunião")},
        C{QStringLiteral("TIPOREUNIAO"),
          T::Combo,
          QStringLiteral("Tipo Reunião"),
          {},
          false,
          false,
          {QStringLiteral("1-Extraordinária"), QStringLiteral("2-Ordinárias")}},
        C{kNumero, T::Inteiro, QStringLiteral("Nº Sequencial da Reunião")},
        C{kNomeTce, T::Texto,
          QStringLiteral("Nome do Arquivo para o TCE ( Exemplo: \"RCMUNIC_AAAAMM_99999.PDF\" )")},
    };
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(kConselho, QStringLiteral("Campo Código do Conselho Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATAREUNIAO"), QStringLiteral("Campo Data da Reunião Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("TIPOREUNIAO"),
                        QStringLiteral("Campo Tipo da Reunião Obrigatório!!!")),
        Checagem::condicao(
            [](FrmRegistro& f) {
                // A blank number fails, and so does any number whose six-place STRZERO form is
                // "000000".
                const QString n = f.texto(kNumero).trimmed();
                return n.isEmpty() || core::STRZERO(n, 6) == QStringLiteral("000000");
            },
            QStringLiteral("Número sequencial da Reunião é Obrigatório!!!"), kNumero),
    };
    d.consultas = {consultaConselho()};
    d.mensagens = Mensagens::daFamilia(Familia::A);
    // TPARQDIGITAL appears only in the grid; it is not one of the form's fields.
    d.colunas = {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                 {kConselho, QStringLiteral("Conselho")},
                 {QStringLiteral("DATAREUNIAO"), QStringLiteral("Dt.Reunião")},
                 {QStringLiteral("TIPOREUNIAO"), QStringLiteral("Tipo Reunião")},
                 {kNumero, QStringLiteral("Seq"), Qt::AlignCenter},
                 {kNomeTce, QStringLiteral("Arquivo para o TCE")},
                 {QStringLiteral("TPARQDIGITAL"), QStringLiteral("Tipo Arq.")}};
    for (ColunaGrade& c : d.colunas)
        c.alinhamentoTitulo = Qt::AlignCenter;
    return d;
}

FrmConselhoReuniao::FrmConselhoReuniao(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorConselhoReuniao(), parent)
{
    auto* conselho = qobject_cast<QLineEdit*>(campo(kConselho));
    // The council code can be typed with at most two characters.
    conselho->setMaxLength(2);
    m_conselho = adicionarRotuloCampo(kConselho, QStringLiteral("LabConselho"));
    // Only edits to the council code refresh the summary; a change of entity alone waits for the
    // next code edit or record load.
    connect(conselho, &QLineEdit::textChanged, this, [this] {
        m_conselho->setText(resumoConselho(this->dm(), texto(QStringLiteral("EMPRESA")), texto(kConselho)));
    });
    // The entity is checked again when the time or the place is left.
    for (const char* c : {"HORAREUNIAO", "LOCALREUNIAO"})
        connect(qobject_cast<QLineEdit*>(campo(QString::fromLatin1(c))), &QLineEdit::editingFinished, this,
                [this] {
                    // Leaving these fields while merely browsing does not trigger the entity
                    // check.
                    if (emEdicao())
                        saidaEntidade();
                });
    adicionarBotaoCampo(kNomeTce, QStringLiteral("BtnAnexar"), QStringLiteral("Anexar"), [this] {
        // The last file chosen is offered as the starting point next time. A cancelled choice
        // leaves it unchanged, and the empty result makes anexar do nothing.
        const QString escolhido = escolherArquivoAnexo(this, m_arquivoEscolhido);
        if (!escolhido.isEmpty())
            m_arquivoEscolhido = escolhido;
        anexar(escolhido);
    });
    adicionarBotaoCampo(kNomeTce, QStringLiteral("BtnVisualizar"), QStringLiteral("Visualizar"), [this] {
        visualizar();
    })->setToolTip(QStringLiteral("Visualizar o arquivo PDF"));
}

void FrmConselhoReuniao::anexar(const QString& arquivo)
{
    // Nothing happens on an empty file name or while the file-name field is disabled.
    if (arquivo.isEmpty() || !campo(kNomeTce)->isEnabled())
        return;
    focar(kNomeTce);
    // When refazerNomeAnexo refuses, the stored name and the attachment are left untouched.
    if (!refazerNomeAnexo(cds(), texto(kNomeTce)))
        return;
    // The date text is read as dd/mm/yyyy: characters 6–9 give the year and 3–4 the month.
    // OnlyDigit drops any non-digits, so unfilled mask characters leave those parts empty.
    const QString data = texto(QStringLiteral("DATAREUNIAO"));
    const QString tce = nomeArquivoTce(QStringLiteral("RCMUNIC_"), core::OnlyDigit(data.mid(6, 4)),
                                       core::OnlyDigit(data.mid(3, 2)), texto(kNumero).trimmed());
    // The field takes the new name before the file is stored under that same name, so the record
    // and the attachment agree.
    setTexto(kNomeTce, tce);
    anexarArquivo(cds(), arquivo, tce);
}

QString FrmConselhoReuniao::visualizar()
{
    // Shows the current record's attachment and returns what visualizarAnexo returns.
    return visualizarAnexo(cds(), pastaVisualizacao(), abrirVisualizador);
}

void FrmConselhoReuniao::camposCarregados()
{
    // The label pointer is checked before use in case no label was added.
    if (m_conselho)
        m_conselho->setText(resumoConselho(dm(), texto(QStringLiteral("EMPRESA")), texto(kConselho)));
}

} // namespace registers
