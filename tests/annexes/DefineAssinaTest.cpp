// The signatories form over the signatories file of a test installation.

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ModuloAnexos.h"

#include "annexes/UDefineAssina.h"
#include "data/Packet.h"

using annexes::TFDefineAssina;

namespace {

// Fixture whose helpers open the signatories form for an entity code and count that entity's rows
// in the signatories file held by m_dm.
class DefineAssinaTest : public anexostest::ModuloAnexos {
protected:
    std::unique_ptr<TFDefineAssina> abrir(const QString& codigo)
    {
        auto f = std::make_unique<TFDefineAssina>(*m_dm);
        f->VarCodEMP = codigo;
        // Only after preparar has run does the form show the code, label and blocks that the tests
        // read; the code is assigned first because preparar works from it.
        f->preparar();
        return f;
    }
    int linhasDe(const QString& codigo)
    {
        // Reads the file from disk rather than from the form, so the count reflects only what
        // BtnConfirmaClick actually saved.
        data::ClientDataSet lido = data::loadPacket(m_dm->arquivoAssinaturas());
        int n = 0;
        for (lido.first(); !lido.eof(); lido.next())
            n += lido.value(QStringLiteral("COD_EMPRESA")).toString() == codigo;
        return n;
    }
};

TEST_F(DefineAssinaTest, RotuloECodigoNormalizado)
{
    // Each case is the code given, the code the form keeps, and the label shown. An empty code
    // becomes "0", and leading zeros are dropped, so "0002" becomes "2". An entity without a name
    // of its own is labelled Consolidado, as both "0" and "77" show.
    const std::vector<std::tuple<QString, QString, QString>> casos = {
        {QString(), QStringLiteral("0"), QStringLiteral(" Empresa: 0 - Consolidado. ")},
        {QStringLiteral("0002"), QStringLiteral("2"),
         QStringLiteral(" Empresa: 2 - CÂMARA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO")},
        {QStringLiteral("77"), QStringLiteral("77"), QStringLiteral(" Empresa: 77 - Consolidado. ")},
    };
    for (const auto& [dado, codigo, rotulo] : casos) {
        auto f = abrir(dado);
        EXPECT_EQ(f->VarCodEMP, codigo);
        EXPECT_EQ(f->LabEMP()->text(), rotulo);
    }
    // Merely opening the form leaves the signatories file on disk, even though nothing was
    // confirmed.
    EXPECT_TRUE(QFile::exists(m_dm->arquivoAssinaturas()));
}

TEST_F(DefineAssinaTest, ContadorVemDeCargoContadorEVazioRestauraOGuardado)
{
    auto f = abrir(QStringLiteral("2"));
    const auto& esq = f->bloco(QStringLiteral("ESQ"));
    esq.nome->setText(QStringLiteral("GUARDADO"));
    esq.cargo->setText(QStringLiteral("CARGO GUARDADO"));
    // The first save stores the typed name and position, and these are what the kind at index 0
    // brings back later.
    f->BtnConfirmaClick();
    EXPECT_EQ(m_mensagens.texts().last(), QStringLiteral("Salvo com Sucesso!"));

    // Choosing this kind fills the left block from the accountant data and leaves the centre block
    // empty.
    esq.tipo->setCurrentIndex(2); // "CONTADOR"
    EXPECT_EQ(esq.nome->text(), QStringLiteral("JOÃO DA CONCEIÇÃO"));
    EXPECT_EQ(esq.cargo->text(), QStringLiteral("CONTADORA DA CÂMARA"));
    EXPECT_EQ(esq.cpf->text(), QStringLiteral("111.444.777-35"));
    EXPECT_TRUE(f->bloco(QStringLiteral("CEN")).nome->text().isEmpty());

    // Going back to index 0 restores the saved values rather than clearing the fields that the
    // accountant kind overwrote.
    esq.tipo->setCurrentIndex(0);
    EXPECT_EQ(esq.nome->text(), QStringLiteral("GUARDADO"));
    EXPECT_EQ(esq.cargo->text(), QStringLiteral("CARGO GUARDADO"));
}

TEST_F(DefineAssinaTest, DoisConfirmarGuardamUmaLinhaPorEntidade)
{
    auto f = abrir(QStringLiteral("0012"));
    // Code "0012" is kept as "12", so both saves and the reopening below address the same row.
    f->bloco(QStringLiteral("DIR")).check->setChecked(false);
    f->BtnConfirmaClick();
    f->bloco(QStringLiteral("CEN")).nome->setText(QStringLiteral("SEGUNDO"));
    f->BtnConfirmaClick();
    // The second confirm updates the row that the first one wrote instead of appending a second
    // row.
    EXPECT_EQ(linhasDe(QStringLiteral("12")), 1);

    // Reopening proves that the unchecked right mark and the later name were both persisted, while
    // the untouched left mark stays checked.
    auto reaberto = abrir(QStringLiteral("12"));
    EXPECT_EQ(reaberto->bloco(QStringLiteral("CEN")).nome->text(), QStringLiteral("SEGUNDO"));
    EXPECT_FALSE(reaberto->bloco(QStringLiteral("DIR")).check->isChecked());
    EXPECT_TRUE(reaberto->bloco(QStringLiteral("ESQ")).check->isChecked());
}

TEST_F(DefineAssinaTest, ArquivoIlegivelAvisaENuncaESobrescrito)
{
    QFile arquivo(m_dm->arquivoAssinaturas());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Bytes that are not a packet, so loading the file fails.
    arquivo.write("isto nao e um pacote");
    arquivo.close();

    auto f = abrir(QStringLiteral("1"));
    // The read failure is reported while the form opens, before any click.
    ASSERT_FALSE(m_mensagens.messages().isEmpty());
    EXPECT_TRUE(m_mensagens.texts().first().startsWith(
        QStringLiteral("Não foi possível ler o arquivo de assinaturas")));
    f->bloco(QStringLiteral("ESQ")).nome->setText(QStringLiteral("NOVO"));
    // Confirming on top of an unreadable file must not report success, and it leaves the original
    // bytes in place, as the next checks show.
    f->BtnConfirmaClick();
    EXPECT_FALSE(m_mensagens.texts().contains(QStringLiteral("Salvo com Sucesso!")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("isto nao e um pacote"));
}

// The row of an entity in the signatories file, every field as "FIELD=value".
QStringList linhaDoArquivo(const QString& arquivo, const QString& codigo)
{
    data::ClientDataSet lido = data::loadPacket(arquivo);
    QStringList linha;
    // An entity without a row yields an empty list, so a comparison against an expected row fails
    // visibly instead of matching.
    if (!lido.locate(QStringLiteral("COD_EMPRESA"), codigo))
        return linha;
    for (int i = 0; i < lido.fieldCount(); ++i) {
        const db::Value v = lido.value(i);
        // Null fields are written as "<null>" so they can be told apart from empty text.
        linha << lido.field(i).name + u'=' + (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return linha;
}

// Writes the row of entity 1 as another program would, its fields set by `campos`, and answers
// it as read back.
QStringList linhaDeOutroPrograma(const QString& arquivo,
                                 const std::function<void(data::ClientDataSet&)>& campos)
{
    data::ClientDataSet lido = data::loadPacket(arquivo);
    // Removing any earlier row for entity 1 means each case starts from only the fields that
    // campos sets, and every other field reads back null.
    if (lido.locate(QStringLiteral("COD_EMPRESA"), QStringLiteral("1")))
        lido.remove();
    lido.append();
    lido.setValue(QStringLiteral("COD_EMPRESA"), QStringLiteral("1"));
    campos(lido);
    lido.post();
    // The change log is merged before saving, so the row is stored as plain data that a fresh
    // loadPacket reads back.
    lido.mergeChangeLog();
    data::savePacket(lido, arquivo, data::PacketFormat::Binary);
    return linhaDoArquivo(arquivo, QStringLiteral("1"));
}

// A file another program wrote, with kinds the lists lack (and texts in lower case): a save that
// only typed the centre's position keeps every other field as it was, the kinds included; the
// list shows the kind as stored.
TEST_F(DefineAssinaTest, AKindTheListLacksIsShownAndKeptByASaveThatDidNotTouchIt)
{
    struct Caso {
        const char* nome;
        db::Value tipo; // TIPO_ESQUERDA as the other program wrote it
        QString mostrado;
    };
    // Each case pairs the left kind that is written with the text the list should show. Kinds
    // outside the list, such as 9 and -1, show as numbers, a null kind shows empty text, and 2
    // shows its item text.
    const Caso casos[] = {
        {"nine", db::Value(std::int64_t(9)), QStringLiteral("9")},
        {"minus one", db::Value(std::int64_t(-1)), QStringLiteral("-1")},
        {"no value", db::Value(), QString()},
        {"accountant", db::Value(std::int64_t(2)), QStringLiteral("CONTADOR")},
    };
    // The form is discarded; it is opened only so that the file exists before linhaDeOutroPrograma
    // loads it.
    abrir(QStringLiteral("1")); // the file, made empty
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList antes =
            linhaDeOutroPrograma(m_dm->arquivoAssinaturas(), [&c](data::ClientDataSet& arquivo) {
                for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"}) {
                    const QString l = QString::fromLatin1(lado);
                    arquivo.setValue(QStringLiteral("FAZ_") + l, true);
                    arquivo.setValue(QStringLiteral("NOME_") + l, QStringLiteral("nome ") + l.toLower());
                    arquivo.setValue(QStringLiteral("CARGO_") + l, QStringLiteral("cargo ") + l.toLower());
                    arquivo.setValue(QStringLiteral("CPF_") + l, QStringLiteral("111.444.777-35"));
                }
                arquivo.setValue(QStringLiteral("TIPO_ESQUERDA"), c.tipo);
                arquivo.setValue(QStringLiteral("TIPO_CENTRO"), db::Value(std::int64_t(7)));
                arquivo.setValue(QStringLiteral("TIPO_DIREITA"), db::Value(std::int64_t(3)));
            });

        auto f = abrir(QStringLiteral("1"));
        EXPECT_EQ(f->bloco(QStringLiteral("ESQ")).tipo->currentText(), c.mostrado);
        // Kind 7 is outside the list and shows as "7", while kind 3 shows its item text.
        EXPECT_EQ(f->bloco(QStringLiteral("CEN")).tipo->currentText(), QStringLiteral("7"));
        EXPECT_EQ(f->bloco(QStringLiteral("DIR")).tipo->currentText(), QStringLiteral("TESOUREIRO"));
        f->bloco(QStringLiteral("CEN")).cargo->setText(QStringLiteral("PREFEITO"));
        // Messages are cleared so the exact-list check below sees only this save's message.
        m_mensagens.clear();
        f->BtnConfirmaClick();
        EXPECT_EQ(m_mensagens.texts(), QStringList{QStringLiteral("Salvo com Sucesso!")});
        // The expected row is the row as written, with only the centre position changed. This
        // proves that the lower-case texts, the unknown kinds and the null kind all survive the
        // save.
        QStringList esperada = antes;
        esperada.replaceInStrings(QStringLiteral("CARGO_CENTRO=cargo centro"),
                                  QStringLiteral("CARGO_CENTRO=PREFEITO"));
        EXPECT_EQ(linhaDoArquivo(m_dm->arquivoAssinaturas(), QStringLiteral("1")), esperada);

        // A kind chosen in the list is stored; chosen back as it was read, the stored one stays.
        f->bloco(QStringLiteral("DIR")).tipo->setCurrentIndex(1);
        // Picking index 1 in the right list stores kind 1 over the 3 that was read.
        f->BtnConfirmaClick();
        EXPECT_TRUE(linhaDoArquivo(m_dm->arquivoAssinaturas(), QStringLiteral("1"))
                        .contains(QStringLiteral("TIPO_DIREITA=1")));
        QComboBox& esquerda = *f->bloco(QStringLiteral("ESQ")).tipo;
        // The left kind is moved away and then picked back by its shown text, so the save must
        // store the original value, null included, not the value derived from the list.
        esquerda.setCurrentIndex(4);
        esquerda.setCurrentIndex(esquerda.findText(c.mostrado));
        f->BtnConfirmaClick();
        EXPECT_TRUE(linhaDoArquivo(m_dm->arquivoAssinaturas(), QStringLiteral("1"))
                        .contains(QStringLiteral("TIPO_ESQUERDA=") +
                                  (c.tipo.isNull() ? QStringLiteral("<null>") : c.tipo.toString())));
    }
}

// The marks "Mostrar Assinatura no Relatorio" as another program left them (none, off, on): a
// save that typed another field keeps each one as it was; a mark the clerk clicks is stored.
TEST_F(DefineAssinaTest, AMarkTheClerkDidNotClickIsKeptAsStored)
{
    struct Caso {
        const char* nome;
        db::Value faz; // FAZ_ of the three blocks as stored
        bool marcado;  // as the window shows it
    };
    // Null and 0 both show unchecked, so only the stored value tells them apart; a save must not
    // turn the null into 0.
    const Caso casos[] = {
        {"none", db::Value(), false},
        {"off", db::Value(std::int64_t(0)), false},
        {"on", db::Value(std::int64_t(1)), true},
    };
    abrir(QStringLiteral("1")); // the file, made empty
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList antes =
            linhaDeOutroPrograma(m_dm->arquivoAssinaturas(), [&c](data::ClientDataSet& arquivo) {
                for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"})
                    arquivo.setValue(QStringLiteral("FAZ_") + QString::fromLatin1(lado), c.faz);
            });

        auto f = abrir(QStringLiteral("1"));
        // The stream suffix names the block when a mark is wrong.
        for (const char* posicao : {"ESQ", "CEN", "DIR"})
            EXPECT_EQ(f->bloco(QString::fromLatin1(posicao)).check->isChecked(), c.marcado) << posicao;
        f->bloco(QStringLiteral("CEN")).cargo->setText(QStringLiteral("PREFEITO"));
        f->BtnConfirmaClick();
        QStringList esperada = antes;
        // The other program set only the FAZ_ fields, so the centre position starts null and is
        // the only field that the save may change.
        esperada.replaceInStrings(QStringLiteral("CARGO_CENTRO=<null>"),
                                  QStringLiteral("CARGO_CENTRO=PREFEITO"));
        EXPECT_EQ(linhaDoArquivo(m_dm->arquivoAssinaturas(), QStringLiteral("1")), esperada);

        // Clicked, the right one is stored as the window shows it; clicked twice, it stays.
        QCheckBox& direita = *f->bloco(QStringLiteral("DIR")).check;
        // One click flips the right mark from its shown state: shown checked, it is stored as 0;
        // shown unchecked, it is stored as 1.
        direita.click();
        QCheckBox& esquerda = *f->bloco(QStringLiteral("ESQ")).check;
        // Two clicks return the left mark to its shown state, and the save must keep the stored
        // FAZ_ESQUERDA, including a null.
        esquerda.click();
        esquerda.click();
        f->BtnConfirmaClick();
        const QStringList depois = linhaDoArquivo(m_dm->arquivoAssinaturas(), QStringLiteral("1"));
        EXPECT_TRUE(depois.contains(QStringLiteral("FAZ_DIREITA=") +
                                    (c.marcado ? QStringLiteral("0") : QStringLiteral("1"))))
            << depois.join(u' ').toStdString();
        // Comparing the filtered entries checks the raw stored value, "<null>" included, rather
        // than the checkbox state.
        EXPECT_EQ(depois.filter(QStringLiteral("FAZ_ESQUERDA=")),
                  antes.filter(QStringLiteral("FAZ_ESQUERDA=")));
    }
}

} // namespace
