// A save the database refuses, then what the clerk does next, in every register window of the
// "Lançamento Manual" tree: Cancelar shows what the database holds and a later save of another
// row writes that row alone; or the clerk corrects the refused row and confirms, and it is saved
// once. The refusal comes from the database as an office meets it: another program changed the
// row, and the accounting product's lock of entries refuses every change of the table.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include "Base.h"
#include "core/uAppException.h"
#include "HarnessRegistro.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/FrmRegistro.h"
#include "registers/FrmRequisicaoEmpenho.h"
#include "registers/ListaManual.h"

using namespace registers;

namespace {

// Another program on the test's database, with a connection of its own: it changes rows and
// locks the entries of a table (a trigger that refuses every change while TRAVA_TESTE has a row,
// as the accounting product's lock of retroactive entries does).
class OutroPrograma {
public:
    explicit OutroPrograma(const QString& banco)
    {
        db::ConnectionParams p;
        p.database = banco;
        m_conexao.open(p);
        executar(QStringLiteral("CREATE TABLE TRAVA_TESTE (TRAVADA INTEGER)"));
        executar(QStringLiteral("CREATE EXCEPTION E_TRAVA_TESTE 'Lancamentos travados nesta data'"));
    }

    void executar(const QString& sql, const std::vector<db::Value>& valores = {})
    {
        db::Transaction t(m_conexao);
        db::Query q(t, sql);
        for (int i = 0; i < int(valores.size()); ++i)
            q.bind(i, valores[std::size_t(i)]);
        q.execute();
        t.commit();
    }

    // The lock over `tabela` (made once per table), on or off.
    void travar(const QString& tabela, bool travada)
    {
        if (!m_gatilhos.contains(tabela, Qt::CaseInsensitive)) {
            executar(QStringLiteral("CREATE TRIGGER TRAVA_TESTE_%1 FOR %2 ACTIVE BEFORE INSERT OR UPDATE OR "
                                    "DELETE POSITION 90 AS BEGIN IF (EXISTS (SELECT 1 FROM TRAVA_TESTE)) "
                                    "THEN EXCEPTION E_TRAVA_TESTE; END")
                         .arg(m_gatilhos.size())
                         .arg(tabela));
            m_gatilhos << tabela;
        }
        executar(travada ? QStringLiteral("INSERT INTO TRAVA_TESTE VALUES (1)")
                         : QStringLiteral("DELETE FROM TRAVA_TESTE"));
    }

    // Two rows in `tabela`, one value for each column as its type takes it: the first row's
    // texts "1", numbers 1 or 0.1, dates in March 2019; the second's "2", 2 or 0.2, April.
    // `proprios` gives a column other values (SQL literals of the first and second row).
    void duasLinhas(const QString& tabela, const std::map<QString, std::pair<QString, QString>>& proprios)
    {
        struct Coluna {
            QString nome;
            int tipo;
            int escala;
        };
        std::vector<Coluna> colunas;
        {
            db::Transaction t(m_conexao);
            db::Query q(
                t, QStringLiteral(
                       "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE FROM "
                       "RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL "
                       "ORDER BY RF.RDB$FIELD_POSITION"));
            q.bind(0, tabela.toUpper());
            q.execute();
            while (q.next())
                colunas.push_back({q.value(0).toString(), int(q.value(1).toInt()), int(q.value(2).toInt())});
            t.commit();
        }
        ASSERT_FALSE(colunas.empty()) << tabela.toStdString();
        for (int k = 1; k <= 2; ++k) {
            QStringList nomes;
            QStringList valores;
            for (const Coluna& c : colunas) {
                QString v;
                if (const auto p = proprios.find(c.nome); p != proprios.end())
                    v = k == 1 ? p->second.first : p->second.second;
                else if (c.tipo == 7 || c.tipo == 8 || c.tipo == 16)
                    v = c.escala < 0 ? QStringLiteral("0.%1").arg(k) : QString::number(k);
                else if (c.tipo == 10 || c.tipo == 27)
                    v = QStringLiteral("%1.25").arg(k);
                else if (c.tipo == 12 || c.tipo == 35)
                    v = QStringLiteral("'2019-0%1-15'").arg(k + 2);
                else if (c.tipo == 13)
                    v = QStringLiteral("'10:00:00'");
                else if (c.tipo == 14 || c.tipo == 37)
                    v = QStringLiteral("'%1'").arg(k);
                else
                    continue; // blobs: no value
                nomes << c.nome;
                valores << v;
            }
            executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(tabela, nomes.join(u','), valores.join(u',')));
        }
    }

private:
    db::Connection m_conexao;
    QStringList m_gatilhos;
};

