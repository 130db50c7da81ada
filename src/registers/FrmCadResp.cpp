/*
 * The family-A register of responsible persons over CdsCadResp: fields, checks, messages and grid
 * columns, plus a form that masks the CPF when editing ends and lowercases the email as it is
 * typed. CPF/CNPJ validity is decided by checarCpfResponsavel from the length of the masked text.
 * A duplicate matricula is refused on save, and a person with rows in VUVAD_RESPATIV cannot be
 * deleted, which avisarDependencia reports.
 */
#include "registers/FrmCadResp.h"

#include <QLineEdit>

#include "controls/TaxIdRules.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "port/MessageService.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

const QString kCpfInvalido = QStringLiteral("CPF do Responsavel Inválido");
const QString kCnpjInvalido = QStringLiteral("CNPJ do Responsavel Inválido");
const QString kTamanhoInvalido = QStringLiteral("CPF/CNPJ do Responsavel Inválido");

} // namespace

// A warning naming the menu whose rows must be removed first. \r separates its lines.
void avisarDependencia(const QString& menu)
{
    port::MessageService::current().show(
        port::Message::of(QStringLiteral("Dependência"),
                          QStringLiteral("Existem registros para excluir no Menu %1.\r"
                                         "Antes de Excluir remova os registros ligados a este lançamento.\r\r"
                                         "Processo Cancelado!!!")
                              .arg(menu),
                          port::MsgIcon::Warning));
}

// Returns an empty string when valid, or the one message that applies. A masked CPF such as
// "123.456.789-09" has 14 characters and a masked CNPJ has 18. Any other length, empty included,
// gives the length message.
QString checarCpfResponsavel(const QString& cpfMascarado)
{
    switch (cpfMascarado.size()) {
    case 14:
        return controls::cpfValid(cpfMascarado) ? QString() : kCpfInvalido;
    case 18:
        return controls::cnpjValid(cpfMascarado) ? QString() : kCnpjInvalido;
    default:
        return kTamanhoInvalido;
    }
}

