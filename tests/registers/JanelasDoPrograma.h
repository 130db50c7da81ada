#pragma once

// Every register window of the "Lançamento Manual" tree driven as a clerk drives it, over rows
// another program wrote into its table: the window's first register section edited in its edit
// area, one field typed (or a list's item chosen) and Confirmar, then every row compared whole
// with what the database held. The rows are made from the columns' types; a table of the windows
// gives each what its checks need (rows of other tables, values its own rules take) or why it is
// not driven.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include "Base.h"
#include "core/uAppException.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registers/FrmRegistro.h"
#include "port/MessageService.h"
#include "registers/ListaManual.h"

namespace registrostest {

// A column of a table as the database describes it.
struct ColunaTabela {
    QString nome;
    int tipo = 0; // RDB$FIELD_TYPE: 7, 8, 16 whole (or exact with a scale), 14 CHAR, 37 VARCHAR...
    int escala = 0;
    int largura = 0; // characters, for texts

    bool inteira() const { return (tipo == 7 || tipo == 8 || tipo == 16) && escala == 0; }
    bool texto() const { return tipo == 14 || tipo == 37; }
};

// Values of two rows, by column: SQL literals of the first and the second row.
using ValoresLinhas = std::map<QString, std::pair<QString, QString>>;

// Another program on the test's database, with a connection of its own: it writes and changes
// rows and locks the entries of a table (a trigger that refuses every change while TRAVA_TESTE
// has a row, as the accounting product's lock of retroactive entries does).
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

    // The stored columns of `tabela`, in order.
    std::vector<ColunaTabela> colunas(const QString& tabela)
    {
        std::vector<ColunaTabela> r;
        db::Transaction t(m_conexao);
        db::Query q(t,
                    QStringLiteral(
                        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE, "
                        "COALESCE(F.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                        "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? AND "
                        "F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION"));
        q.bind(0, tabela.toUpper());
        q.execute();
        while (q.next())
            r.push_back({q.value(0).toString(), int(q.value(1).toInt()), int(q.value(2).toInt()),
                         int(q.value(3).toInt())});
        t.commit();
        return r;
    }