// What a register of the tree needs beyond the rows made from its columns' types.
struct Caso {
    const char* codigo;
    // The field typed (empty: the first field of the edit area holding plain text).
    QString campo{};
    // Columns whose values the register's checks or lookups need (SQL literals, rows one and two).
    std::map<QString, std::pair<QString, QString>> valores{};
    // Other tables' rows the register's checks read.
    QStringList antes{};
    // Why the window is not run here (a window without a register section edited in its edit
    // area, or whose checks need rows this table does not make); empty: it is run.
    const char* fora = nullptr;
};

// The first register section of a window that is edited in its edit area (families A and B).
FrmRegistro* secaoDe(QWidget& janela)
{
    std::vector<FrmRegistro*> secoes;
    if (auto* f = dynamic_cast<FrmRegistro*>(&janela))
        secoes.push_back(f);
    for (QDialog* d : janela.findChildren<QDialog*>())
        if (auto* f = dynamic_cast<FrmRegistro*>(d))
            secoes.push_back(f);
    for (FrmRegistro* f : secoes)
        if (f->descritor().familia != Familia::C && f->botao(QStringLiteral("Alterar")))
            return f;
    return nullptr;
}

// The field a clerk types a short text into: plain text of a column of two characters or more,
// no mask, no lookup, not the entity.
QString campoDeTexto(FrmRegistro& f)
{
    const DescritorRegistro& d = f.descritor();
    for (const CampoRegistro& c : d.campos) {
        if (c.tipo != TipoCampo::Texto || !c.mascara.isEmpty() || c.somenteLeitura ||
            c.coluna.compare(d.campoEntidade, Qt::CaseInsensitive) == 0)
            continue;
        if (std::any_of(d.consultas.begin(), d.consultas.end(), [&](const Consulta& k) {
                return k.campo.compare(c.coluna, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // An edit that takes only digits or a mask's characters cannot take the letters typed.
        const auto* e = qobject_cast<const QLineEdit*>(f.campo(c.coluna));
        if (!e || !e->inputMask().isEmpty())
            continue;
        QString letras = QStringLiteral("ZQ");
        int posicao = 2;
        if (e->validator() && e->validator()->validate(letras, posicao) != QValidator::Acceptable)
            continue;
        const int i = f.cds().fieldIndex(c.coluna);
        if (i < 0 || !f.cds().field(i).isDataField() || f.cds().field(i).size < 2 ||
            (f.cds().field(i).type != data::FieldType::String &&
             f.cds().field(i).type != data::FieldType::WideString))
            continue;
        return c.coluna;
    }
    return {};
}

// The row whose field shows `texto`, current as the clerk's click in the grid makes it.
bool escolherLinha(FrmRegistro& f, const QString& campo, const QString& texto)
{
    QAbstractItemModel* modelo = f.grade()->model();
    for (int i = 0; modelo && i < modelo->rowCount(); ++i) {
        f.grade()->setCurrentIndex(QModelIndex());
        f.grade()->setCurrentIndex(modelo->index(i, 0));
        if (f.texto(campo) == texto)
            return true;
    }
    return false;
}

// The keys typed over the field's text (all of it selected first); the focus stays where it is,
// so no other field's exit (a register's own picker) runs.
void digitar(FrmRegistro& f, const QString& campo, const QString& texto)
{
    QWidget* w = f.campo(campo);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, texto);
}

// The button that cancels the section's edit: its own, or its window's where it has none.
QPushButton* cancelar(FrmRegistro& f, QWidget& janela)
{
    if (!f.BtnFechar()->isHidden())
        return f.BtnFechar();
    return janela.findChild<QPushButton*>(QStringLiteral("BtnFechar"), Qt::FindDirectChildrenOnly);
}

class RecusaCancelar : public registrostest::BaseRegistros {
protected:
    // The table's rows as stored, each "COLUNA=value|…", in order.
    QStringList linhas(const QString& tabela)
    {
        QStringList r;
        for (const QStringList& l :
             coretest::linhasNoBanco(m_instalacao->banco(), QStringLiteral("SELECT * FROM ") + tabela))
            r << l.join(u'|');
        r.sort();
        return r;
    }

    // `antes` with the column of the row holding `de` holding `para`.
    static QStringList trocado(QStringList antes, const QString& coluna, const QString& de,
                               const QString& para)
    {
        int achadas = 0;
        for (QString& linha : antes) {
            QStringList valores = linha.split(u'|');
            const qsizetype i = valores.indexOf(coluna + u'=' + de);
            if (i < 0)
                continue;
            valores[i] = coluna + u'=' + para;
            linha = valores.join(u'|');
            ++achadas;
        }
        EXPECT_EQ(achadas, 1) << coluna.toStdString() << "=" << de.toStdString();
        antes.sort();
        return antes;
    }

    // Runs `abrir`, which shows one modal window, and hands that window to `usar` once it is open.
    static bool comJanela(const std::function<void()>& abrir, const std::function<void(QDialog&)>& usar)
    {
        bool vista = false;
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!janela)
                return;
            vista = true;
            QApplication::processEvents();
            QApplication::setActiveWindow(janela);
            // A picker a field's exit opens over the window is cancelled, as the clerk would.
            QTimer picker;
            QObject::connect(&picker, &QTimer::timeout, [janela] {
                auto* outra = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (outra && outra != janela)
                    outra->reject();
            });
            picker.start(20);
            try {
                usar(*janela);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what() << " " << core::mensagemDe(e).toStdString();
            }
            // A step that failed may have left the edit look, where the window does not close.
            if (FrmRegistro* f = secaoDe(*janela); f && f->emEdicao())
                cancelar(*f, *janela)->click();
            janela->done(QDialog::Rejected);
        });
        abrir();
        QApplication::processEvents();
        return vista;
    }
};

