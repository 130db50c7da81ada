#include <gtest/gtest.h>

#include <QTreeWidget>

#include "Base.h"
#include "TestApp.h"
#include "port/MessageService.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

QTreeWidgetItem* no(QTreeWidget* arvore, const QString& codigo)
{
    const auto achados = arvore->findItems(codigo, Qt::MatchStartsWith | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.front();
}

TEST(ListaManual, DispatcherAnswersByCode)
{
    coretest::aplicacao();
    int abertos = 0;
    QString pasta = QStringLiteral("/tabelas/");
    TFrmListaManual lista({{QStringLiteral("01.00"), [&](QWidget*) { ++abertos; }}}, [&] { return pasta; });
    port::RecordingMessageService msgs;

    lista.ListaManual()->setCurrentItem(nullptr);
    lista.ListaManualDblClick();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Clique duas vezes para abrir o item escolhido!")});

    struct Caso {
        const char* codigo;
        QString texto;
        QString legenda;
    };
    const Caso casos[] = {
        {"02.01", QStringLiteral("Item de Menu foi Vetado."), QStringLiteral("Atenção")},
        {"11.04", QStringLiteral("Item de Menu foi Vetado."), QStringLiteral("Atenção")},
        {"08.00", QStringLiteral("Este Item foi Transferido para o Sistema Contas > Liquidação."),
         QStringLiteral("Atenção")},
        {"11.06", QStringLiteral("Informações adaptadas diretamente do Cadastro de Contrato!"), QString()},
        {"03.00", QStringLiteral("Opção não disponível nesta versão."), QStringLiteral("Atenção")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        msgs.clear();
        QTreeWidgetItem* item = no(lista.ListaManual(), QString::fromLatin1(c.codigo));
        ASSERT_TRUE(item);
        lista.ListaManual()->setCurrentItem(item);
        lista.ListaManualDblClick();
        ASSERT_EQ(msgs.texts(), QStringList{c.texto});
        if (!c.legenda.isEmpty()) {
            EXPECT_EQ(msgs.messages().front().caption, c.legenda);
        }
    }

    msgs.clear();
    lista.ListaManual()->setCurrentItem(no(lista.ListaManual(), QStringLiteral("02.00")));
    lista.ListaManualDblClick(); // a group opens nothing
    EXPECT_TRUE(msgs.texts().isEmpty());

    lista.ListaManual()->setCurrentItem(no(lista.ListaManual(), QStringLiteral("01.00")));
    lista.ListaManualDblClick();
    EXPECT_EQ(abertos, 1);
    pasta.clear(); // no court folder: nothing opens
    lista.ListaManualDblClick();
    EXPECT_EQ(abertos, 1);

    ASSERT_TRUE(acaoDoCodigo(QStringLiteral("04.00")));
    EXPECT_EQ(acaoDoCodigo(QStringLiteral("04.00"))->texto, QStringLiteral("TFrmConsorcio"));
    EXPECT_FALSE(acaoDoCodigo(QStringLiteral("99.99")));
}

// Every node that opens a form, and the consortium's code, opens a register of the program:
// none answers "Opção não disponível nesta versão.".
class RegistrosDoPrograma : public registrostest::BaseRegistros {};

TEST_F(RegistrosDoPrograma, EveryFormCodeOpensARegister)
{
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    QStringList codigos = {QStringLiteral("04.00")};
    for (const ItemLista& i : itensLista())
        if (!i.grupo && i.acao.tipo == AcaoLista::Tipo::Formulario)
            codigos << i.codigo;
    for (const QString& codigo : codigos) {
        const auto r = registros.find(codigo);
        EXPECT_TRUE(r != registros.end() && r->second) << codigo.toStdString();
    }
}

} // namespace
