/*
 * The manual law register (VUVAD_LEI through TDM.CdsLei, family A). It holds the register's
 * descriptor with its fields, required checks and columns; a lookup and check that a law number
 * and year exist; and an import that copies law numbers from four other tables into CdsLei. The
 * form normalises the number and year on field exit and checks the altered law's year. It wires
 * the Importar button, the limit picker and the attach and view buttons for the court's digital
 * file. preparar fills the nature list from NATUREZA_LEI.XML only when a court folder is set.
 */
#include "registers/FrmLeiManual.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/AjusteTela.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "core/ULocalizar.h"
#include "registers/Anexos.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Each branch tags its rows with FONTE 1 to 4 (PPA_CADASTRO, CADDECRETO, PARAMORC, TABUNIDADE) and
// takes EMPRESA from the first CADCLI row. UNION ALL keeps repeats across sources; importarLeis
// skips them by number and year.
const QString kSqlImportacao = QStringLiteral(
    "SELECT DISTINCT (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI) AS EMPRESA, CAST(LEI AS VARCHAR(20)) AS LEI,"
    " COALESCE(DTAPROV, DTLEI) AS DATA, 1 AS FONTE FROM PPA_CADASTRO WHERE LEI <> ''"
    " UNION ALL"
    " SELECT DISTINCT (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI), CAST(LEI AS VARCHAR(20)), DTLEI, 2"
    " FROM CADDECRETO WHERE DTLEI IS NOT NULL"
    " UNION ALL"
    " SELECT DISTINCT (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI), CAST(LEI AS VARCHAR(20)), DTLEI, 3"
    " FROM PARAMORC"
    " UNION ALL"
    " SELECT DISTINCT (SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI), CAST(LEI_NUMERO AS VARCHAR(20)), DT_LEI, 4"
    " FROM TABUNIDADE WHERE LEI_NUMERO IS NOT NULL AND DT_LEI IS NOT NULL");

// Besides being non-empty and unchanged by core::OnlyDigit, the text may have at most 9 digits, so
// toInt cannot overflow: 999999999 fits an int.
bool soDigitos(const QString& t)
{
    return !t.isEmpty() && core::OnlyDigit(t) == t && t.size() <= 9;
}

// The law number of an import row: the planning sources keep the part before a "/"; only a
// text of digits is a number (anything else is skipped instead of failing the whole import).
std::optional<int> numeroImportado(const QString& lei, int fonte)
{
    // Example: "123/2020" from source 1 or 3 becomes "123", which gives 123. The same text from
    // source 2 keeps the "/" and is skipped. " 0045 " gives 45.
    QString t = lei.trimmed();
    if ((fonte == 1 || fonte == 3) && t.contains(u'/'))
        t = t.left(t.indexOf(u'/')).trimmed();
    if (!soDigitos(t))
        return std::nullopt;
    return t.toInt();
}

} // namespace