DescritorRegistro descritorCadResp()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Cadastro de Responsáveis");
    d.cadeia = &core::TDM::CdsCadResp;
    d.focoIncluir = QStringLiteral("PESS_MATRICULA");
    d.focoAlterar = QStringLiteral("PESS_MATRICULA");
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("PESS_MATRICULA"), T::Texto, QStringLiteral("Matricula")},
        C{QStringLiteral("NOME"), T::Texto, QStringLiteral("Nome")},
        C{QStringLiteral("CPF"), T::Texto, QStringLiteral("CPF")},
        C{QStringLiteral("RG"), T::Texto, QStringLiteral("RG"), {}, true},
        C{QStringLiteral("CRC"), T::Texto, QStringLiteral("CRC")},
        C{QStringLiteral("CASADO"),
          T::Combo,
          QStringLiteral("Casado"),
          {},
          true,
          false,
          {QStringLiteral("SIM"), QStringLiteral("NÃO")}},
        C{QStringLiteral("CONJUGUE"), T::Texto, QStringLiteral("Conjuge")},
        C{QStringLiteral("CPFCONJUGUE"), T::Texto, QStringLiteral("CPF Conjuge"),
          QStringLiteral("999.999.999-99;1;_")},
        C{QStringLiteral("NOMEPAI"), T::Texto, QStringLiteral("Pai")},
        C{QStringLiteral("NOMEMAE"), T::Texto, QStringLiteral("Mãe")},
        C{QStringLiteral("ENDERECO"), T::Texto, QStringLiteral("Endereço")},
        C{QStringLiteral("COMPLEMENTO"), T::Texto, QStringLiteral("Complemento")},
        C{QStringLiteral("BAIRRO"), T::Texto, QStringLiteral("Bairro")},
        C{QStringLiteral("CEP"), T::Texto, QStringLiteral("CEP"), QStringLiteral("99999-999")},
        C{QStringLiteral("FONE"), T::Texto, QStringLiteral("Telefone"), QStringLiteral("(99)99999-9999")},
        C{QStringLiteral("CELULAR"), T::Texto, QStringLiteral("Celular"), QStringLiteral("(99)99999-9999")},
        C{QStringLiteral("EMAIL"), T::Texto, QStringLiteral("Email")},
        C{QStringLiteral("TIPO"),
          T::Combo,
          QStringLiteral("Tipo"),
          {},
          true,
          false,
          {QStringLiteral("1 - SERVIDOR"), QStringLiteral("2 - NÃO SERVIDOR")}},
    };
    d.checagens = {
        Checagem::vazio(QStringLiteral("PESS_MATRICULA"),
                        QStringLiteral("Campo \"Matricula\" Obrigatório!!!")),
        Checagem::semDigito(QStringLiteral("CPF"), QStringLiteral("Campo \"CPF\" Obrigatório!!!")),
        // The CPF as shown (masked on exit) is checked by its length: one message per length.
        Checagem::condicao(
            [](FrmRegistro& f) {
                // Each of the three checks runs checarCpfResponsavel and matches one message, so
                // at most one of them holds for a given text.
                return checarCpfResponsavel(f.texto(QStringLiteral("CPF"))) == kCpfInvalido;
            },
            kCpfInvalido, QStringLiteral("CPF")),
        Checagem::condicao(
            [](FrmRegistro& f) {
                return checarCpfResponsavel(f.texto(QStringLiteral("CPF"))) == kCnpjInvalido;
            },
            kCnpjInvalido, QStringLiteral("CPF")),
        Checagem::condicao(
            [](FrmRegistro& f) {
                return checarCpfResponsavel(f.texto(QStringLiteral("CPF"))) == kTamanhoInvalido;
            },
            kTamanhoInvalido, QStringLiteral("CPF")),
        Checagem::vazio(QStringLiteral("TIPO"), QStringLiteral("Campo \"TIPO\" é Obrigatório!!!")),
        Checagem::condicao(
            [](FrmRegistro& f) {
                // When editing a record whose matricula is unchanged, the lookup is skipped;
                // otherwise any VUVAD_RESP row with it is a duplicate. Editing matricula "10" to
                // "12" queries "12", so a new record needs a matricula not yet in use.
                const QString matricula = f.texto(QStringLiteral("PESS_MATRICULA"));
                const bool incluindo = f.cds().state() == data::ClientDataSet::State::Insert;
                if (!incluindo && matricula == f.cds().value(QStringLiteral("PESS_MATRICULA")).toString())
                    return false;
                f.dm().abrirAux(f.dm().CdsAux,
                                QStringLiteral("SELECT * FROM VUVAD_RESP WHERE PESS_MATRICULA = ?"),
                                {db::Value(matricula)});
                return !f.dm().CdsAux.isEmpty();
            },
            QStringLiteral("Matrícula já Cadastrada!!!"), QStringLiteral("PESS_MATRICULA")),
        Checagem::vazio(QStringLiteral("NOME"), QStringLiteral("Campo \"Nome\" Obrigatório!!!")),
    };
    // CASADO starts as SIM.
    d.presets = [](FrmRegistro& f) {
        f.cds().setValue(QStringLiteral("CASADO"), db::Value(QStringLiteral("SIM")));
    };
    // Starts from the family-A texts and replaces four of them.
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.mensagens->erroGravar = QStringLiteral("Erro ao Gravar o Regitro!!!");
    d.mensagens->gravado = QStringLiteral("Registro Gravado com Sucesso!!!");
    d.mensagens->erroExcluir = QStringLiteral("Erro ao Excluir o Regitro!!!");
    d.mensagens->excluido = QStringLiteral("Registro Excluído com Sucesso!!!");
    d.colunas = {{QStringLiteral("PESS_MATRICULA"), QStringLiteral("Matricula")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome")},
                 {QStringLiteral("RG"), {}},
                 {QStringLiteral("CRC"), {}},
                 {QStringLiteral("CASADO"), QStringLiteral("Casado")},
                 {QStringLiteral("CONJUGUE"), QStringLiteral("Conjugue")},
                 {QStringLiteral("CPFCONJUGUE"), QStringLiteral("CPF Conjugue")},
                 {QStringLiteral("NOMEPAI"), QStringLiteral("Pai")},
                 {QStringLiteral("NOMEMAE"), QStringLiteral("Mãe")},
                 {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
                 {QStringLiteral("COMPLEMENTO"), QStringLiteral("Compl.")},
                 {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
                 {QStringLiteral("CEP"), {}},
                 {QStringLiteral("FONE"), QStringLiteral("Telefone")},
                 {QStringLiteral("CELULAR"), QStringLiteral("Celular")},
                 {QStringLiteral("EMAIL"), QStringLiteral("Email")}};
    // Looks for activity-period rows of the current matricula and closes CdsAux. If any are found,
    // it warns and refuses the deletion.
    d.podeExcluir = [](FrmRegistro& f) {
        f.dm().abrirAux(f.dm().CdsAux,
                        QStringLiteral("SELECT * FROM VUVAD_RESPATIV where pess_matricula = ?"),
                        {f.cds().value(QStringLiteral("PESS_MATRICULA"))});
        const bool ligado = !f.dm().CdsAux.isEmpty();
        f.dm().CdsAux.close();
        if (ligado)
            avisarDependencia(QStringLiteral("Periodo Atividade"));
        return !ligado;
    };
    d.releAoCancelar = true;
    return d;
}

FrmCadResp::FrmCadResp(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorCadResp(), parent)
{
    // The CPF is masked when editing finishes, so the length-based checks see "000.000.000-00" or
    // "00.000.000/0000-00" forms.
    auto* cpf = qobject_cast<QLineEdit*>(campo(QStringLiteral("CPF")));
    connect(cpf, &QLineEdit::editingFinished, this, [this] { saidaCpf(); });
    campo(QStringLiteral("RG"))
        ->setToolTip(QStringLiteral(
            "RG no formato (999999999/AAA-AA)\nou seja, nº do RG + barra + órgão emissor + traço + UF"));
    auto* email = qobject_cast<QLineEdit*>(campo(QStringLiteral("EMAIL")));
    // textEdited fires only on user edits, not on setText, so lowercasing does not loop. The
    // cursor is restored because setText moves it to the end.
    connect(email, &QLineEdit::textEdited, email, [email](const QString& t) {
        if (t != t.toLower()) {
            const int pos = email->cursorPosition();
            email->setText(t.toLower());
            email->setCursorPosition(pos);
        }
    });
}

// Rewrites the typed digits through core::MascaraCnpjCpfCei in place.
void FrmCadResp::saidaCpf()
{
    setTexto(QStringLiteral("CPF"), core::MascaraCnpjCpfCei(texto(QStringLiteral("CPF"))));
}

} // namespace registers
