/*
 * Edits council members: each row names a council, a designating document and a person who is
 * either a server, identified by matrícula, or a non-server, identified by a masked CPF. The
 * descriptor declares the fields, checks and grid columns, and the form adds field-exit handlers
 * on top of it. The SERVIDOR combo drives the rest: servidor() turns its text into "1" or "2", and
 * that flag picks the caption and input mask of the CPF field, whether the CPF is validated, and
 * which person search escolherPessoa runs. The summary label next to the council code is refilled
 * from VUVAD_CONSMUNIC whenever the code changes and whenever a record's fields are loaded.
 */
#include "registers/FrmConselhomembro.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "controls/TaxIdRules.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/UPesquisar.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Field names used by the descriptor, the checks and the handlers below, so that all of them refer
// to the same columns.
const QString kConselho = QStringLiteral("COD_CONSELHO");
const QString kCpf = QStringLiteral("CPF");
const QString kServidor = QStringLiteral("SERVIDOR");
// Input mask for a non-server's CPF. It is applied by saidaServidor and applied again after a CPF
// is rejected.
const QString kMascaraCpf = QStringLiteral("000.000.000-00;_");

// A field counts as blank when it has no digits at all, so a CPF field that holds only its mask's
// punctuation and placeholders is still blank.
bool semTexto(const QString& t)
{
    return core::OnlyDigit(t).isEmpty();
}

} // namespace

QString normalizarDocumento(const QString& texto)
{
    // Splits at the first slash. With no slash, the whole text is taken as the year and the number
    // part is empty; either way the result always has one slash between the two padded parts.
    const int barra = texto.indexOf(u'/');
    const QString numero = barra < 0 ? QString() : texto.left(barra);
    const QString ano = barra < 0 ? texto : texto.mid(barra + 1);
    // For example, "123/2019" pads "123" to 11 through core::STRZERO, joins "/" and pads "2019" to
    // 4.
    return core::STRZERO(numero, 11) + u'/' + core::STRZERO(ano, 4);
}

