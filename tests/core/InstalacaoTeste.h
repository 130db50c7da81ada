#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "core/Configuracao.h"
#include "data/Packet.h"

namespace testsupport {
class FixtureDb;
}

namespace coretest {

// An installation in local mode for the start-up tests:
//   <tmp>/program/            program folder (KORV.INI, settings packet, velmor8.exe)
//   <tmp>/KORV_8/ARQ2019/     the exercise's database, a copy of the fixture database
//   <tmp>/KORV_8/TABDEF/MT/   the court tables' folder
class Instalacao {
public:
    explicit Instalacao(const testsupport::FixtureDb& banco);
    // Without a database (the connection fails).
    Instalacao();

    const core::Ambiente& ambiente() const { return m_ambiente; }
    QString pastaPrograma() const { return m_ambiente.pastaPrograma; }
    QString pastaTabelas() const { return m_pastaTabelas; }
    QString banco() const { return m_banco; }

    // The settings packet naming `local` (by default the court tables' folder).
    void gravarParametros(const std::optional<QString>& local = std::nullopt,
                          const QString& nome = QStringLiteral("PARAM_VUVAD_PCASP.XML"),
                          data::PacketFormat forma = data::PacketFormat::Binary);
    // velmor8.exe with that version (nullopt: no version resource).
    void gravarVelmor(const std::optional<std::array<quint16, 4>>& versao);
    // The court's revenue table (ESPECIFICACAO_RECEITA): code and parent code per row.
    void gravarEspecificacao(const std::vector<std::pair<QString, QString>>& linhas);
    // Everything a start-up needs to pass: settings packet, velmor8.exe 8.0.0.349, revenue table.
    void completar();

private:
    void montar();

    QTemporaryDir m_dir;
    core::Ambiente m_ambiente;
    QString m_pastaTabelas;
    QString m_banco;
};

// The court table rows of the tests, parents written undotted as the court sometimes does.
std::vector<std::pair<QString, QString>> especificacaoPadrao();

// The program (the executable at `programa`), offscreen, started on an installation;
// conectou() waits, without measuring anything, until start-up holds the exercise's database
// open.
class ProgramaRodando {
public:
    ProgramaRodando(const Instalacao& instalacao, const QString& programa);
    ~ProgramaRodando(); // ends it when it still runs
    ProgramaRodando(const ProgramaRodando&) = delete;
    ProgramaRodando& operator=(const ProgramaRodando&) = delete;

    // Whether start-up has connected; on false, erro() says why.
    [[nodiscard]] bool conectou();
    QString erro() const { return m_erro; }
    QProcess& processo() { return m_processo; }

private:
    QString m_banco;
    QProcess m_processo;
    QString m_erro;
};

// One value of a query on the database at `caminho` ("<null>" for no value, "<none>" for no row).
QString valorNoBanco(const QString& caminho, const QString& sql);
// The first row of a query there, one "COLUNA=value" per column, exactly as stored: a control
// character shown by its code ("2019<U+000A>01"), "<null>" for no value; empty for no row.
QStringList linhaNoBanco(const QString& caminho, const QString& sql);
// Every row of a query there (`todas`), or the first one, each as linhaNoBanco gives it.
QList<QStringList> linhasNoBanco(const QString& caminho, const QString& sql, bool todas = true);

} // namespace coretest
