// The signatories form over the signatories file of a test installation.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ModuloAnexos.h"

#include "annexes/UDefineAssina.h"
#include "data/Packet.h"

using annexes::TFDefineAssina;

namespace {

class DefineAssinaTest : public anexostest::ModuloAnexos {
protected:
    std::unique_ptr<TFDefineAssina> abrir(const QString& codigo)
    {
        auto f = std::make_unique<TFDefineAssina>(*m_dm);
        f->VarCodEMP = codigo;
        f->preparar();
        return f;
    }
    int linhasDe(const QString& codigo)
    {
        data::ClientDataSet lido = data::loadPacket(m_dm->arquivoAssinaturas());
        int n = 0;
        for (lido.first(); !lido.eof(); lido.next())
            n += lido.value(QStringLiteral("COD_EMPRESA")).toString() == codigo;
        return n;
    }
};

TEST_F(DefineAssinaTest, RotuloECodigoNormalizado)
{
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
    EXPECT_TRUE(QFile::exists(m_dm->arquivoAssinaturas()));
}

TEST_F(DefineAssinaTest, ContadorVemDeCargoContadorEVazioRestauraOGuardado)
{
    auto f = abrir(QStringLiteral("2"));
    const auto& esq = f->bloco(QStringLiteral("ESQ"));
    esq.nome->setText(QStringLiteral("GUARDADO"));
    esq.cargo->setText(QStringLiteral("CARGO GUARDADO"));
    f->BtnConfirmaClick();
    EXPECT_EQ(m_mensagens.texts().last(), QStringLiteral("Salvo com Sucesso!"));

    esq.tipo->setCurrentIndex(2); // "CONTADOR"
    EXPECT_EQ(esq.nome->text(), QStringLiteral("JOÃO DA CONCEIÇÃO"));
    EXPECT_EQ(esq.cargo->text(), QStringLiteral("CONTADORA DA CÂMARA"));
    EXPECT_EQ(esq.cpf->text(), QStringLiteral("111.444.777-35"));
    EXPECT_TRUE(f->bloco(QStringLiteral("CEN")).nome->text().isEmpty());

    esq.tipo->setCurrentIndex(0);
    EXPECT_EQ(esq.nome->text(), QStringLiteral("GUARDADO"));
    EXPECT_EQ(esq.cargo->text(), QStringLiteral("CARGO GUARDADO"));
}

TEST_F(DefineAssinaTest, DoisConfirmarGuardamUmaLinhaPorEntidade)
{
    auto f = abrir(QStringLiteral("0012"));
    f->bloco(QStringLiteral("DIR")).check->setChecked(false);
    f->BtnConfirmaClick();
    f->bloco(QStringLiteral("CEN")).nome->setText(QStringLiteral("SEGUNDO"));
    f->BtnConfirmaClick();
    EXPECT_EQ(linhasDe(QStringLiteral("12")), 1);

    auto reaberto = abrir(QStringLiteral("12"));
    EXPECT_EQ(reaberto->bloco(QStringLiteral("CEN")).nome->text(), QStringLiteral("SEGUNDO"));
    EXPECT_FALSE(reaberto->bloco(QStringLiteral("DIR")).check->isChecked());
    EXPECT_TRUE(reaberto->bloco(QStringLiteral("ESQ")).check->isChecked());
}

TEST_F(DefineAssinaTest, ArquivoIlegivelAvisaENuncaESobrescrito)
{
    QFile arquivo(m_dm->arquivoAssinaturas());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("isto nao e um pacote");
    arquivo.close();

    auto f = abrir(QStringLiteral("1"));
    ASSERT_FALSE(m_mensagens.messages().isEmpty());
    EXPECT_TRUE(m_mensagens.texts().first().startsWith(
        QStringLiteral("Não foi possível ler o arquivo de assinaturas")));
    f->bloco(QStringLiteral("ESQ")).nome->setText(QStringLiteral("NOVO"));
    f->BtnConfirmaClick();
    EXPECT_FALSE(m_mensagens.texts().contains(QStringLiteral("Salvo com Sucesso!")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("isto nao e um pacote"));
}

} // namespace