QString resumoConselho(core::TDM& dm, const QString& empresa, const QString& conselho)
{
    // Blank or whitespace-only input returns "" without touching the database.
    if (empresa.trimmed().isEmpty() || conselho.trimmed().isEmpty())
        return {};
    const QString codigo = conselho.trimmed();
    bool numero = false;
    // Only a code that parses as an integer reaches the query, so text such as "ab" returns "" and
    // is never sent as a parameter.
    codigo.toLongLong(&numero);
    if (!numero)
        return {};
    // Uses the data module's shared auxiliary dataset, which is why it is closed again before
    // returning.
    dm.abrirAux(
        dm.CdsAux,
        QStringLiteral("select tipo_conselho, natureza, datainicio from VUVAD_CONSMUNIC where codigo = ?"),
        {db::Value(codigo)});
    QString r;
    if (!dm.CdsAux.isEmpty()) {
        // A null start date leaves the date part of the summary empty instead of printing an
        // invalid date.
        const db::Value inicio = dm.CdsAux.value(QStringLiteral("DATAINICIO"));
        r = QStringLiteral("Tipo Conselho: ") + dm.CdsAux.value(QStringLiteral("TIPO_CONSELHO")).toString() +
            QStringLiteral(" - Natureza: ") + dm.CdsAux.value(QStringLiteral("NATUREZA")).toString() +
            QStringLiteral(" - Data Inicio: ") +
            (inicio.isNull() ? QString() : inicio.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Closed whether or not a row was found, so the next user of CdsAux starts from a closed
    // dataset.
    dm.CdsAux.close();
    return r;
}

// The council lookup bound to COD_CONSELHO. Its per-code query is the same one resumoConselho
// runs, and its listing shows every council ordered by code.
Consulta consultaConselho()
{
    return Consulta{
        Consulta::Tipo::Sql,
        kConselho,
        QStringLiteral("Conselhos Municipais"),
        {},
        QStringLiteral("CODIGO"),
        QStringLiteral("select tipo_conselho, natureza, datainicio from VUVAD_CONSMUNIC where codigo = ?"),
        QStringLiteral("SELECT * FROM VUVAD_CONSMUNIC ORDER BY codigo")};
}

DescritorRegistro descritorConselhomembro()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento de Membros do Conselho Municipal");
    d.cadeia = &core::TDM::CdsMembro;
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{kConselho, T::Inteiro, QStringLiteral("Código do Conselho Municipal")},
        C{QStringLiteral("NUMDOCUMENTO"), T::Texto, QStringLiteral("Documento ( 00000000000/AAAA)")},
        C{kServidor,
          T::Combo,
          QStringLiteral("Servidor/Não Servidor"),
          {},
          false,
          false,
          {QStringLiteral("SERVIDOR"), QStringLiteral("NÃO SERVIDOR")},
          true},
        C{kCpf, T::Texto, QStringLiteral("Matrícula/CPF")},
        C{QStringLiteral("NOME"), T::Texto, QStringLiteral("Nome")},
        C{QStringLiteral("TIPO_MEMBRO"),
          T::Combo,
          QStringLiteral("Tipo de Membro"),
          {},
          false,
          false,
          {QStringLiteral("1-Membro Designado"), QStringLiteral("2-Membro Representante"),
           QStringLiteral("3-Presidente")}},
        C{QStringLiteral("DATAVIGENCIA"), T::Data, QStringLiteral("Data Vigência")},
        C{QStringLiteral("ENDERECO"), T::Texto, QStringLiteral("Endereço")},
        C{QStringLiteral("TELEFONE"), T::Texto, QStringLiteral("Telefone")},
        C{QStringLiteral("EMAIL"), T::Texto, QStringLiteral("E-mail")},
        C{QStringLiteral("REPRESENTATIVIDADE"), T::Texto, QStringLiteral("Representatividade")},
        C{QStringLiteral("TIPODOCUMENTO"),
          T::Combo,
          QStringLiteral("Tipo Documento"),
          {},
          false,
          false,
          {QStringLiteral("1-Decreto"), QStringLiteral("2-Portaria"), QStringLiteral("3- Ata de Reunião")}},
        C{QStringLiteral("DATADOCUMENTO"), T::Data, QStringLiteral("Data Documento")},
        C{QStringLiteral("DATACADASTRO"), T::Data, QStringLiteral("Data de Cadastro")},
    };
    // True only for the exact combo text "NÃO SERVIDOR". An empty combo is treated like a server,
    // so neither check that uses it fires.
    auto naoServidor = [](FrmRegistro& f) { return f.texto(kServidor) == QStringLiteral("NÃO SERVIDOR"); };
    // The checks are listed in the order the fields are filled. A check built with condicao fires
    // when its lambda returns true.
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(kConselho, QStringLiteral("Campo Código do Conselho Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("NUMDOCUMENTO"), QStringLiteral("Campo Documento Obrigatório!!!")),
        Checagem::condicao([=](FrmRegistro& f) { return naoServidor(f) && semTexto(f.texto(kCpf)); },
                           QStringLiteral("Campo CPF Obrigatório!!!"), kCpf),
        Checagem::vazio(QStringLiteral("NOME"), QStringLiteral("Campo Nome Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("TIPO_MEMBRO"), QStringLiteral("Campo Tipo de Membro Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATAVIGENCIA"),
                       QStringLiteral("Campo Data de Vigência Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("REPRESENTATIVIDADE"),
                        QStringLiteral("Campo Representatividade Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("TIPODOCUMENTO"),
                        QStringLiteral("Campo Tipo de Documento Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATADOCUMENTO"),
                       QStringLiteral("Campo Data do Documento Obrigatório!!!")),
        Checagem::condicao(
            [=](FrmRegistro& f) {
                // The DESFOR lookup runs only for a non-server whose CPF has digits. A blank CPF
                // is reported by the earlier check instead.
                if (!naoServidor(f) || semTexto(f.texto(kCpf)))
                    return false;
                // Compared as shown: the persons' INSMF is kept masked.
                f.dm().abrirAux(f.dm().CdsAux, QStringLiteral("select codif from DESFOR where INSMF = ?"),
                                {db::Value(f.texto(kCpf))});
                // A missing person fires the check and shows an information dialog rather than the
                // usual message.
                const bool falta = f.dm().CdsAux.isEmpty();
                f.dm().CdsAux.close();
                return falta;
            },
            QStringLiteral("Pessoa Não Cadastrada !!!"), kCpf, TipoMensagem::InformacaoDialogo),
    };
    // New records start with "1" stored in SERVIDOR.
    d.presets = [](FrmRegistro& f) { f.cds().setValue(kServidor, db::Value(QStringLiteral("1"))); };
    d.consultas = {consultaConselho()};
    d.mensagens = Mensagens::daFamilia(Familia::A);
    // Starts from family A's messages and replaces only the save-error text.
    d.mensagens->erroGravar = QStringLiteral("Erro ao Gravar o Registro!!!");
    d.colunas = {{QStringLiteral("EMPRESA"), QStringLiteral("Emp.")},
                 {kConselho, QStringLiteral("Conselho")},
                 {QStringLiteral("NUMDOCUMENTO"), QStringLiteral("Documento")},
                 {kCpf, QStringLiteral("Matrícula / CPF")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome")},
                 {QStringLiteral("TIPO_MEMBRO"), QStringLiteral("Tipo do Membro")},
                 {QStringLiteral("DATAVIGENCIA"), QStringLiteral("Data de Vigência")},
                 {QStringLiteral("REPRESENTATIVIDADE"), QStringLiteral("Representatividade")},
                 {QStringLiteral("TIPODOCUMENTO"), QStringLiteral("Tipo de Documento")},
                 {QStringLiteral("DATADOCUMENTO"), QStringLiteral("Data do Documento")}};
    return d;
}

FrmConselhomembro::FrmConselhomembro(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorConselhomembro(), parent)
{
    // A council code longer than two characters cannot be typed.
    auto* conselho = qobject_cast<QLineEdit*>(campo(kConselho));
    conselho->setMaxLength(2);
    m_conselho = adicionarRotuloCampo(kConselho, QStringLiteral("LabConselho"));
    // Every keystroke in the council code runs resumoConselho, and so a query, once the entity is
    // filled and the code is numeric.
    connect(conselho, &QLineEdit::textChanged, this, [this] {
        m_conselho->setText(resumoConselho(this->dm(), texto(QStringLiteral("EMPRESA")), texto(kConselho)));
    });
    // Only a user choice in the combo fires activated, so a record being loaded updates the CPF
    // field through camposCarregados instead.
    connect(qobject_cast<QComboBox*>(campo(kServidor)), &QComboBox::activated, this,
            [this] { saidaServidor(); });
    auto* documento = qobject_cast<QLineEdit*>(campo(QStringLiteral("NUMDOCUMENTO")));
    documento->setToolTip(QStringLiteral("Exemplo formatação exigida: 00000000001/2019"));
    // Normalisation and CPF validation run only while a record is being edited, so leaving these
    // fields while just browsing never rewrites them or raises messages.
    connect(documento, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaDocumento();
    });
    connect(qobject_cast<QLineEdit*>(campo(kCpf)), &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaCpf();
    });
    campo(QStringLiteral("DATACADASTRO"))
        ->setToolTip(QStringLiteral("Data utilizada no critério para geração do APLIC"));
    adicionarBotaoCampo(kCpf, QStringLiteral("LocPessoa"), QStringLiteral("..."),
                        [this] { localizarPessoa(); });
    // The default person search. The field is public and may be replaced by another function with
    // the same signature.
    escolherPessoa = [this](const QString& tipo) -> std::optional<QMap<QString, QString>> {
        core::TFrmPesquisar pesquisa(this->dm(), this);
        if (tipo == u"1") {
            pesquisa.LabTitulo()->setText(QStringLiteral("Pesquisar Servidor "));
            pesquisa.VarPesqSQL = QStringLiteral(
                "select d.NOME, d.MATRICULA, d.insmf as CPF, d.ender as ENDERECO, d.email_pessoal as EMAIL,"
                " coalesce(d.telef,d.celular) as TELEFONE from desfor d where codtip = '02' ORDER BY 1");
        } else {
            pesquisa.LabTitulo()->setText(QStringLiteral("Pesquisar Não Servidor "));
            // The non-server query selects no MATRICULA column. Both queries read persons of
            // codtip '02'.
            pesquisa.VarPesqSQL = QStringLiteral(
                "select d.NOME, d.insmf as CPF, d.ender as ENDERECO, d.email_pessoal as EMAIL,"
                " coalesce(d.telef,d.celular) as TELEFONE from desfor d where codtip = '02' ORDER BY 1");
        }
        // A cancelled dialog, or a search with no active or non-empty result, returns nothing.
        if (pesquisa.exec() != QDialog::Accepted || !pesquisa.CdsPesquisa.isActive() ||
            pesquisa.CdsPesquisa.isEmpty())
            return std::nullopt;
        QMap<QString, QString> linha;
        // Copies only the columns the result has, so a non-server row has no MATRICULA key.
        for (const char* c : {"NOME", "MATRICULA", "CPF", "ENDERECO", "EMAIL", "TELEFONE"}) {
            const QString coluna = QString::fromLatin1(c);
            if (pesquisa.CdsPesquisa.fieldIndex(coluna) >= 0)
                linha[coluna] = pesquisa.CdsPesquisa.value(coluna).toString();
        }
        return linha;
    };
}

QString FrmConselhomembro::servidor() const
{
    const QString t = texto(kServidor);
    // Maps the combo text to "1" for a server or "2" for a non-server. Any other text, including
    // an empty combo, gives "".
    return t == u"SERVIDOR" ? QStringLiteral("1") : t == u"NÃO SERVIDOR" ? QStringLiteral("2") : QString();
}

void FrmConselhomembro::saidaServidor()
{
    auto* cpf = qobject_cast<QLineEdit*>(campo(kCpf));
    // Any value other than "1", including an empty combo, gets the CPF caption and mask.
    if (servidor() == u"1") {
        legenda(kCpf)->setText(QStringLiteral("Matricula"));
        cpf->setInputMask({});
    } else {
        legenda(kCpf)->setText(QStringLiteral("CPF"));
        cpf->setInputMask(kMascaraCpf);
    }
}

void FrmConselhomembro::saidaDocumento()
{
    setTexto(QStringLiteral("NUMDOCUMENTO"), normalizarDocumento(texto(QStringLiteral("NUMDOCUMENTO"))));
}

void FrmConselhomembro::saidaCpf()
{
    const QString t = texto(kCpf).trimmed();
    // Only non-servers are validated. Blank input and the all-zero "00000000000" pass without a
    // message.
    if (servidor() != u"2" || semTexto(t) || core::OnlyDigit(t) == QStringLiteral("00000000000"))
        return;
    // For example, "123.456.789-0_" has ten digits and is rejected. The message is shown, focus
    // goes back to the field and the mask is set again.
    if (!controls::cpfValid(t) || core::OnlyDigit(t).size() != 11) {
        mostrar(TipoMensagem::Simples, QStringLiteral("CPF Inválido!!!"));
        focar(kCpf);
        qobject_cast<QLineEdit*>(campo(kCpf))->setInputMask(kMascaraCpf);
    }
}

void FrmConselhomembro::localizarPessoa()
{
    const QString tipo = servidor();
    // Does nothing until the server combo has a value.
    if (tipo.isEmpty() || !escolherPessoa)
        return;
    // The name is cleared first, so a cancelled search leaves it empty.
    setTexto(QStringLiteral("NOME"), {});
    if (const auto linha = escolherPessoa(tipo)) {
        // A server's matrícula, or a non-server's CPF, goes into the same CPF field.
        setTexto(kCpf, tipo == u"1" ? linha->value(QStringLiteral("MATRICULA"))
                                    : linha->value(QStringLiteral("CPF")));
        setTexto(QStringLiteral("NOME"), linha->value(QStringLiteral("NOME")));
        // Address, telephone and e-mail are filled only for servers.
        if (tipo == u"1")
            for (const char* c : {"ENDERECO", "TELEFONE", "EMAIL"})
                setTexto(QString::fromLatin1(c), linha->value(QString::fromLatin1(c)));
    }
    focar(kCpf);
}

void FrmConselhomembro::camposCarregados()
{
    // Skips any call made while the label does not exist yet.
    if (!m_conselho)
        return;
    m_conselho->setText(resumoConselho(dm(), texto(QStringLiteral("EMPRESA")), texto(kConselho)));
    // Brings the CPF caption and mask in line with the loaded record's server flag.
    saidaServidor();
}

} // namespace registers
