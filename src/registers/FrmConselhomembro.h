#pragma once

// The council members register (VUVAD_CONSMEMBRO): a server of the entity by matrícula or a
// non-server by CPF, looked up among the accounting product's persons (DESFOR, type '02').
// The council field and its summary label are shared with the meetings register. UI thread only.

#include <optional>

#include <QMap>
#include <QString>

#include "registers/FrmRegistro.h"

namespace registers {

// The register's descriptor (family A over TDM.CdsMembro).
DescritorRegistro descritorConselhomembro();

// The designating act's number: 11 digits, "/", 4 digits (each part padded, never shortened).
QString normalizarDocumento(const QString& texto);

// The council summary "Tipo Conselho: ... - Natureza: ... - Data Inicio: ..."; "" when the
// entity or the council is empty or the council is not found.
QString resumoConselho(core::TDM& dm, const QString& empresa, const QString& conselho);

// The council lookup of the members and meetings registers.
Consulta consultaConselho();

class FrmConselhomembro : public FrmRegistro {
public:
    explicit FrmConselhomembro(core::TDM& dm, QWidget* parent = nullptr);

    // Field exits.
    void saidaServidor();
    void saidaDocumento();
    void saidaCpf();
    // The person lookup button.
    void localizarPessoa();
    // The person search: the chosen row's columns by name, or nothing. The argument is the
    // server flag ("1" server, "2" not).
    std::function<std::optional<QMap<QString, QString>>(const QString&)> escolherPessoa;

    QString servidor() const;
    QLabel* rotuloConselho() const { return m_conselho; }

protected:
    void camposCarregados() override;

private:
    QLabel* m_conselho = nullptr;
};

} // namespace registers