    // Two rows in `tabela`, one value for each column as its type takes it: the first row's
    // texts "1", numbers 1 or 0.1, dates in March 2019; the second's "2", 2 or 0.2, April.
    // `proprios` gives a column other values.
    void duasLinhas(const QString& tabela, const ValoresLinhas& proprios)
    {
        const std::vector<ColunaTabela> colunas = this->colunas(tabela);
        ASSERT_FALSE(colunas.empty()) << tabela.toStdString();
        for (int k = 1; k <= 2; ++k) {
            QStringList nomes;
            QStringList valores;
            for (const ColunaTabela& c : colunas) {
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
                else if (c.texto())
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

// A text as an SQL literal.
inline QString literal(const QString& texto)
{
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// What a register window needs beyond the rows made from its columns' types.
struct Caso {
    const char* codigo;
    // The field typed (empty: the first field of the edit area holding plain text).
    QString campo{};
    // Columns whose values the register's checks, lookups or own rules need (SQL literals, rows
    // one and two); a list given here keeps these values.
    ValoresLinhas valores{};
    // Other tables' rows the register's checks read.
    QStringList antes{};
    // What another program puts into the typed field, then what the clerk types in turn (a
    // list's item by its text); empty: letters.
    QStringList digitados{};
    // What the column then holds, where it is not what was typed (a list's codes).
    QStringList gravados{};
    // Why the window is not driven; empty: it is.
    const char* fora = nullptr;
    // A window whose rows are entered and deleted only (no Alterar): what the clerk types into
    // a new row besides the field typed, by column.
    std::vector<std::pair<QString, QString>> incluir{};
};

inline QStringList digitadosDe(const Caso& c)
{
    return c.digitados.isEmpty() ? QStringList{QStringLiteral("OU"), QStringLiteral("ZQ"),
                                               QStringLiteral("ZW"), QStringLiteral("ZR")}
                                 : c.digitados;
}

inline QStringList gravadosDe(const Caso& c)
{
    return c.gravados.isEmpty() ? digitadosDe(c) : c.gravados;
}

// The register windows of the tree and what each needs.
inline const std::vector<Caso>& casosDasJanelas()
{
    static const std::vector<Caso> casos = [] {
        const QString lei = QStringLiteral(
            "INSERT INTO VUVAD_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, CODIGO) VALUES (%1, %2, %3, %4)");
        // The laws of numbers 1 and 2 of the years the rows hold and the clerk types.
        QStringList leis;
        int codigo = 900;
        for (const int numero : {1, 2})
            for (const int ano : {1, 2, 71, 72, 73, 2019})
                leis << lei.arg(numero).arg(numero).arg(ano).arg(++codigo);
        const char* semSecao = "no register section edited in an edit area: its own tests";
        const QStringList digitos{QStringLiteral("77"), QStringLiteral("71"), QStringLiteral("72"),
                                  QStringLiteral("73")};
        auto par = [](const char* a, const char* b) {
            return std::pair{QString::fromUtf8(a), QString::fromUtf8(b)};
        };
        const auto exercicio = par("(SELECT FIRST 1 CAST(TRIM(MEXER) AS INTEGER) FROM CADCLI)",
                                   "(SELECT FIRST 1 CAST(TRIM(MEXER) AS INTEGER) FROM CADCLI)");
        return std::vector<Caso>{
            {"03.00",
             QStringLiteral("CODIGO_BANCO"),
             {},
             leis,
             {QStringLiteral("777"), QStringLiteral("711"), QStringLiteral("722"), QStringLiteral("733")},
             {},
             nullptr,
             {{QStringLiteral("MESANO"), QStringLiteral("012019")},
              {QStringLiteral("LEI_NUMERO"), QStringLiteral("1")},
              {QStringLiteral("EMPRESA"), QStringLiteral("1")},
              {QStringLiteral("ANOLEI"), QStringLiteral("2019")}}},
            {"05.02", {}, {{QStringLiteral("SERVIDOR"), par("'1'", "'1'")}}},
            {"06.01", QStringLiteral("ANOLEI"), {}, leis, digitos},
            {"06.02", QStringLiteral("ANOLEI"), {}, leis, digitos},
            {"06.03",
             QStringLiteral("MES"),
             {},
             {},
             {QStringLiteral("OU"), QStringLiteral("07-Julho"), QStringLiteral("08-Agosto"),
              QStringLiteral("09-Setembro")}},
            {"06.04", {}, {}, leis},
            {"07.00", {}, {}, {}, {}, {}, semSecao},
            {"09.03", {}, {}, {}, {}, {}, semSecao},
            {"09.04", {}, {}, {}, {}, {}, semSecao},
            {"10.03", QStringLiteral("SADM"), {}, {}, digitos},
            {"11.01", {}, {{QStringLiteral("CPF"), par("'111.444.777-35'", "'111.444.777-35'")}}},
            {"12.02", QStringLiteral("QTDPARCELA"), {}, {}, digitos},
            {"14.01", {}, {}, {}, {}, {}, semSecao},
            {"15.01",
             QStringLiteral("SITUACAOTCE"),
             {{QStringLiteral("CONTROLE"), par("'LICITACAO'", "NULL")}},
             {},
             {QStringLiteral("OU"), QStringLiteral("3- Cancelamento"), QStringLiteral("4- Prorrogação"),
              QStringLiteral("5- Homologação")},
             {QStringLiteral("OU"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}},
            {"15.02",
             QStringLiteral("CODIGO_TCE"),
             {{QStringLiteral("CONTROLE"), par("'CONTRATO'", "'CONTRATO'")}},
             {},
             {QStringLiteral("77"), QStringLiteral("03 - Acompanhamento de Contrato"),
              QStringLiteral("04 - Publicação de Contrato"),
              QStringLiteral("05 - Publicação de Contrato de Anulação")},
             {QStringLiteral("77"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}},
            // A document of a type without periods.
            {"15.03",
             {},
             {{QStringLiteral("TIPO_PERIODO"), par("NULL", "NULL")},
              {QStringLiteral("NRO_PERIODO"), par("NULL", "NULL")}}},
            {"17.01", {}, {}, {}, {}, {}, semSecao},
            {"18.01",
             QStringLiteral("OBSERVACAOCARENCIA"),
             {{QStringLiteral("NUM_INVEST"), par("'00001/2019'", "'00002/2019'")}}},
            // With a certificate: without one, the register empties the certificate's fields.
            {"18.06", {}, {{QStringLiteral("POSSUICERT"), par("'S'", "'S'")}}},
            // The four stamp the open exercise into their rows.
            {"18.08",
             QStringLiteral("BASE_CALCULO"),
             {{QStringLiteral("EXERCICIO"), exercicio}},
             {},
             digitos},
            {"18.09",
             QStringLiteral("PERCMETA"),
             {{QStringLiteral("EXERCICIO"), exercicio}, {QStringLiteral("PERCMETA"), par("1", "2")}},
             {},
             digitos},
            {"18.10", QStringLiteral("MES"), {{QStringLiteral("EXERCICIO"), exercicio}}, {}, digitos},
            {"18.11", QStringLiteral("MESPAGTO"), {{QStringLiteral("EXERCICIO"), exercicio}}, {}, digitos},
            {"18.15",
             QStringLiteral("PERCRENTAB"),
             {{QStringLiteral("PERCRENTAB"), par("1", "2")}},
             {},
             digitos},
            {"19.01", QStringLiteral("QTDCOMPRA"), {}, {}, digitos},
            {"20.00", {}, {}, {}, {}, {}, semSecao},
            {"21.00", {}, {}, {}, {}, {}, semSecao},
            {"23.00", {}, {}, {}, {}, {}, semSecao},
            {"24.00", {}, {}, {}, {}, {}, semSecao},
            {"25.00", {}, {}, {}, {}, {}, semSecao},
            {"26.00", {}, {}, {}, {}, {}, semSecao},
            {"27.00", {}, {}, {}, {}, {}, semSecao},
        };
    }();
    return casos;
}

inline Caso casoDe(const QString& codigo)
{
    for (const Caso& k : casosDasJanelas())
        if (codigo == QLatin1String(k.codigo))
            return k;
    return Caso{""};
}

// The first register section of a window that is edited in its edit area (families A and B).
inline registers::FrmRegistro* secaoDe(QWidget& janela)
{
    using registers::FrmRegistro;
    std::vector<FrmRegistro*> secoes;
    if (auto* f = dynamic_cast<FrmRegistro*>(&janela))
        secoes.push_back(f);
    for (QDialog* d : janela.findChildren<QDialog*>())
        if (auto* f = dynamic_cast<FrmRegistro*>(d))
            secoes.push_back(f);
    for (FrmRegistro* f : secoes)
        if (f->descritor().familia != registers::Familia::C && f->botao(QStringLiteral("Alterar")))
            return f;
    return nullptr;
}

// The field a clerk types a short text into: plain text of a column of two characters or more,
// no mask, no lookup, not the entity.
inline QString campoDeTexto(registers::FrmRegistro& f)
{
    const registers::DescritorRegistro& d = f.descritor();
    for (const registers::CampoRegistro& c : d.campos) {
        if (c.tipo != registers::TipoCampo::Texto || !c.mascara.isEmpty() || c.somenteLeitura ||
            c.coluna.compare(d.campoEntidade, Qt::CaseInsensitive) == 0)
            continue;
        if (std::any_of(d.consultas.begin(), d.consultas.end(), [&](const registers::Consulta& k) {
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

// The row whose field shows `texto` (a list: the item of that code), current as the clerk's click
// in the grid makes it.
inline bool escolherLinha(registers::FrmRegistro& f, const QString& campo, const QString& texto)
{
    QAbstractItemModel* modelo = f.grade()->model();
    for (int i = 0; modelo && i < modelo->rowCount(); ++i) {
        f.grade()->setCurrentIndex(QModelIndex());
        f.grade()->setCurrentIndex(modelo->index(i, 0));
        if (f.codigo(campo) == texto)
            return true;
    }
    return false;
}

// The keys typed over the field's text (all of it selected first), or into a list, which goes to
// the item its code begins (the item's text up to its first blank); the focus stays where it is,
// so no other field's exit (a register's own picker) runs.
inline void digitar(registers::FrmRegistro& f, const QString& campo, const QString& texto)
{
    QWidget* w = f.campo(campo);
    if (auto* lista = qobject_cast<QComboBox*>(w)) {
        // A new search, as after the pause between two of the clerk's choices.
        lista->view()->keyboardSearch(QString());
        QTest::keyClicks(w, texto.section(u' ', 0, 0));
        EXPECT_EQ(f.texto(campo), texto);
        return;
    }
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, texto);
}

// The button that cancels the section's edit: its own, or its window's where it has none.
inline QPushButton* cancelar(registers::FrmRegistro& f, QWidget& janela)
{
    if (!f.BtnFechar()->isHidden())
        return f.BtnFechar();
    return janela.findChild<QPushButton*>(QStringLiteral("BtnFechar"), Qt::FindDirectChildrenOnly);
}

// The tests over every window: the registers' database, a court folder with the tables whose
// codes fill lists, and the windows opened as the tree opens them.
class JanelasDoPrograma : public BaseRegistros {
protected:
    void SetUp() override
    {
        BaseRegistros::SetUp();
        const QString pasta = m_tribunal.path();
        gravarTabelaTribunal(pasta, "TIPO_IMPACTO_LRF.XML", "TIMPLRF",
                             {{1, "AUMENTO DE DESPESA"}, {2, "RENUNCIA DE RECEITA"}});
        gravarTabelaTribunal(pasta, "TIPO_PASSIVO_CONTINGENTE.XML", "TPC",
                             {{1, "DEMANDAS JUDICIAIS"}, {2, "AVAIS"}});
        gravarTabelaTribunal(
            pasta, "TIPO_DOCUMENTO_DIVERSO.XML", "TDD",
            {{1, "JUSTIFICATIVA"}, {2, "PARECER"}, {120, "NOTA DE NEGOCIACAO"}, {121, "EXTRATO"}});
        gravarTabelaTribunal(pasta, "LOCAL_PUBLICACAO.XML", "LCPUBL", {{1, "DIARIO OFICIAL"}, {2, "MURAL"}});
        gravarTabelaTribunal(pasta, "PROC_LICIT_TIPO_DOCUMENTO.XML", "PLICTDOC",
                             {{1, "EDITAL"}, {2, "ATA"}, {3, "HOMOLOGACAO"}});
        gravarTabelaTribunal(pasta, "TIPO_TITULO_PUBLICO.XML", "TTPUB", {{1, "LTN"}, {2, "NTN-B"}});
        gravarTabelaTribunal(pasta, "NATUREZA_LEI.XML", "NLEI", {{1, "Plano Plurianual"}, {5, "Outros"}});
        m_outro.emplace(m_instalacao->banco());
    }

    QString pastaTribunal() const { return m_tribunal.path() + u'/'; }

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
            if (registers::FrmRegistro* f = secaoDe(*janela); f && f->emEdicao())
                cancelar(*f, *janela)->click();
            janela->done(QDialog::Rejected);
        });
        abrir();
        QApplication::processEvents();
        return vista;
    }

    // One window being driven: its first register section, what the window needs, its table,
    // the field typed, what is typed into it in turn (another program's value first) and what
    // its column then holds.
    struct Janela {
        registers::FrmRegistro& f;
        QDialog& janela;
        const Caso& c;
        QString tabela;
        QString campo;
        QStringList t;
        QStringList g;
    };

    // Each window of the tree that `deixar` does not leave out, opened as the tree opens it (the
    // court folder set) once the other tables' rows its checks read are written, goes to `usar`,
    // its pickers cancelled as the clerk would. Every window of the tree is driven or left out.
    void emCadaJanela(const std::function<bool(const Caso&)>& deixar,
                      const std::function<void(Janela&)>& usar)
    {
        const auto registros = registers::registrosDoPrograma(*m_dm, [this] { return pastaTribunal(); });
        int vistas = 0;
        int fora = 0;
        QSet<QString> feitos;
        for (const auto& [codigo, abrir] : registros) {
            const Caso c = casoDe(codigo);
            SCOPED_TRACE(codigo.toStdString());
            if (deixar(c)) {
                ++fora;
                continue;
            }
            for (const QString& sql : c.antes)
                if (!feitos.contains(sql)) {
                    m_outro->executar(sql);
                    feitos << sql;
                }
            const bool abriu = comJanela(
                [&] { abrir(nullptr); },
                [&](QDialog& janela) {
                    registers::FrmRegistro* f = secaoDe(janela);
                    ASSERT_TRUE(f) << "no register section";
                    f->escolherEntidade = [] { return std::optional<QString>(); };
                    f->escolherConsulta = [](const registers::Consulta&) { return std::optional<QString>(); };
                    Janela j{*f,
                             janela,
                             c,
                             f->cds().tableName(),
                             c.campo.isEmpty() ? campoDeTexto(*f) : c.campo,
                             digitadosDe(c),
                             gravadosDe(c)};
                    ASSERT_FALSE(j.tabela.isEmpty());
                    ASSERT_FALSE(j.campo.isEmpty()) << "no field to type into";
                    SCOPED_TRACE(j.tabela.toStdString() + "." + j.campo.toStdString());
                    usar(j);
                });
            EXPECT_TRUE(abriu);
            vistas += abriu ? 1 : 0;
        }
        EXPECT_EQ(vistas + fora, int(registros.size()));
    }

    // Confirmar, and the row is saved: the window leaves the edit look (else the test cancels the
    // edit, after telling what the clerk was told).
    void confirmarGravado(Janela& j)
    {
        m_msgs.clear();
        j.f.BtnConfirma()->click();
        EXPECT_FALSE(j.f.emEdicao()) << m_msgs.texts().join(u'|').toStdString();
        if (j.f.emEdicao())
            cancelar(j.f, j.janela)->click();
    }

    // Confirmar while the table is locked: the save's error message, the edit look kept and the
    // table as it was; the lock lifted, `correcao` typed and confirmed: saved.
    void recusadoECorrigido(Janela& j, const QString& correcao)
    {
        const QStringList antes = linhas(j.tabela);
        recusado(j);
        EXPECT_EQ(linhas(j.tabela), antes);
        m_outro->travar(j.tabela, false);
        digitar(j.f, j.campo, correcao);
        confirmarGravado(j);
    }

    // Confirmar while the table is locked: the save's error message and the edit look kept.
    void recusado(Janela& j)
    {
        m_outro->travar(j.tabela, true);
        m_msgs.clear();
        j.f.BtnConfirma()->click();
        const registers::DescritorRegistro& d = j.f.descritor();
        const registers::Mensagens m =
            d.mensagens ? *d.mensagens : registers::Mensagens::daFamilia(d.familia);
        EXPECT_TRUE(j.f.emEdicao());
        const QStringList textos = m_msgs.texts();
        EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [&](const QString& x) {
            return x.startsWith(m.erroGravar);
        })) << textos.join(u'|').toStdString();
    }

    port::RecordingMessageService m_msgs;
    std::optional<OutroPrograma> m_outro;
    QTemporaryDir m_tribunal;
};

} // namespace registrostest
