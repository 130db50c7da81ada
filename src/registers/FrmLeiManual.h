#pragma once

// The laws register (VUVAD_LEI) and the two services other registers use to cite a law: the
// law picker and the law existence check. UI thread only.

#include <QString>
#include <QStringList>

#include "registers/FrmRegistro.h"

namespace data {
class ClientDataSet;
}

namespace registers {

// The laws register's descriptor (family A over TDM.CdsLei).
DescritorRegistro descritorLeiManual();

// The natures list: two-digit court code, "-" and the first 27 characters of the description,
// from the court table "NATUREZA_LEI.XML" loaded into `tabela`.
QStringList naturezasLei(const data::ClientDataSet& tabela);

// Field exits: the law number keeps only its digits; the year is padded to four characters.
QString saidaNumeroLei(const QString& texto);
QString saidaAnoLei(const QString& texto);

// The law existence check: a law of any entity with that number and year. Texts that are not
// numbers are not found.
bool leiExiste(core::TDM& dm, const QString& numero, const QString& ano);
// The check of Confirmar built on it: the law of the fields `colunaNumero` and `colunaAno`
// must exist; else the error dialog "Campo de LEI e Ano da Lei não existem no cadastro de
// LEIS!!!", focus to the number.
Checagem checagemLei(const QString& colunaNumero, const QString& colunaAno);

// The import of the accounting product's laws into TDM.CdsLei; answers how many were added, or
// -1 after a failed apply (rolled back). Shows the register's messages.
int importarLeis(core::TDM& dm);

class FrmLeiManual : public FrmRegistro {
public:
    explicit FrmLeiManual(core::TDM& dm, QWidget* parent = nullptr);

    void saidaAnoAlterado();
    void localizarLimite();
    void importar();
    // The attach and view buttons of the law's text.
    void anexar(const QString& arquivo);
    QString visualizar();

    // Tests view without the viewer window.
    bool abrirVisualizador = true;

protected:
    void preparar() override;

private:
    QString m_arquivoEscolhido;
};

} // namespace registers