TEST_F(RecusaCancelar, EveryRegisterShowsWhatTheDatabaseHoldsAfterCancelAndSavesTheNextRowAlone)
{
    const QString prev = QStringLiteral(
        "INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (%1, %1, %1, 90%1)");
    const char* semSecao = "no register section edited in an edit area: its own tests";
    const char* semTexto = "no field of plain text: only codes, masks and amounts";
    const char* regras = "its checks need rows of other tables this table does not make";
    const Caso casos[] = {
        {"02.03", {}, {{QStringLiteral("DECLARACAO"), {QStringLiteral("'S'"), QStringLiteral("'N'")}}}},
        {"03.00", {}, {}, {}, semTexto},
        {"05.02", {}, {}, {}, regras},
        {"06.01", {}, {}, {}, semTexto},
        {"06.02", {}, {}, {}, semTexto},
        {"06.03", {}, {}, {}, semTexto},
        {"06.04",
         {},
         {{QStringLiteral("TIPOENTIDADE"), {QStringLiteral("'1-Prefeitura'"), QStringLiteral("'2-Câmara'")}},
          {QStringLiteral("TIPORFOLHA"), {QStringLiteral("'1-Servidor'"), QStringLiteral("'2-Inativo'")}}},
         {prev.arg(1), prev.arg(2)}},
        {"06.05",
         {},
         {{QStringLiteral("TIPOENTIDADE"), {QStringLiteral("'1-Prefeitura'"), QStringLiteral("'2-Câmara'")}},
          {QStringLiteral("TIPORECURSO"), {QStringLiteral("'1-Servidor'"), QStringLiteral("'2-Patronal'")}}}},
        {"07.00", {}, {}, {}, semSecao},
        {"09.03", {}, {}, {}, semSecao},
        {"09.04", {}, {}, {}, semSecao},
        {"10.03", {}, {}, {}, semTexto},
        {"11.01", {}, {}, {}, regras},
        {"12.02", {}, {}, {}, semTexto},
        {"14.01", {}, {}, {}, semSecao},
        {"15.01", {}, {}, {}, semTexto},
        {"15.02", {}, {}, {}, semTexto},
        {"15.03", {}, {}, {}, regras},
        {"17.01", {}, {}, {}, semSecao},
        {"18.01", {}, {}, {}, regras},
        {"18.06", {}, {}, {}, regras},
        {"18.08", {}, {}, {}, semTexto},
        {"18.09", {}, {}, {}, semTexto},
        {"18.10", {}, {}, {}, semTexto},
        {"18.11", {}, {}, {}, semTexto},
        {"18.15", {}, {}, {}, semTexto},
        {"19.01", {}, {}, {}, semTexto},
        {"20.00", {}, {}, {}, semSecao},
        {"21.00", {}, {}, {}, semSecao},
        {"23.00", {}, {}, {}, semSecao},
        {"24.00", {}, {}, {}, semSecao},
        {"25.00", {}, {}, {}, semSecao},
        {"26.00", {}, {}, {}, semSecao},
        {"27.00", {}, {}, {}, semSecao},
    };
    OutroPrograma outro(m_instalacao->banco());
    port::RecordingMessageService msgs;
    const auto registros = registrosDoPrograma(*m_dm, [] { return QString(); });
    int vistos = 0;
    int fora = 0;
    for (auto abrir = registros.begin(); abrir != registros.end(); ++abrir) {
        const QString codigo = abrir->first;
        Caso c{""};
        for (const Caso& k : casos)
            if (codigo == QLatin1String(k.codigo))
                c = k;
        SCOPED_TRACE(codigo.toStdString());
        if (c.fora) {
            ++fora;
            continue;
        }
        for (const QString& sql : c.antes)
            outro.executar(sql);
        const bool abriu = comJanela(
            [&] { abrir->second(nullptr); },
            [&](QDialog& janela) {
                FrmRegistro* f = secaoDe(janela);
                ASSERT_TRUE(f) << "no register section";
                f->escolherEntidade = [] { return std::optional<QString>(); };
                f->escolherConsulta = [](const Consulta&) { return std::optional<QString>(); };
                const QString tabela = f->cds().tableName();
                ASSERT_FALSE(tabela.isEmpty());
                outro.duasLinhas(tabela, c.valores);
                f->FormShow();
                const QString campo = c.campo.isEmpty() ? campoDeTexto(*f) : c.campo;
                ASSERT_FALSE(campo.isEmpty()) << "no plain text field";
                SCOPED_TRACE(tabela.toStdString() + "." + campo.toStdString());
                const Mensagens m = f->descritor().mensagens ? *f->descritor().mensagens
                                                             : Mensagens::daFamilia(f->descritor().familia);
                QPushButton* alterar = f->botao(QStringLiteral("Alterar"));

                // Row one: typed over, changed meanwhile by another program, refused.
                const QStringList antes = linhas(tabela);
                ASSERT_EQ(antes.size(), 2);
                ASSERT_TRUE(escolherLinha(*f, campo, QStringLiteral("1")));
                alterar->click();
                ASSERT_TRUE(f->emEdicao());
                ASSERT_TRUE(f->campo(campo)->isEnabled());
                digitar(*f, campo, QStringLiteral("ZQ"));
                outro.executar(QStringLiteral("UPDATE %1 SET %2 = 'OU' WHERE %2 = '1'").arg(tabela, campo));
                outro.travar(tabela, true);
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_TRUE(f->emEdicao());
                ASSERT_FALSE(msgs.texts().isEmpty());
                const QStringList recusa = msgs.texts();
                EXPECT_TRUE(std::any_of(recusa.begin(), recusa.end(), [&](const QString& t) {
                    return t.startsWith(m.erroGravar);
                })) << recusa.join(u'|').toStdString();

                // Cancelar: the row as the database holds it, nothing left to save.
                cancelar(*f, janela)->click();
                EXPECT_FALSE(f->emEdicao());
                EXPECT_EQ(f->texto(campo), QStringLiteral("OU"));
                EXPECT_EQ(f->cds().changeCount(), 0);

                // The other program puts the row back and lifts the lock; row two is saved alone.
                outro.travar(tabela, false);
                outro.executar(QStringLiteral("UPDATE %1 SET %2 = '1' WHERE %2 = 'OU'").arg(tabela, campo));
                ASSERT_TRUE(escolherLinha(*f, campo, QStringLiteral("2")));
                alterar->click();
                ASSERT_TRUE(f->emEdicao());
                digitar(*f, campo, QStringLiteral("ZW"));
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_FALSE(f->emEdicao()) << msgs.texts().join(u'|').toStdString();
                EXPECT_EQ(linhas(tabela), trocado(antes, campo, QStringLiteral("2"), QStringLiteral("ZW")));

                // A refused row corrected and confirmed again: saved once.
                const QStringList depois = linhas(tabela);
                ASSERT_TRUE(escolherLinha(*f, campo, QStringLiteral("ZW")));
                alterar->click();
                digitar(*f, campo, QStringLiteral("ZQ"));
                outro.travar(tabela, true);
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_TRUE(f->emEdicao());
                EXPECT_EQ(linhas(tabela), depois);
                outro.travar(tabela, false);
                digitar(*f, campo, QStringLiteral("ZR"));
                msgs.clear();
                f->BtnConfirma()->click();
                EXPECT_FALSE(f->emEdicao()) << msgs.texts().join(u'|').toStdString();
                EXPECT_EQ(linhas(tabela), trocado(depois, campo, QStringLiteral("ZW"), QStringLiteral("ZR")));
                ++vistos;
            });
        EXPECT_TRUE(abriu);
    }
    EXPECT_EQ(vistos + fora, int(registros.size()));
    EXPECT_GE(vistos, 25);
}

} // namespace