// The entity is given on insert and fixed on alter, where the focus starts on the registration
// date.
DescritorRegistro descritorLeiManual()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento Manual de Leis");
    d.cadeia = &core::TDM::CdsLei;
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.entidadeFixaAoAlterar = true;
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("DATACADASTRO");
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("LEI_NUMERO"), T::Inteiro, QStringLiteral("Lei")},
        C{QStringLiteral("lei_ano"), T::Inteiro, QStringLiteral("Ano Lei")},
        C{QStringLiteral("ESFERA"),
          T::Combo,
          QStringLiteral("Esfera"),
          {},
          false,
          false,
          {QStringLiteral("1-Federal"), QStringLiteral("2-Estadual"), QStringLiteral("3-Municipal")}},
        C{QStringLiteral("NATUREZA"), T::Combo, QStringLiteral("Natureza")},
        C{QStringLiteral("DATAAPROVACAO"), T::Data, QStringLiteral("Dt da Lei/Aprovação")},
        C{QStringLiteral("LEI_ALTERA"),
          T::Combo,
          QStringLiteral("Altera Lei"),
          {},
          false,
          false,
          {QStringLiteral("S"), QStringLiteral("N")}},
        C{QStringLiteral("LEI_NUMEROALT"), T::Inteiro, QStringLiteral("Lei Alterada")},
        C{QStringLiteral("lei_anoalt"), T::Inteiro, QStringLiteral("Lei Ano Alt.")},
        C{QStringLiteral("LEI_TIPOALTERA"),
          T::Combo,
          QStringLiteral("Tipo Alteração"),
          {},
          false,
          false,
          {QStringLiteral("1-Revogada"), QStringLiteral("2-Alterada")}},
        C{QStringLiteral("LEI_DATAPUBLICACAO"), T::Data, QStringLiteral("Data de Publicação")},
        C{QStringLiteral("LEI_VEICCOMUNICACAO"), T::Texto, QStringLiteral("Local de Publicação")},
        C{QStringLiteral("DATACADASTRO"), T::Data, QStringLiteral("Data do Cadastro")},
        C{QStringLiteral("LIMLIC_COD"), T::Texto,
          QStringLiteral("Limites de Licitação para Lei Específica do município ou à Lei 8.666/93")},
        C{QStringLiteral("NOME_ARQDIGITAL_TCE"), T::Texto,
          QStringLiteral("Nome do Arquivo para o TCE ( Exemplo: \"LEI_AAAAMM_99999.PDF\" )")},
    };
    // Builds, from a field name, a predicate that is true when that field's trimmed text is empty;
    // the name is captured as a QString.
    auto vazio = [](const char* campo) {
        return [c = QString::fromLatin1(campo)](FrmRegistro& f) { return f.texto(c).trimmed().isEmpty(); };
    };
    // An exact "S" only; any other text, empty included, means the law alters none.
    auto alteraS = [](FrmRegistro& f) { return f.texto(QStringLiteral("LEI_ALTERA")) == u"S"; };
    d.checagens = {
        Checagem::data(QStringLiteral("DATACADASTRO"),
                       QStringLiteral("Campo Data de Cadastro Obrigatório !!! ( Registro no Sistema )")),
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("LEI_NUMERO"), QStringLiteral("Campo Lei Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("lei_ano"), QStringLiteral("Campo Ano da Lei Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("ESFERA"), QStringLiteral("Campo Esfera Obrigatório!!!")),
        Checagem::condicao(
            [](FrmRegistro& f) {
                // Only the municipal sphere ("3-Municipal", the text starting with '3') requires
                // the publication place.
                return f.texto(QStringLiteral("ESFERA")).startsWith(u'3') &&
                       f.texto(QStringLiteral("LEI_VEICCOMUNICACAO")).trimmed().isEmpty();
            },
            QStringLiteral("Local de Publicação Obrigatório!!!"), QStringLiteral("LEI_VEICCOMUNICACAO")),
        Checagem::vazio(QStringLiteral("NATUREZA"), QStringLiteral("Campo Natureza Obrigatório!!!")),
        Checagem::data(QStringLiteral("LEI_DATAPUBLICACAO"),
                       QStringLiteral("Campo Data de Aprovação Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("LEI_ALTERA"), QStringLiteral("Campo Altera Lei Obrigatório!!!")),
        Checagem::condicao([=](FrmRegistro& f) { return alteraS(f) && vazio("LEI_NUMEROALT")(f); },
                           QStringLiteral("Campo Lei Alterada Obrigatório!!!"),
                           QStringLiteral("LEI_NUMEROALT")),
        Checagem::condicao([=](FrmRegistro& f) { return alteraS(f) && vazio("lei_anoalt")(f); },
                           QStringLiteral("Campo Ano da Lei Alterada Obrigatório!!!"),
                           QStringLiteral("lei_anoalt")),
        Checagem::condicao([=](FrmRegistro& f) { return alteraS(f) && vazio("LEI_TIPOALTERA")(f); },
                           QStringLiteral("Campo Tipo de Alteração Obrigatório!!!"),
                           QStringLiteral("LEI_TIPOALTERA")),
    };
    // The family A messages, with only the save error replaced.
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.mensagens->erroGravar = QStringLiteral("Erro ao Gravar o Registro!!!");
    d.botoesExtras = {QStringLiteral("Importar")};
    d.colunas = {{QStringLiteral("EMPRESA"), {}},
                 {QStringLiteral("LEI_NUMERO"), QStringLiteral("LEI Nº")},
                 {QStringLiteral("lei_ano"), QStringLiteral("ANO LEI")},
                 {QStringLiteral("ESFERA"), {}},
                 {QStringLiteral("NATUREZA"), {}},
                 {QStringLiteral("DATAAPROVACAO"), {}},
                 {QStringLiteral("LEI_ALTERA"), {}},
                 {QStringLiteral("LEI_NUMEROALT"), {}},
                 {QStringLiteral("lei_anoalt"), QStringLiteral("ANO LEI ALT.")},
                 {QStringLiteral("LEI_TIPOALTERA"), {}}};
    return d;
}

// Each item is the code zero-padded to two digits, a dash and the first 27 characters of the
// description, e.g. code 5 gives "05-…". Items are then sorted as text, which the padding keeps in
// code order.
QStringList naturezasLei(const data::ClientDataSet& tabela)
{
    QStringList itens;
    data::ClientDataSet t = tabela;
    for (t.first(); !t.eof(); t.next())
        itens << core::StrZero1(t.value(QStringLiteral("NLEI_CODIGO")).toString(), 2) + QStringLiteral("-") +
                     t.value(QStringLiteral("NLEI_DESCRICAO")).toString().left(27);
    itens.sort();
    return itens;
}

QString saidaNumeroLei(const QString& texto)
{
    return core::Peganumero(texto);
}

QString saidaAnoLei(const QString& texto)
{
    return core::STRZERO(texto, 4);
}

// Empty or non-digit input is false without querying. Otherwise CdsAux is reopened with the lookup
// and left holding its result, replacing whatever it held before.
bool leiExiste(core::TDM& dm, const QString& numero, const QString& ano)
{
    const QString n = numero.trimmed();
    const QString a = ano.trimmed();
    if (!soDigitos(n) || !soDigitos(a))
        return false;
    dm.abrirAux(dm.CdsAux,
                QStringLiteral("Select LEI_NUMERO from VUVAD_LEI where LEI_Numero = ? and lei_ano = ?"),
                {db::Value(n.toInt()), db::Value(a.toInt())});
    return !dm.CdsAux.isEmpty();
}

// The condition is true, and the error dialog shown against the number column, when the number and
// year pair in the two given columns is not found in VUVAD_LEI.
Checagem checagemLei(const QString& colunaNumero, const QString& colunaAno)
{
    return Checagem::condicao(
        [colunaNumero, colunaAno](FrmRegistro& f) {
            return !leiExiste(f.dm(), f.texto(colunaNumero), f.texto(colunaAno));
        },
        QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"), colunaNumero,
        TipoMensagem::ErroDialogo);
}

// Returns the number of laws added: 0 when the sources are empty, or -1 when the save fails. A
// successful save shows the success message even when every row was a repeat.
int importarLeis(core::TDM& dm)
{
    dm.abrirAux(dm.CdsAux, kSqlImportacao);
    if (dm.CdsAux.isEmpty()) {
        mostrar(TipoMensagem::InformacaoCaixa, QStringLiteral("Não há registros para importar!!!"));
        return 0;
    }
    data::ClientDataSet& leis = dm.CdsLei;
    // CdsLei must be open so findRecord sees the laws already registered.
    if (!leis.isActive())
        dm.abrirCadeia(leis);
    int novas = 0;
    for (dm.CdsAux.first(); !dm.CdsAux.eof(); dm.CdsAux.next()) {
        const std::optional<int> numero =
            numeroImportado(dm.CdsAux.value(QStringLiteral("LEI")).toString(),
                            int(dm.CdsAux.value(QStringLiteral("FONTE")).toInt()));
        // Rows whose law text is not a number are skipped rather than failing the import.
        if (!numero)
            continue;
        const db::Value data = dm.CdsAux.value(QStringLiteral("DATA"));
        // A null date leaves both the year and DATAAPROVACAO null; e.g. 2021-03-15 gives year
        // 2021.
        const db::Value ano = data.isNull() ? db::Value() : db::Value(data.toDate().year());
        // Rows appended and posted earlier in this loop are in the dataset too, so a law repeated
        // across sources is added once.
        if (leis.findRecord({QStringLiteral("LEI_NUMERO"), QStringLiteral("lei_ano")},
                            {db::Value(*numero), ano}))
            continue;
        leis.append();
        leis.setValue(QStringLiteral("LEI_NUMERO"), db::Value(*numero));
        leis.setValue(QStringLiteral("lei_ano"), ano);
        leis.setValue(QStringLiteral("EMPRESA"), dm.CdsAux.value(QStringLiteral("EMPRESA")));
        // Imported laws take fixed defaults: municipal sphere, nature "5-Outros", altering no law.
        leis.setValue(QStringLiteral("ESFERA"), db::Value(QStringLiteral("3-Municipal")));
        leis.setValue(QStringLiteral("NATUREZA"), db::Value(QStringLiteral("5-Outros")));
        leis.setValue(QStringLiteral("LEI_ALTERA"), db::Value(QStringLiteral("N")));
        if (!data.isNull())
            leis.setValue(QStringLiteral("DATAAPROVACAO"), data);
        leis.post();
        ++novas;
    }
    // One save for all new rows; a non-zero result discards every pending change in CdsLei, so the
    // import adds all its rows or none.
    if (dm.salvar(leis) != 0) {
        leis.cancelUpdates();
        mostrar(TipoMensagem::ErroDialogo, QStringLiteral("Erro ao Efetuar a Importação!!!"));
        return -1;
    }
    mostrar(TipoMensagem::InformacaoCaixa, QStringLiteral("Importação Efetuada com Sucesso!!!"));
    return novas;
}

FrmLeiManual::FrmLeiManual(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorLeiManual(), parent)
{
    auto* numero = qobject_cast<QLineEdit*>(campo(QStringLiteral("LEI_NUMERO")));
    // The typed number and years are normalised when their field is left.
    connect(numero, &QLineEdit::editingFinished, this,
            [this, numero] { numero->setText(saidaNumeroLei(numero->text())); });
    auto* ano = qobject_cast<QLineEdit*>(campo(QStringLiteral("lei_ano")));
    connect(ano, &QLineEdit::editingFinished, this, [ano] { ano->setText(saidaAnoLei(ano->text())); });
    auto* anoAlt = qobject_cast<QLineEdit*>(campo(QStringLiteral("lei_anoalt")));
    // The altered law's year is checked against the register as soon as it is typed.
    connect(anoAlt, &QLineEdit::editingFinished, this, [this] { saidaAnoAlterado(); });
    connect(botao(QStringLiteral("Importar")), &QPushButton::clicked, this, [this] { importar(); });
    adicionarBotaoCampo(QStringLiteral("LIMLIC_COD"), QStringLiteral("LocLimite"), QStringLiteral("..."),
                        [this] { localizarLimite(); });
    adicionarBotaoCampo(QStringLiteral("NOME_ARQDIGITAL_TCE"), QStringLiteral("BtnAnexar"),
                        QStringLiteral("Anexar"), [this] {
                            // A chosen path is remembered as the next dialog's start. A cancelled
                            // dialog returns an empty text, which anexar ignores.
                            const QString escolhido = escolherArquivoAnexo(this, m_arquivoEscolhido);
                            if (!escolhido.isEmpty())
                                m_arquivoEscolhido = escolhido;
                            anexar(escolhido);
                        });
    adicionarBotaoCampo(QStringLiteral("NOME_ARQDIGITAL_TCE"), QStringLiteral("BtnVisualizar"),
                        QStringLiteral("Visualizar"), [this] { visualizar(); });
    // The name the court's file takes shows whole beside its buttons.
    core::larguraParaTexto(*qobject_cast<QLineEdit*>(campo(QStringLiteral("NOME_ARQDIGITAL_TCE"))),
                           QStringLiteral("LEI_AAAAMM_99999.PDF"));
}

void FrmLeiManual::anexar(const QString& arquivo)
{
    // A cancelled file dialog ends the attach.
    if (arquivo.isEmpty())
        return;
    QWidget* nome = campo(QStringLiteral("NOME_ARQDIGITAL_TCE"));
    // A disabled field means the section is not being edited, so nothing is attached.
    if (!nome->isEnabled())
        return;
    focar(QStringLiteral("NOME_ARQDIGITAL_TCE"));
    // A law keeps the court name it already has.
    if (!texto(QStringLiteral("NOME_ARQDIGITAL_TCE")).isEmpty() &&
        !cds().isNull(QStringLiteral("NOME_ARQDIGITAL_TCE")))
        return;
    // The month comes from characters 3 and 4 of the approval date's text, e.g. "15/03/2021" gives
    // "03". The name is built from the "LEI_" prefix, the year, that month and the number.
    const QString tce =
        nomeArquivoTce(QStringLiteral("LEI_"), texto(QStringLiteral("lei_ano")),
                       texto(QStringLiteral("DATAAPROVACAO")).mid(3, 2), texto(QStringLiteral("LEI_NUMERO")));
    setTexto(QStringLiteral("NOME_ARQDIGITAL_TCE"), tce);
    anexarArquivo(cds(), arquivo, tce);
}

QString FrmLeiManual::visualizar()
{
    return visualizarAnexo(cds(), pastaVisualizacao(), abrirVisualizador);
}

void FrmLeiManual::preparar()
{
    // Without a court folder the nature list keeps whatever it had.
    if (pastaTribunal.isEmpty())
        return;
    auto* combo = qobject_cast<QComboBox*>(campo(QStringLiteral("NATUREZA")));
    combo->clear();
    // Without the court table the list stays empty; the laws are still listed and edited.
    comTabelaTribunal([this, combo] {
        // The court table is read into CDSXML and closed once the items are copied.
        dm().CDSXML = core::lerTabelaTribunal(pastaTribunal, QStringLiteral("NATUREZA_LEI.XML"));
        combo->addItems(naturezasLei(dm().CDSXML));
        dm().CDSXML.close();
    });
    // No nature is preselected, so the required check applies until one is picked.
    combo->setCurrentIndex(-1);
}

void FrmLeiManual::saidaAnoAlterado()
{
    // An empty year is not checked; the required check on save covers it when the law alters
    // another.
    if (texto(QStringLiteral("lei_anoalt")).trimmed().isEmpty())
        return;
    // When the number and year are not found, the year is cleared and the focus is sent back to
    // the number.
    if (!leiExiste(dm(), texto(QStringLiteral("LEI_NUMEROALT")), texto(QStringLiteral("lei_anoalt")))) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Nº e Ano da Lei não encontrado!"));
        setTexto(QStringLiteral("lei_anoalt"), {});
        focar(QStringLiteral("LEI_NUMEROALT"));
    }
}

void FrmLeiManual::localizarLimite()
{
    core::TFrmLocLimite picker(dm(), this);
    picker.abrir();
    // A code is taken only when the picker is accepted with a row; the focus returns to the field
    // either way.
    if (picker.exec() == QDialog::Accepted && !picker.CdsLocLimite().isEmpty())
        setTexto(QStringLiteral("LIMLIC_COD"), picker.CdsLocLimite().value(QStringLiteral("COD")).toString());
    focar(QStringLiteral("LIMLIC_COD"));
}

void FrmLeiManual::importar()
{
    importarLeis(dm());
    // The form is read again whatever the import returned, so added laws appear in the list.
    FormShow();
}

} // namespace registers
