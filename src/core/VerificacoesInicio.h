#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringList>

#include "port/MessageService.h"

// The checks of the start-up sequence, as pure functions: what each one decides and the
// message it shows. The main window runs them in order.
namespace core {

inline constexpr QStringView kAnoPermitido = u"2019";
// velmor8.exe 8.0.0.349, shown to the user as "800349".
inline constexpr std::array<quint16, 4> kVersaoVelmorMinima{8, 0, 0, 349};
inline constexpr int kScriptMinimo = 12825;
inline constexpr QStringView kArquivoVelmor = u"velmor8.exe";

// True when the second command-line parameter (after the program) is exactly "design".
bool abreDesenvolvimento(const QStringList& argumentos);

// The plain message of a database of another exercise.
QString mensagemAno(const QString& anoAtu);

// velmor8.exe beside the program.
enum class SituacaoVelmor { Aceito, Ausente, Desatualizado, ErroLeitura };
struct VerificacaoVelmor {
    SituacaoVelmor situacao = SituacaoVelmor::Aceito;
    QString versao; // the version digits read ("0" without a version resource)
};
// `arquivo` is the file found, or "" when it is missing.
VerificacaoVelmor verificarVelmor(const QString& arquivo);

QString mensagemVelmorAusente();
QString mensagemVelmorDesatualizado(const QString& versao, const QString& localConfigurado);
QString mensagemVelmorErro(const QString& localConfigurado);

// VERSAO.NROSCRIPT; nullopt when the table has no row.
bool scriptAceito(std::optional<int> nroScript);
QString mensagemTabDef(const QString& nroScript);

// The caption of the main window before the court folder is appended: the date of the
// program's executable is left out when it cannot be read.
QString tituloPrincipal(const std::optional<QString>& dataHora, const QString& versao);

} // namespace core
