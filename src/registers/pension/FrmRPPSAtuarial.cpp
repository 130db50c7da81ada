/*
 * Describes the actuarial result register and fills its two PDF-name fields from a file dialog.
 * Each name column gets a "..." button. escolherPdf runs the replaceable escolherArquivo dialog,
 * and usarArquivo writes only the file name, refusing names longer than kTamanhoNome. Leaving the
 * month field while editing pads the month to two digits.
 */
#include "registers/pension/FrmRPPSAtuarial.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "registers/pension/FrmPrevidencia.h"

namespace registers {

namespace {

const QString kAvaliacao = QStringLiteral("NOMEARQPDFAVALIACAO");
const QString kNotaTecnica = QStringLiteral("NOMEARQPDFNOTATECNICA");
// The labels' pattern RATUA_AAAAMM_99999 plus ".PDF" is exactly 22 characters, the longest name
// accepted.
constexpr int kTamanhoNome = 22;

// Builds text fields only; the two integer fields are written out in full in the descriptor.
CampoRegistro campo(const char* coluna, const char* rotulo)
{
    return CampoRegistro{QString::fromLatin1(coluna), TipoCampo::Texto, QString::fromUtf8(rotulo)};
}

} // namespace

DescritorRegistro descritorRPPSAtuarial()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Digitação do RPPS Resultado Atuarial ");
    d.cadeia = &core::TDM::CDSRPPSAtuarial;
    d.campoEntidade = QStringLiteral("EMPRESA");
    // The entity is looked up by its button only: leaving the field checks nothing.
    d.checaEntidadeNaSaida = false;
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.campos = {
        CampoRegistro{QStringLiteral("EMPRESA"), TipoCampo::Inteiro, QStringLiteral("Entidade")},
        CampoRegistro{QStringLiteral("EXERCICIO"), TipoCampo::Inteiro, QStringLiteral("Exercício da carga")},
        campo("MESREFERENCIA", "Mês de Referência"),
        campo("VALOREXERCICIO", "Valor Resultado do Exercício da Carga"),
        campo("VALOREXERCICIOANT_01", "Valor Resultado do Exercício Anterior"),
        campo("VALOREXERCICIOANT_02", "Valor Resultado do Segundo Exercício Anterior"),
        campo("NOMEARQPDFAVALIACAO", "Nome do Arquivo PDF da Avaliação Atuarial ( RATUA_AAAAMM_99999 )"),
        campo("NOMEARQPDFNOTATECNICA", "Nome do Arquivo PDF da Nota Técnica Atuarial ( RATUA_AAAAMM_99999 )"),
    };
    // MESREFERENCIA is an edit field but not a grid column.
    d.colunas = {{QStringLiteral("EMPRESA"), QStringLiteral("Emp")},
                 {QStringLiteral("EXERCICIO"), QStringLiteral("Exerc")},
                 {QStringLiteral("VALOREXERCICIO"), QStringLiteral("Valor Exerc")},
                 {QStringLiteral("VALOREXERCICIOANT_01"), QStringLiteral("Valor Exerc -1")},
                 {QStringLiteral("VALOREXERCICIOANT_02"), QStringLiteral("Valor Exerc -2")},
                 {kAvaliacao, QStringLiteral("Nome Arq Avaliação")},
                 {kNotaTecnica, QStringLiteral("Nome Arq Nota Técnica")}};
    return d;
}

std::optional<QString> nomeArquivoAtuarial(const QString& caminho)
{
    // fileName drops the folder, so ".../RATUA_AAAAMM_99999.PDF" gives a 22-character name, which
    // is kept; a name one character longer gives nullopt.
    const QString nome = QFileInfo(caminho).fileName();
    if (nome.size() > kTamanhoNome)
        return std::nullopt;
    return nome;
}

TFrmRPPSAtuarial::TFrmRPPSAtuarial(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorRPPSAtuarial(), parent)
{
    setWindowTitle(QStringLiteral("Digitação do RPPS Resultado Atuarial "));
    // No starting folder is passed here, unlike the frames that open in the NOTAS folder.
    escolherArquivo = [this] { return escolherArquivoPdf(this); };
    // coluna is captured by value, so each button writes to its own column.
    for (const QString& coluna : {kAvaliacao, kNotaTecnica})
        adicionarBotaoCampo(coluna, QStringLiteral("Btn") + coluna, QStringLiteral("..."),
                            [this, coluna] { escolherPdf(coluna); });
    auto* mes = qobject_cast<QLineEdit*>(campo(QStringLiteral("MESREFERENCIA")));
    connect(mes, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaMes();
    });
}

void TFrmRPPSAtuarial::saidaMes()
{
    // The trimmed month goes through STRZERO with width 2 and replaces the field text, so "3"
    // becomes "03".
    setTexto(QStringLiteral("MESREFERENCIA"),
             core::STRZERO(texto(QStringLiteral("MESREFERENCIA")).trimmed(), 2));
}

void TFrmRPPSAtuarial::escolherPdf(const QString& coluna)
{
    // An unset dialog provider counts as a cancel.
    usarArquivo(coluna, escolherArquivo ? escolherArquivo() : QString());
}

bool TFrmRPPSAtuarial::usarArquivo(const QString& coluna, const QString& arquivo)
{
    // A cancelled dialog leaves the field untouched and shows no message.
    if (arquivo.isEmpty())
        return false;
    const std::optional<QString> nome = nomeArquivoAtuarial(arquivo);
    if (!nome) {
        mostrar(TipoMensagem::AvisoCaixa,
                QStringLiteral("O nome do arquivo deve ter no máximo %1 caracteres!").arg(kTamanhoNome));
        return false;
    }
    // The row takes the name only when it goes through Confirmar (edit look).
    setTexto(coluna, *nome);
    return true;
}

} // namespace registers
