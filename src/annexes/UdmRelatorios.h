#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}
namespace report {
class Report;
}

namespace annexes {

// Stored report layouts of table RB_RELATORIOS (folder PASTA 0), keyed by the form name
// and the report's component name, both compared in capitals. The layout blob holds the
// report engine's stored form (report::ReportSerializer); ".RTM" files hold the same
// bytes. Lives for the whole run; UI thread only. Database errors of the writes go to the
// error handler (the program passes them to TrataErros::Tratar_Erro); the reads throw
// db::DbError to the caller.
class TdmRelatorios {
public:
    // The manager window of the stored layouts: form name (capitals), file name, the report
    // to work on and the report in its built-in state.
    using Gerenciador = std::function<void(const QString& formulario, const QString& arquivo,
                                           report::Report& relatorio, report::Report& relOriginal)>;

    TdmRelatorios(db::Connection& conexao, QString pastaLayouts);
    // The program's form: made at start-up, before the connection is open; the connection
    // and the layout folder are asked for when a report first needs them.
    TdmRelatorios(std::function<db::Connection&()> conexao, std::function<QString()> pastaLayouts);

    // Where the write errors are shown; by default an error box of the message service.
    void setTratarErro(std::function<void(const QString&)> handler) { m_tratarErro = std::move(handler); }
    void setGerenciador(Gerenciador gerenciador) { m_gerenciador = std::move(gerenciador); }
    // The clock of MODIFICADO; now when not set (tests fix it).
    void setAgora(std::function<QDateTime()> clock) { m_agora = std::move(clock); }

    // Puts the default stored layout of the pair into the report. Several default rows: the
    // newest (highest CODIGO) wins. No default row, or one whose bytes are not a layout of
    // ours: the report gets its built-in layout back. True when a stored layout is in use.
    bool CarregarLayoutPadrao(const QString& formulario, report::Report& relatorio);

    enum class Importacao { Importado, ArquivoAusente, NomeInvalido, LayoutInvalido, ErroBanco };
    // Stores the file (a plain name inside the layout folder) as the new and only default
    // layout of the pair, in one transaction, then renames the file "_IMPORTADO_" + name;
    // a failed write keeps the old default and the file's name. A file that is not a layout
    // this program can print (another designer's, or damaged) is refused the same way: as
    // default it would only hide the pair's working layout behind the built-in one.
    Importacao ImportarArquivoLayout(const QString& formulario, const QString& arquivo,
                                     report::Report& relatorio);

    // Keeps a working copy of the report's layout in the TMP sub-folder ("RELTMP_" + file
    // name), loads the built-in report from it, and opens the manager. Throws port::IoError
    // when the copy cannot be written.
    void AbrirGerenciadorLayout(const QString& formulario, const QString& arquivo,
                                report::Report& relOriginal, report::Report& relatorio);

    QString pastaLayouts() const { return m_pasta(); }
    // MODIFICADO is a date-time kept as days since 30/12/1899, as the accounting product writes it.
    static double paraDataHora(const QDateTime& momento);

private:
    std::function<db::Connection&()> m_conexao;
    std::function<QString()> m_pasta;
    std::function<void(const QString&)> m_tratarErro;
    Gerenciador m_gerenciador;
    std::function<QDateTime()> m_agora;
};

} // namespace annexes
