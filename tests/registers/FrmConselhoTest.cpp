/*
 * Tests the council, council-member and meeting forms on the responsible-persons fixture, together
 * with the free functions for council codes, member documents and the program's register list.
 * Helper methods open a form, start a new record and fill its fields as text, in the form each
 * widget takes them. Tests then call confirmar and read the stored rows back through valor.
 * Dialogs that choose a law or a person are replaced by lambdas, and queued answers stand in for
 * Yes/No questions, so every path runs without user input.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BaseResponsaveis.h"
#include "HarnessRegistro.h"
#include "port/MessageService.h"
#include "registers/FrmConselho.h"
#include "registers/FrmConselhoReuniao.h"
#include "registers/FrmConselhomembro.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

class Conselhos : public registrostest::BaseResponsaveis {
protected:
    // pastaTribunal is set before FormShow so that the form can find the court tables. List fields
    // take the item text, such as "01-Fiscal". The law number and year come from the caller, so a
    // test can give a law that exists or one that does not.
    void novoConselho(FrmConselho& f, const QString& lei, const QString& ano)
    {
        f.pastaTribunal = pastaTribunal();
        f.FormShow();
        f.incluir();
        f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        f.setTexto(QStringLiteral("TIPO_CONSELHO"), QStringLiteral("02"));
        f.setTexto(QStringLiteral("NATUREZA"), QStringLiteral("01-Fiscal"));
        f.setTexto(QStringLiteral("DATAINICIO"), QStringLiteral("01/02/2019"));
        f.setTexto(QStringLiteral("LEI_NUMERO"), lei);
        f.setTexto(QStringLiteral("ANOLEI"), ano);
    }

    // Fills a member of council 1 with a document already in padded form. SERVIDOR is left at its
    // default, which the member tests read as "SERVIDOR".
    void novoMembro(FrmConselhomembro& f)
    {
        f.FormShow();
        f.incluir();
        f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        f.setTexto(QStringLiteral("COD_CONSELHO"), QStringLiteral("1"));
        f.setTexto(QStringLiteral("NUMDOCUMENTO"), QStringLiteral("00000000045/2018"));
        f.setTexto(QStringLiteral("NOME"), QStringLiteral("LUCIA CIDADA"));
        f.setTexto(QStringLiteral("TIPO_MEMBRO"), QStringLiteral("3-Presidente"));
        f.setTexto(QStringLiteral("DATAVIGENCIA"), QStringLiteral("01/01/2019"));
        f.setTexto(QStringLiteral("REPRESENTATIVIDADE"), QStringLiteral("SOCIEDADE"));
        f.setTexto(QStringLiteral("TIPODOCUMENTO"), QStringLiteral("1-Decreto"));
        f.setTexto(QStringLiteral("DATADOCUMENTO"), QStringLiteral("02/01/2019"));
    }
};

// The new council's code is one more than the highest code found across councils, members and
// meetings.
TEST_F(Conselhos, NewCodeIsAboveEveryCouncilMemberAndMeetingCode)
{
    port::RecordingMessageService msgs;
    {
        FrmConselho f(*m_dm);
        novoConselho(f, QStringLiteral("45"), QStringLiteral("2018")); // a law of entity 2 passes
        ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    }
    // The seeded data brings the highest code to 7, so the new council gets 8.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(CODIGO) FROM VUVAD_CONSMUNIC WHERE EMPRESA = 1")),
              QStringLiteral("8"));

    // Rows a deleted council left behind keep their code out of reach.
    executarSql(QStringLiteral(
        "INSERT INTO VUVAD_CONSREUNIAO (EMPRESA, COD_CONSELHO, DATAREUNIAO) VALUES (1, 12, '2019-01-01')"));
    executarSql(QStringLiteral(
        "INSERT INTO VUVAD_CONSMEMBRO (EMPRESA, COD_CONSELHO, NUMDOCUMENTO, CPF) VALUES (1, 10, 'X', '1')"));
    // The highest code across the three tables is now 12 (the meeting), above council 8 and member
    // 10, so the next code is 13.
    EXPECT_EQ(proximoCodigoConselho(*m_dm), 13);

    // An altered council keeps its code and its law is checked again.
    FrmConselho f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    // locate only moves the row; carregarCampos copies it into the fields before alterar.
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(8)));
    f.carregarCampos();
    f.alterar();
    f.setTexto(QStringLiteral("ANOLEI"), QStringLiteral("2017"));
    msgs.clear();
    // The law check runs again on alteration: law 45 of 2017 is not registered. The result is one
    // error-icon message, and focus goes back to the law number.
    EXPECT_FALSE(f.confirmar());
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().text,
              QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"));
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Error);
    EXPECT_EQ(f.campoFocado(), QStringLiteral("LEI_NUMERO"));
    f.setTexto(QStringLiteral("ANOLEI"), QStringLiteral("2018"));
    EXPECT_TRUE(f.confirmar());
    // The altered council keeps code 8 and no second row is added.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_CONSMUNIC WHERE CODIGO = 8")),
              QStringLiteral("1"));
}

// Deleting council 4 removes only its row; its meeting is not cascaded.
TEST_F(Conselhos, DeletingACouncilLeavesMembersAndMeetings)
{
    executarSql(QStringLiteral(
        "INSERT INTO VUVAD_CONSREUNIAO (EMPRESA, COD_CONSELHO, DATAREUNIAO) VALUES (1, 4, '2019-01-01')"));
    port::RecordingMessageService msgs;
    FrmConselho f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(4)));
    // Answers the confirmation question that excluir asks before it deletes.
    msgs.queueAnswer(port::MsgButton::Yes);
    f.excluir();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_CONSMUNIC WHERE CODIGO = 4")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VUVAD_CONSREUNIAO WHERE COD_CONSELHO = 4")),
              QStringLiteral("1"));
}

// The type label is refreshed by carregarCampos from the current row, not by the locate call
// itself.
TEST_F(Conselhos, TypeLabelFollowsTheRowAndLawPickerFillsNumberAndYear)
{
    FrmConselho f(*m_dm);
    f.pastaTribunal = pastaTribunal();
    f.FormShow();
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(4)));
    f.carregarCampos();
    EXPECT_EQ(f.rotuloTipo()->text(), QStringLiteral("Educacao"));
    ASSERT_TRUE(f.cds().locate(QStringLiteral("CODIGO"), db::Value(7)));
    f.carregarCampos();
    EXPECT_EQ(f.rotuloTipo()->text(), QStringLiteral("Saude"));
    f.incluir();
    // The law picker returns a number and year pair; localizarLei writes both into their fields.
    f.escolherLeiConselho = [] {
        return std::optional(std::make_pair(QStringLiteral("45"), QStringLiteral("2018")));
    };
    f.localizarLei();
    EXPECT_EQ(f.texto(QStringLiteral("LEI_NUMERO")), QStringLiteral("45"));
    EXPECT_EQ(f.texto(QStringLiteral("ANOLEI")), QStringLiteral("2018"));
}

TEST_F(Conselhos, MemberDocumentIsNormalised)
{
    // The number is padded to 11 digits and the year to 4, with a slash between them. A bare value
    // is taken as the year: "123" gives number 0 and year 0123. A two-digit year is only
    // zero-padded, so "19" becomes 0019. A number longer than 11 digits is kept whole.
    const std::pair<const char*, const char*> casos[] = {{"45/2018", "00000000045/2018"},
                                                         {"123", "00000000000/0123"},
                                                         {"", "00000000000/0000"},
                                                         {"12/19", "00000000012/0019"},
                                                         {"123456789012/2019", "123456789012/2019"}};
    for (const auto& [digitado, normal] : casos)
        EXPECT_EQ(normalizarDocumento(QString::fromLatin1(digitado)), QString::fromLatin1(normal))
            << digitado;
}

// A server member is identified by registration number, so the CPF field is captioned "Matricula".
// Switching to non-server makes it a masked CPF field that must be filled, must pass the CPF check
// on exit, and must belong to a registered person before the save succeeds.
TEST_F(Conselhos, NonServerMemberNeedsARegisteredCpf)
{
    port::RecordingMessageService msgs;
    FrmConselhomembro f(*m_dm);
    novoMembro(f);
    EXPECT_EQ(f.texto(QStringLiteral("SERVIDOR")), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(f.legenda(QStringLiteral("CPF"))->text(), QStringLiteral("Matricula"));
    EXPECT_TRUE(
        f.rotuloConselho()->text().startsWith(QStringLiteral("Tipo Conselho: 01 - Natureza: 01-Fiscal")));

    f.setTexto(QStringLiteral("SERVIDOR"), QStringLiteral("NÃO SERVIDOR"));
    // The caption and input mask change only when saidaServidor runs; setting the text alone does
    // not switch them.
    f.saidaServidor();
    EXPECT_EQ(f.legenda(QStringLiteral("CPF"))->text(), QStringLiteral("CPF"));
    EXPECT_FALSE(qobject_cast<QLineEdit*>(f.campo(QStringLiteral("CPF")))->inputMask().isEmpty());
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Campo CPF Obrigatório!!!")});

    f.setTexto(QStringLiteral("CPF"), QStringLiteral("39053344705"));
    msgs.clear();
    // Leaving the field with a valid CPF shows nothing; the registration lookup happens only in
    // confirmar.
    f.saidaCpf();
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_FALSE(f.confirmar()); // a valid CPF that DESFOR lacks
    ASSERT_EQ(msgs.messages().size(), 1);
    // The unregistered person is reported with the information icon, not as an error.
    EXPECT_EQ(msgs.messages().front().text, QStringLiteral("Pessoa Não Cadastrada !!!"));
    EXPECT_EQ(msgs.messages().front().icon, port::MsgIcon::Information);

    f.setTexto(QStringLiteral("CPF"), QStringLiteral("11111111111"));
    msgs.clear();
    f.saidaCpf();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CPF Inválido!!!")});

    f.setTexto(QStringLiteral("CPF"), QStringLiteral("11144477735"));
    msgs.clear();
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // The CPF is stored with its mask, and the non-server flag is stored as "2".
    EXPECT_EQ(valor(QStringLiteral("SELECT CPF || '|' || SERVIDOR FROM VUVAD_CONSMEMBRO")),
              QStringLiteral("111.444.777-35|2"));
}

// The person picker is called with "1" for servers and "2" for non-servers. For a server, the
// MATRICULA value goes into the CPF field; the other returned fields fill the fields of the same
// name.
TEST_F(Conselhos, PersonPickerFillsByServerFlag)
{
    FrmConselhomembro f(*m_dm);
    novoMembro(f);
    QStringList tipos;
    f.escolherPessoa = [&](const QString& tipo) -> std::optional<QMap<QString, QString>> {
        tipos << tipo;
        return QMap<QString, QString>{{QStringLiteral("NOME"), QStringLiteral("CARLOS SERVIDOR")},
                                      {QStringLiteral("MATRICULA"), QStringLiteral("555")},
                                      {QStringLiteral("CPF"), QStringLiteral("529.982.247-25")},
                                      {QStringLiteral("ENDERECO"), QStringLiteral("RUA B")}};
    };
    f.localizarPessoa();
    EXPECT_EQ(f.texto(QStringLiteral("CPF")), QStringLiteral("555"));
    EXPECT_EQ(f.texto(QStringLiteral("ENDERECO")), QStringLiteral("RUA B"));
    f.escolherPessoa = [&](const QString& tipo) -> std::optional<QMap<QString, QString>> {
        tipos << tipo;
        // A cancelled picker returns nullopt, which tests that the form still clears the name.
        return std::nullopt;
    };
    f.setTexto(QStringLiteral("SERVIDOR"), QStringLiteral("NÃO SERVIDOR"));
    f.saidaServidor();
    f.localizarPessoa();
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(f.texto(QStringLiteral("NOME")).isEmpty()); // emptied before the search
}

// A sequence number of 0 counts as missing. The attachment's court name is built as RCMUNIC_ plus
// year and month of the meeting date plus the number padded to five digits, so 15/03/2019 and
// number 7 give RCMUNIC_201903_00007.PDF. The stored type comes from the file's extension.
TEST_F(Conselhos, MeetingNumberRequiredAndMinutesNamedByDateAndNumber)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ata.jpg"));
    // The length is given explicitly because the literal contains a NUL byte.
    const QByteArray bytes("\xff\xd8\xff\xe0 jpeg\x00 fim", 14);
    {
        QFile a(arquivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(bytes);
    }
    port::RecordingMessageService msgs;
    FrmConselhoReuniao f(*m_dm);
    f.FormShow();
    f.incluir();
    f.setTexto(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("COD_CONSELHO"), QStringLiteral("1"));
    f.setTexto(QStringLiteral("DATAREUNIAO"), QStringLiteral("15/03/2019"));
    f.setTexto(QStringLiteral("TIPOREUNIAO"), QStringLiteral("2-Ordinárias"));
    f.setTexto(QStringLiteral("NUMSEQUENCIAL"), QStringLiteral("0"));
    EXPECT_FALSE(f.confirmar());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Número sequencial da Reunião é Obrigatório!!!")});
    f.setTexto(QStringLiteral("NUMSEQUENCIAL"), QStringLiteral("7"));
    f.anexar(arquivo);
    EXPECT_EQ(f.texto(QStringLiteral("NOME_ARQDIGITAL_TCE")), QStringLiteral("RCMUNIC_201903_00007.PDF"));
    msgs.clear();
    ASSERT_TRUE(f.confirmar()) << msgs.texts().join(u'|').toStdString();
    // Showing the form again reloads it from the database, so the values checked below are the
    // stored ones.
    f.FormShow();
    ASSERT_EQ(f.cds().recordCount(), 1);
    EXPECT_EQ(f.cds().value(QStringLiteral("ARQDIGITAL")).toBytes(), bytes);
    // The type follows the attached file's extension, even though the court name always ends in
    // .PDF.
    EXPECT_EQ(f.cds().value(QStringLiteral("TPARQDIGITAL")).toString(), QStringLiteral("JPG"));
    EXPECT_EQ(f.cds().value(QStringLiteral("NOME_ARQDIGITAL_TCE")).toString(),
              QStringLiteral("RCMUNIC_201903_00007.PDF"));

    // A stored court name asks before it is made again: No keeps name and file.
    f.alterar();
    f.setTexto(QStringLiteral("NUMSEQUENCIAL"), QStringLiteral("8"));
    msgs.clear();
    // The No answer stops the attachment before the file is read; outro.pdf is never created.
    msgs.queueAnswer(port::MsgButton::No);
    f.anexar(dir.filePath(QStringLiteral("outro.pdf")));
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages().front().text,
              QStringLiteral(
                  "Atualizar Nome do Arquivo!\rJá existe um nome de arquivo definido! Refazer o processo ?"));
    EXPECT_EQ(f.texto(QStringLiteral("NOME_ARQDIGITAL_TCE")), QStringLiteral("RCMUNIC_201903_00007.PDF"));
    EXPECT_EQ(f.cds().value(QStringLiteral("ARQDIGITAL")).toBytes(), bytes);
}

// Runs each of the three forms through the shared register harness with a full set of field
// values. Then checks that the program's register list holds each council code once.
TEST_F(Conselhos, HarnessesPassAndTreeCodesOpenThem)
{
    {
        FrmConselho f(*m_dm);
        f.pastaTribunal = pastaTribunal();
        registrostest::rodarHarness(f,
                                    {{QStringLiteral("NOME_CONSELHO"), QStringLiteral("CONSELHO DE SAUDE")},
                                     {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                     {QStringLiteral("TIPO_CONSELHO"), QStringLiteral("01")},
                                     {QStringLiteral("NATUREZA"), QStringLiteral("04-Deliberativo")},
                                     {QStringLiteral("LEI_NUMERO"), QStringLiteral("45")},
                                     {QStringLiteral("ANOLEI"), QStringLiteral("2018")},
                                     {QStringLiteral("DATAINICIO"), QStringLiteral("01/03/2019")},
                                     {QStringLiteral("DATA_VIGENCIA"), QStringLiteral("02/03/2019")},
                                     {QStringLiteral("TELEFONE"), QStringLiteral("6533330000")},
                                     {QStringLiteral("CELULAR"), QStringLiteral("65999990000")},
                                     {QStringLiteral("EMAIL"), QStringLiteral("saude@x.br")}});
    }
    {
        FrmConselhomembro f(*m_dm);
        registrostest::rodarHarness(f, {{QStringLiteral("REPRESENTATIVIDADE"), QStringLiteral("USUARIOS")},
                                        {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                        {QStringLiteral("COD_CONSELHO"), QStringLiteral("1")},
                                        {QStringLiteral("NUMDOCUMENTO"), QStringLiteral("00000000045/2018")},
                                        {QStringLiteral("SERVIDOR"), QStringLiteral("SERVIDOR")},
                                        {QStringLiteral("CPF"), QStringLiteral("555")},
                                        {QStringLiteral("NOME"), QStringLiteral("CARLOS SERVIDOR")},
                                        {QStringLiteral("TIPO_MEMBRO"), QStringLiteral("1-Membro Designado")},
                                        {QStringLiteral("DATAVIGENCIA"), QStringLiteral("01/01/2019")},
                                        {QStringLiteral("ENDERECO"), QStringLiteral("RUA B")},
                                        {QStringLiteral("TELEFONE"), QStringLiteral("6533330000")},
                                        {QStringLiteral("EMAIL"), QStringLiteral("carlos@x.br")},
                                        {QStringLiteral("TIPODOCUMENTO"), QStringLiteral("2-Portaria")},
                                        {QStringLiteral("DATADOCUMENTO"), QStringLiteral("02/01/2019")},
                                        {QStringLiteral("DATACADASTRO"), QStringLiteral("03/01/2019")}});
    }
    {
        FrmConselhoReuniao f(*m_dm);
        registrostest::rodarHarness(
            f, {{QStringLiteral("LOCALREUNIAO"), QStringLiteral("SALA 1")},
                {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                {QStringLiteral("COD_CONSELHO"), QStringLiteral("7")},
                {QStringLiteral("DATAREUNIAO"), QStringLiteral("15/03/2019")},
                {QStringLiteral("HORAREUNIAO"), QStringLiteral("14:00")},
                {QStringLiteral("TIPOREUNIAO"), QStringLiteral("1-Extraordinária")},
                {QStringLiteral("NUMSEQUENCIAL"), QStringLiteral("3")},
                {QStringLiteral("NOME_ARQDIGITAL_TCE"), QStringLiteral("RCMUNIC_201903_00003.PDF")}});
    }
    // The list is built from the database; each council form's code must appear exactly once.
    const auto r = registrosDoPrograma(*m_dm, [] { return QString(); });
    for (const char* codigo : {"05.01", "05.02", "05.03"})
        EXPECT_EQ(r.count(QString::fromLatin1(codigo)), 1u) << codigo;
}

} // namespace
